/*
 * Declares the plain record of one recommended app: twelve optional texts and their property list,
 * with no methods or rules.
 */
#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <optional>
#include <string>

namespace app {

// One recommended app of the app-list replies. Not archived; main thread only.
struct VelmoAppVo : base::Object {
    BASE_CLASS(VelmoAppVo)
public:
    std::optional<std::string> iconurl;
    std::optional<std::string> appurl;
    std::optional<std::string> version;
    std::optional<std::string> vendor;
    std::optional<std::string> name;
    std::optional<std::string> size;
    std::optional<std::string> summary;
    std::optional<std::string> description;
    std::optional<std::string> packagename;
    std::optional<std::string> addPoint;
    std::optional<std::string> appId;
    std::optional<std::string> touch;
};
// Lists the fields in declaration order for the property table. With no property rules declared,
// no field is renamed or left out by rules.
BASE_PROPERTIES(VelmoAppVo, base::Object, iconurl, appurl, version, vendor, name, size, summary, description,
    packagename, addPoint, appId, touch);

} // namespace app
