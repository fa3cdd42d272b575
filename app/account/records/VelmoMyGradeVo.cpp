/*
 * Holds a grade and a price, archived as two 32-bit integers, and derives a key string from the
 * grade.
 */
#include "app/account/records/VelmoMyGradeVo.h"

#include "platform/base/Format.h"

namespace app {

std::string VelmoMyGradeVo::getGradeKey() const
{
    // Grade 3 gives "z2". A grade of 0 or below is used unchanged, so 0 gives "z0".
    return base::format("z%d", grade >= 1 ? grade - 1 : grade);
}

void VelmoMyGradeVo::encode(base::KeyedArchiver& coder) const
{
    coder.encodeInt32(grade, "grade");
    coder.encodeInt32(price, "price");
}

void VelmoMyGradeVo::decode(base::KeyedUnarchiver& coder)
{
    grade = coder.decodeInt32("grade");
    price = coder.decodeInt32("price");
}

} // namespace app
