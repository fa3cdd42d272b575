#include "framework/Core/Additions/KDObjectExtend.h"

namespace kd {

void resetNullProperty(base::Object& object, std::span<PropertyAccessor const> ownProperties)
{
    for (auto const& property : ownProperties) {
        if (property.get && property.set && property.get(object).isNull())
            property.set(object, base::Value());
    }
}

} // namespace kd
