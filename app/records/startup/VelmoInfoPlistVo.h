#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <optional>
#include <string>

namespace app {

// The URL schemes and versions of the app's information list. The app state makes a new one
// at every start and fills it by key: each URL type's first scheme, lower-cased, under the
// type's name. Not archived.
struct VelmoInfoPlistVo : base::Object {
    BASE_CLASS(VelmoInfoPlistVo)
public:
    std::optional<std::string> weixin;
    std::optional<std::string> alixpay;
    std::optional<std::string> sinaWeibo;
    std::optional<std::string> karvo;
    std::optional<std::string> qqId;
    std::optional<std::string> fendra;
    std::optional<std::string> bundleVersion;
    std::optional<std::string> versionShortName;
};
BASE_PROPERTIES(VelmoInfoPlistVo, base::Object, weixin, alixpay, sinaWeibo, karvo, qqId, fendra, bundleVersion,
    versionShortName);

} // namespace app
