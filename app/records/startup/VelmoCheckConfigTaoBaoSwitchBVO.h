#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A marketplace cookie to clear: its name and domain.
struct VelmoCheckConfigTaoBaoSwitchCookieBVO : base::Object {
    BASE_CLASS(VelmoCheckConfigTaoBaoSwitchCookieBVO)
public:
    std::optional<std::string> cookieName;
    std::optional<std::string> domainUrl;
};
BASE_PROPERTIES(VelmoCheckConfigTaoBaoSwitchCookieBVO, base::Object, cookieName, domainUrl);
BASE_PROPERTY_RULES(VelmoCheckConfigTaoBaoSwitchCookieBVO, { .notArchived = { "cookieName", "domainUrl" } });

// The marketplace-page switches of the remote configuration. Not archived: a configuration
// record restored from the app state has none, so every reader sees the switches off.
struct VelmoCheckConfigTaoBaoSwitchBVO : base::Object {
    BASE_CLASS(VelmoCheckConfigTaoBaoSwitchBVO)
public:
    bool cookieCet = false;
    std::int32_t karvoH5Pj = 0;
    std::vector<std::shared_ptr<VelmoCheckConfigTaoBaoSwitchCookieBVO>> cookieBlacklist;
    // URL texts, as the server sent them.
    base::Value urlBlacklist;

    // A record from the parsed switches; JSON nulls, and anything that is not a dictionary,
    // count as missing.
    static std::shared_ptr<VelmoCheckConfigTaoBaoSwitchBVO> convertVelmoCheckConfigTaoBaoSwitchBVO(
        base::Value const& json);
};
BASE_PROPERTIES(VelmoCheckConfigTaoBaoSwitchBVO, base::Object, cookieCet, karvoH5Pj, cookieBlacklist, urlBlacklist);
BASE_PROPERTY_RULES(VelmoCheckConfigTaoBaoSwitchBVO, { .notArchived = { "cookieCet", "karvoH5Pj", "cookieBlacklist", "urlBlacklist" } });

} // namespace app
