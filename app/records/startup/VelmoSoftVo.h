#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// The app-update part of the remote configuration ("soft"): where to get the latest version,
// the oldest version still served and whether updating is required. Kept inside the archived
// configuration record; the update prompt reads its own copy.
struct VelmoSoftVo : base::Object {
    BASE_CLASS(VelmoSoftVo)
public:
    std::optional<std::string> url;
    std::optional<std::string> minVersion;
    // Three dot-separated numbers.
    std::optional<std::string> version;
    bool mustUpdate = false;
    std::optional<std::string> softDescription;

    std::shared_ptr<VelmoSoftVo> copy() const;
};
BASE_PROPERTIES(VelmoSoftVo, base::Object, url, minVersion, version, mustUpdate, softDescription);
BASE_PROPERTY_RULES(VelmoSoftVo, { .archiveKeys = { { "url", "softVoUrl" }, { "version", "softVersion" } } });

} // namespace app
