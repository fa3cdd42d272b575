/*
 * Checks caller-supplied URLs by parsing them and comparing origins. pageOnHost screens the path
 * text before joining and checks the joined URL's origin after. The two host checks compare a URL
 * with the passport and companyApi base URLs, which are read from the host table on every call.
 */
#include "app/orders/services/ScoreUrls.h"

#include "framework/Network/HostTable.h"
#include "platform/net/Url.h"

namespace app::score_urls {

namespace {

bool sameOrigin(net::Url const& a, net::Url const& b)
{
    // Only the first URL must be http(s); scheme, host and effective port must all match.
    return a.isHttp() && a.isScheme(b.scheme()) && a.host() == b.host() && a.effectivePort() == b.effectivePort();
}

bool safePathText(std::string const& path)
{
    // A path starting with "//" would parse as naming a new host, so it is refused along with
    // empty text and text that does not start with '/'.
    if (path.empty() || path[0] != '/' || (path.size() > 1 && path[1] == '/'))
        return false;
    for (unsigned char c : path) {
        // Spaces, control bytes, backslash and DEL are refused; bytes above 0x7f pass.
        if (c <= ' ' || c == '\\' || c == 0x7f)
            return false;
    }
    return true;
}

bool onConfiguredHost(net::Url const& url)
{
    for (char const* role : { "passport", "companyApi" }) {
        // A role whose base URL does not parse is skipped instead of failing the whole check.
        auto host = net::Url::parse(kd::HostTable::shared().baseUrl(role));
        if (host && sameOrigin(url, *host))
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> pageOnHost(std::string const& base, std::string const& path)
{
    if (!safePathText(path))
        return std::nullopt;
    auto baseUrl = net::Url::parse(base);
    // The join is plain concatenation, and the result is parsed again so that any text which moves
    // it off base's origin is caught.
    auto joined = base + path;
    auto url = net::Url::parse(joined);
    if (!baseUrl || !url || !sameOrigin(*url, *baseUrl))
        return std::nullopt;
    return joined;
}

bool isSignOnHost(std::string const& url)
{
    auto parsed = net::Url::parse(url);
    return parsed && onConfiguredHost(*parsed);
}

bool isConfiguredHttpsHost(std::string const& url)
{
    auto parsed = net::Url::parse(url);
    return parsed && parsed->isScheme("https") && onConfiguredHost(*parsed);
}

} // namespace app::score_urls
