/*
 * Builds the envelope requests' token, reads the joined Wi-Fi network, assembles deal-page URLs
 * and reads QQ share results from the URL QQ opens the app with. DealDetailURLFormat is
 * dealPageURL with a fixed flavour ("iPhone", "fendra_app", no trailing parameters). dealPageURL
 * reads the shared app state (device id, user, city, versions, user type) and the main screen on
 * each call, which is why it belongs on the main thread.
 */
#include "app/core/QNUtils.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDCityVo.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Format.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Regex.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/ui/Screen.h"

namespace app {

namespace {

bool isPresent(std::optional<std::string> const& text)
{
    return text && !text->empty();
}

void setWhenPresent(base::Dictionary& query, char const* key, std::optional<std::string> const& value)
{
    if (value)
        query.set(key, *value);
}

} // namespace

std::string QNUtils::md5TokenStringPlatform(std::string_view platform, std::string_view openUdid,
    std::string_view fdid, std::string_view salt)
{
    std::string joined;
    joined.reserve(platform.size() + openUdid.size() + fdid.size() + salt.size());
    // Joined with no separators, so "p", "u", "f" and salt "s" hash the text "pufs".
    joined.append(platform).append(openUdid).append(fdid).append(salt);
    return kd::md5(joined);
}

std::optional<std::string> QNUtils::currentWifiSSID()
{
    std::optional<std::string> ssid;
    for (auto const& wifi : base::DeviceProfile::current()->wifiInterfaces) {
        // Each interface with a name overwrites the last one found, so the last such interface
        // wins; with none, the result stays empty.
        if (wifi.ssid)
            ssid = wifi.ssid;
    }
    return ssid;
}

std::string QNUtils::DealDetailURLFormat(std::optional<std::string> const& baseUrl,
    std::optional<std::string> const& dealId, int pageSource, std::optional<std::string> const& categoryId,
    std::optional<std::string> const& sortId)
{
    return dealPageURL({ "iPhone", "fendra_app", {} }, baseUrl, dealId, pageSource, categoryId, sortId);
}

std::string QNUtils::dealPageURL(DealPageFlavour const& flavour, std::optional<std::string> const& baseUrl,
    std::optional<std::string> const& dealId, int pageSource, std::optional<std::string> const& categoryId,
    std::optional<std::string> const& sortId)
{
    // Compiled once. Every "ttid" in any case is renamed, e.g. "?TTID=1" becomes "?__temp__=1"; a
    // missing base URL gives an empty base.
    static base::Regex const ttid("ttid", { .caseInsensitive = true });
    std::string base = baseUrl ? ttid.replaceAll(*baseUrl, "__temp__") : std::string();

    auto state = VelmoDataModelSingleton::sharedInstance();
    auto deviceId = state->macAddress();
    std::optional<std::string> inviteCode;
    if (auto const& user = state->session().user)
        inviteCode = user->inviteCode;
    std::optional<std::string> cityId;
    if (auto const& city = state->place().city)
        cityId = city->cityId;
    auto const& screen = ui::Screen::main();
    auto bounds = screen.bounds();

    // The parameters in their fixed order; queryString encodes each key and value on its own.
    base::Dictionary query {
        { "type", "web" },
        { "sjs", "1" },
    };
    setWhenPresent(query, "platform", flavour.platform);
    query.set("source", flavour.source);
    setWhenPresent(query, "version", state->versions().currentVersion);
    setWhenPresent(query, "channelId", state->versions().partner);
    // setWhenPresent drops only missing values and keeps empty strings, unlike cId and sortId,
    // which isPresent also drops when empty.
    setWhenPresent(query, "deviceId", deviceId);
    setWhenPresent(query, "dealId", dealId);
    // sid exists only with a device id: "abc" gives sid "tabc".
    if (deviceId)
        query.set("sid", "t" + *deviceId);
    setWhenPresent(query, "mId", inviteCode);
    query.set("sche", "karvo");
    setWhenPresent(query, "cityId", cityId);
    query.set("cType", pageSource);
    if (isPresent(categoryId))
        query.set("cId", *categoryId);
    // Pixels, not points: bounds of 375 by 667 at scale 2 give "750X1334"; %g prints no trailing
    // ".0".
    query.set("resolution", base::format("%gX%g", bounds.width() * screen.scale(), bounds.height() * screen.scale()));
    query.set("return", "velmo_app");
    if (isPresent(sortId))
        query.set("sortId", *sortId);
    query.set("utype", state->session().userType);
    // The flavour's extra parameters follow utype in their given order.
    for (auto const& [key, value] : flavour.trailing)
        query.set(key, value);

    return base::appendQuery(base, query);
}

int QNUtils::getQQShareResultWithURL(std::shared_ptr<net::Url> const& url)
{
    if (!url || !url->hasQuery())
        return qqShareFailed;
    for (auto const& part : base::split(url->query(), "&")) {
        if (!base::hasPrefix(part, "error"))
            continue;
        // Only an exact match counts, so any other part starting with "error" (e.g. "errorCode=0"
        // or "error=1") ends the search as a failure.
        if (part == "error=0")
            return qqShareSucceeded;
        if (part == "error=-4")
            return qqShareCancelled;
        return qqShareFailed;
    }
    return qqShareFailed;
}

} // namespace app
