/*
 * Makes an independent app-update record holding every listed property of this one.
 */
#include "app/records/startup/VelmoSoftVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

std::shared_ptr<VelmoSoftVo> VelmoSoftVo::copy() const
{
    auto copy = std::make_shared<VelmoSoftVo>();
    base::copyProperties(*this, *copy);
    return copy;
}

} // namespace app
