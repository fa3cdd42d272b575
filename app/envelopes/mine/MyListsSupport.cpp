/*
 * Supplies the device fields for the my-envelopes and my-coupons queries and converts server times
 * for display. deviceQuery joins the open UDID and the advertising id and adds a token that
 * QNFendraService computes from both.
 */
#include "app/envelopes/mine/MyListsSupport.h"

#include "app/envelopes/services/QNFendraService.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceIds.h"
#include "platform/base/DeviceProfile.h"

namespace app::mylists {

std::string fdidString()
{
    if (base::DeviceProfile::current()->systemVersionNumber() >= 6.0 && base::DeviceIds::isAdvertisingTrackingEnabled())
        return base::DeviceIds::advertisingId();
    return {};
}

base::Dictionary deviceQuery()
{
    auto const openudid = base::DeviceIds::openUdid();
    auto const fdid = fdidString();
    base::Dictionary query;
    query.set("platform", QNFendraService::platformName);
    if (!openudid.empty())
        query.set("openudid", openudid);
    // fdid is set even when it is empty, unlike openudid, and the token is computed from both
    // values as they are, empty or not.
    query.set("fdid", fdid);
    query.set("token", QNFendraService::requestToken(openudid, fdid));
    return query;
}

std::string reformatTime(std::string const& time, char const* pattern)
{
    // One formatter reads the text with the server's fixed pattern, and a second one, built from
    // `pattern`, writes the parsed date.
    auto date = base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse(time);
    if (!date)
        return {};
    return base::DateFormatter(pattern).format(*date);
}

} // namespace app::mylists
