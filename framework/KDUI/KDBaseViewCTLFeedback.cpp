// The web-page side of KDBaseViewCTL's page chrome: the app's page parameters on a feedback page
// URL, and the page shown for a web page that failed.

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Format.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Regex.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/ui/Screen.h"

namespace kd {

namespace {

// The role of the maker's outbound-link service in the host table.
constexpr char const* outLinkRole = "dealOutLink";

// Shared by every controller and replaced by setPageValuesQuery. When it is empty, every page
// value is missing.
KDBaseViewCTL::PageValuesQuery& pageValuesQuery()
{
    static KDBaseViewCTL::PageValuesQuery query;
    return query;
}

// A link counts as outbound when the host table has the role and the URL contains that service's
// host anywhere as a substring. A missing role or an unparsable base URL gives false.
bool isOutboundLink(std::string const& url)
{
    auto const& hosts = HostTable::shared();
    if (!hosts.hasRole(outLinkRole))
        return false;
    auto service = net::Url::parse(hosts.baseUrl(outLinkRole));
    return service && base::contains(url, service->host());
}

void setWhenPresent(base::Dictionary& query, char const* key, std::optional<std::string> const& value)
{
    if (value)
        query.set(key, *value);
}

} // namespace

void KDBaseViewCTL::setPageValuesQuery(PageValuesQuery query)
{
    pageValuesQuery() = std::move(query);
}

std::string KDBaseViewCTL::serverFeedBackUrlString(std::string const& url, std::optional<std::string> const& dealId,
    int cType, std::optional<std::string> const& cId)
{
    // Outbound links come back untouched, with no parameters added.
    if (isOutboundLink(url))
        return url;
    static base::Regex const ttid("ttid", { .caseInsensitive = true });
    // Every "ttid" in any case is replaced, anywhere in the URL, the path included; the regex is
    // built once.
    auto page = ttid.replaceAll(url, "__temp__");

    auto const& query = pageValuesQuery();
    auto const values = query ? query() : PageValues {};
    auto const& screen = ui::Screen::main();
    auto const bounds = screen.bounds();

    // Each key and value is encoded on its own, in this order; a missing value leaves its
    // parameter out.
    base::Dictionary parameters {
        { "type", "web" },
        { "sjs", "1" },
    };
    setWhenPresent(parameters, "platform", values.platform);
    parameters.set("source", "velmo_app");
    setWhenPresent(parameters, "version", values.version);
    setWhenPresent(parameters, "channelId", values.channelId);
    setWhenPresent(parameters, "deviceId", values.deviceId);
    setWhenPresent(parameters, "dealId", dealId);
    // Derived from the device id: "abc" gives sid "tabc". With no device id, both parameters are
    // left out.
    if (values.deviceId)
        parameters.set("sid", "t" + *values.deviceId);
    setWhenPresent(parameters, "mId", values.inviteCode);
    parameters.set("sche", "karvo");
    setWhenPresent(parameters, "cityId", values.cityId);
    parameters.set("cType", cType);
    // An empty cId is left out, while cType is always sent.
    if (cId && !cId->empty())
        parameters.set("cId", *cId);
    // The size in pixels: bounds of 320×568 at scale 2 give "640X1136", and %g drops any trailing
    // zeros.
    parameters.set("resolution", base::format("%gX%g", bounds.width() * screen.scale(), bounds.height() * screen.scale()));

    // Appended with "&" when the URL already has a query, or "?" otherwise.
    auto const separator = base::contains(page, "?") ? "&" : "?";
    return page + separator + base::queryString(parameters);
}

std::string KDBaseViewCTL::getNoNetworkHtml()
{
    // Fixed gray markup for a page that failed to load; it takes no input.
    return "<body>"
           "<br><br><br><br><br><br><br><br><br><br><br><br><br><br><br><br><br>"
           "<font size=\"8\" color=\"gray\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;亲，页面加载失败！</font><br><br> "
           "<font size=\"6\" color=\"gray\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;此页面无法展示，请检查您的网络连接，或稍后重试。</font>"
           "</body>";
}

} // namespace kd
