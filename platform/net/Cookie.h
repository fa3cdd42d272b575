#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

class Url;

// One HTTP cookie as the store keeps it. The domain is lower-case without a leading dot;
// host-only cookies go to that host alone, domain cookies to its subdomains too. A cookie
// without an expiry date is a session cookie and lives for the process only.
struct Cookie {
    std::string name;
    std::string value;
    std::string domain;
    std::string path = "/";
    bool hostOnly = true;
    bool secure = false;
    bool httpOnly = false;
    std::optional<double> expires; // seconds since 1970
    double created = 0;

    bool isSession() const { return !expires.has_value(); }
    bool sameIdentity(Cookie const& other) const { return name == other.name && domain == other.domain && path == other.path; }

    // Reads one Set-Cookie value for a reply from `url` at time `now`; nothing when the cookie
    // must be ignored (no name, a domain the URL's host doesn't belong to, "secure" over http).
    static std::optional<Cookie> parse(std::string_view setCookie, Url const& url, double now);
    // The cookie date format of Set-Cookie's Expires attribute; nothing when it can't be read.
    static std::optional<double> parseDate(std::string_view text);
};

// Whether a request to `host` may carry a cookie of `domain` (same host, or a subdomain of it
// when the host is a name rather than an address).
bool cookieDomainMatches(std::string_view host, std::string_view domain);

} // namespace net
