#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <optional>
#include <string>

namespace app {

// A brand section's name, discount and logo, as kept in an archive.
struct VelmoBrandSectionVo : base::Object {
    BASE_CLASS(VelmoBrandSectionVo)
public:
    std::optional<std::string> name;
    std::optional<std::string> discount;
    std::optional<std::string> logoImage;
};
BASE_PROPERTIES(VelmoBrandSectionVo, base::Object, name, discount, logoImage);

} // namespace app
