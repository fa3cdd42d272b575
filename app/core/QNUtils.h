#pragma once

#include "platform/base/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {
class Url;
}

namespace app {

// Small helpers of the app: the token that signs the envelope requests, the current Wi-Fi
// network, the URL of a deal page with the app's own parameters, and the result of a QQ share.
// Class operations only; main thread (the deal-page URL reads the app state and the screen).
class QNUtils : public base::Object {
    BASE_CLASS(QNUtils)
public:
    // Results of getQQShareResultWithURL.
    static constexpr int qqShareSucceeded = 0;
    static constexpr int qqShareCancelled = 1;
    static constexpr int qqShareFailed = 2;

    // The lower-case hex MD5 of platform, device id kept across installs, advertising id and
    // the salt joined without separators. The salt is a setting (AppSecrets::requestTokenSalt)
    // the caller reads.
    static std::string md5TokenStringPlatform(std::string_view platform, std::string_view openUdid,
        std::string_view fdid, std::string_view salt);

    // The name of the Wi-Fi network the device is joined to (the last interface that reports
    // one); none when it is on no Wi-Fi network.
    static std::optional<std::string> currentWifiSSID();

    // The deal page's URL: the base URL, with "ttid" in any case renamed "__temp__", followed
    // by the app's parameters (page kind, versions, channel, device, deal, user, city, page
    // source, category, screen resolution, sort, user type) in a fixed order. Each value is
    // percent-encoded on its own; a parameter whose value is missing (no device id, no user,
    // no city, an empty category or sort id) is left out.
    static std::string DealDetailURLFormat(std::optional<std::string> const& baseUrl,
        std::optional<std::string> const& dealId, int pageSource, std::optional<std::string> const& categoryId,
        std::optional<std::string> const& sortId);

    // What the URL QQ opens the app with says of a share: qqShareSucceeded for "error=0",
    // qqShareCancelled for "error=-4", qqShareFailed for any other error or none. The first
    // query part that begins with "error" decides.
    static int getQQShareResultWithURL(std::shared_ptr<net::Url> const& url);

    // How one app's deal-page URLs differ from another's: the platform it names (left out when
    // missing), its source, and parameters that follow the user type, in order.
    struct DealPageFlavour {
        std::optional<std::string> platform;
        std::string source;
        std::vector<std::pair<std::string, std::string>> trailing;
    };
    // The deal page's URL as DealDetailURLFormat builds it, in the given flavour.
    static std::string dealPageURL(DealPageFlavour const& flavour, std::optional<std::string> const& baseUrl,
        std::optional<std::string> const& dealId, int pageSource, std::optional<std::string> const& categoryId,
        std::optional<std::string> const& sortId);
};

} // namespace app
