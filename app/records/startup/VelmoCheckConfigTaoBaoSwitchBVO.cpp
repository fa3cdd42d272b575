/*
 * Builds the marketplace switches record from the parsed JSON of the remote configuration.
 */
#include "app/records/startup/VelmoCheckConfigTaoBaoSwitchBVO.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

std::shared_ptr<VelmoCheckConfigTaoBaoSwitchBVO> VelmoCheckConfigTaoBaoSwitchBVO::convertVelmoCheckConfigTaoBaoSwitchBVO(
    base::Value const& json)
{
    auto record = std::make_shared<VelmoCheckConfigTaoBaoSwitchBVO>();
    record->cookieCet = json.get("cookie_cet").toBool();
    // Read as 64 bits and narrowed to 32, so a value outside the 32-bit range does not survive the
    // cast.
    record->karvoH5Pj = static_cast<std::int32_t>(json.get("karvo_h5_pj").toInt64());
    base::Value const cookies = json.get("cookie_blacklist");
    // Each blacklist entry becomes one cookie record, kept in the server's order.
    for (auto const& entry : cookies.array()) {
        auto cookie = std::make_shared<VelmoCheckConfigTaoBaoSwitchCookieBVO>();
        cookie->cookieName = kd::optionalText(entry.get("cookie_name"));
        cookie->domainUrl = kd::optionalText(entry.get("domain"));
        record->cookieBlacklist.push_back(std::move(cookie));
    }
    // Kept as the raw value; the URL texts are not converted.
    record->urlBlacklist = json.get("url_blacklist");
    return record;
}

} // namespace app
