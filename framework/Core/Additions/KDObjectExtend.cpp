/*
 * Walks a record's own declared properties and clears those holding JSON null.
 */
#include "framework/Core/Additions/KDObjectExtend.h"

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

namespace kd {

void resetNullProperty(base::Object& object)
{
    for (auto const& property : base::ownProperties(object.className())) {
        // Only properties with both a getter and a setter are checked, so read-only ones keep
        // their null.
        if (property.get && property.set && property.get(object).isNull())
            property.set(object, base::Value());
    }
}

} // namespace kd
