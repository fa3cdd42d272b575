#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// A browse category of the saunter pages. Its four texts are archived; the page-source code is
// not, so a decoded category has 0 there. A plain value, used on the main thread.
struct VelmoSaunterVo : base::Object {
    BASE_CLASS(VelmoSaunterVo)
public:
    std::optional<std::string> name;
    std::optional<std::string> desc;
    std::optional<std::string> tagId;
    std::optional<std::string> urlName;
    std::int32_t dealDetailFrom = 0;
};
BASE_PROPERTIES(VelmoSaunterVo, base::Object, name, desc, tagId, urlName, dealDetailFrom);
BASE_PROPERTY_RULES(VelmoSaunterVo, { .notArchived = { "dealDetailFrom" } });

} // namespace app
