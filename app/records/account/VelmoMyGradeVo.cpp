/*
 * Maps a member grade to its points-table key.
 */
#include "app/records/account/VelmoMyGradeVo.h"

#include "platform/base/Format.h"

namespace app {

std::string VelmoMyGradeVo::getGradeKey() const
{
    // Grade 3 gives "z2"; negative grades are kept.
    return base::format("z%d", grade >= 1 ? grade - 1 : grade);
}

} // namespace app
