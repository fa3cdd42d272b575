#include "framework/Core/KDCityVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace kd {

std::shared_ptr<KDCityVo> KDCityVo::copy() const
{
    auto copy = std::make_shared<KDCityVo>();
    base::copyProperties(*this, *copy);
    return copy;
}

std::string KDCityVo::description() const
{
    return "<" + className() + ": self.cityId=" + optionalValue(cityId).description()
        + ", self.name=" + optionalValue(name).description() + ">";
}

} // namespace kd
