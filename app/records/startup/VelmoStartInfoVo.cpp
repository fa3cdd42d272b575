#include "app/records/startup/VelmoStartInfoVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

std::shared_ptr<VelmoStartInfoVo> VelmoStartInfoVo::copy() const
{
    auto copy = std::make_shared<VelmoStartInfoVo>();
    base::copyProperties(*this, *copy);
    return copy;
}

} // namespace app
