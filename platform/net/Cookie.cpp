/*
 * Turns Set-Cookie header values into Cookie records and reads the cookie date format of their
 * Expires attribute. parse splits off the name=value pair and walks the attributes. It takes the
 * expiry from Max-Age over Expires, checks any Domain against the reply URL's host, and sets the
 * path and flags. parseDate cuts the text into tokens at delimiters and fills the time, day, month
 * and year fields. cookieDomainMatches is the domain rule that the cookie store also uses when
 * choosing cookies for a request.
 */
#include "platform/net/Cookie.h"

#include "platform/net/Http.h"
#include "platform/net/Url.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <limits>

namespace net {

namespace {

// Trims only spaces and tabs; other whitespace stays in the name or value.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// NUL, CR, LF and the other C0 controls but tab.
bool hasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

bool isIpAddress(std::string_view host)
{
    if (host.starts_with('['))
        return true;
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

} // namespace

bool cookieDomainMatches(std::string_view host, std::string_view domain)
{
    if (host == domain)
        return true;
    // The character just before the matched suffix must be a dot. With domain "example.com", the
    // host "a.example.com" matches but "badexample.com" does not. An address host matches only
    // when it is identical.
    return !isIpAddress(host) && host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

namespace {

// The directory part of the request path: "/a/b/c" gives "/a/b", "/a" gives "/", and an empty or
// relative path gives "/".
std::string defaultPath(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return "/";
    auto slash = path.rfind('/');
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

bool isDelimiter(char c)
{
    auto u = static_cast<unsigned char>(c);
    // Digits, letters and ':' are not delimiters, so "07:28:00" stays one token and so does
    // "21st".
    return u == 0x09 || (u >= 0x20 && u <= 0x2f) || (u >= 0x3b && u <= 0x40) || (u >= 0x5b && u <= 0x60) || (u >= 0x7b && u <= 0x7e);
}

// Reads 1 to `most` leading digits of `token`; -1 when it doesn't start so.
int leadingNumber(std::string_view token, std::size_t least, std::size_t most, std::size_t& used)
{
    used = 0;
    int value = 0;
    while (used < token.size() && used < most && std::isdigit(static_cast<unsigned char>(token[used]))) {
        value = value * 10 + (token[used] - '0');
        ++used;
    }
    // Fails on too few digits, or on more digits than `most` allows: with most 2, "123" gives -1.
    // Trailing non-digits such as ':' are allowed, and `used` tells the caller where they begin.
    if (used < least || (used < token.size() && std::isdigit(static_cast<unsigned char>(token[used]))))
        return -1;
    return value;
}

} // namespace

std::optional<double> Cookie::parseDate(std::string_view text)
{
    static constexpr std::array<char const*, 12> months = { "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec" };
    std::optional<int> hour, minute, second, day, month, year;
    std::size_t i = 0;
    // Each token fills the first empty field it fits, tried as time, day, month and then year. A
    // filled field is never overwritten, and a token that fits nothing is skipped. For "Wed, 21
    // Oct 2015 07:28:00 GMT": "Wed" and "GMT" fit nothing. "21" becomes the day and "Oct" the
    // month. "2015" fails the 2-digit day test and becomes the year. "07:28:00" becomes the time.
    while (i < text.size()) {
        while (i < text.size() && isDelimiter(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !isDelimiter(text[i]))
            ++i;
        auto token = text.substr(start, i - start);
        if (token.empty())
            continue;
        std::size_t used = 0;
        if (!hour) {
            int h = leadingNumber(token, 1, 2, used);
            if (h >= 0 && used < token.size() && token[used] == ':') {
                auto rest = token.substr(used + 1);
                int m = leadingNumber(rest, 1, 2, used);
                if (m >= 0 && used < rest.size() && rest[used] == ':') {
                    int s = leadingNumber(rest.substr(used + 1), 1, 2, used);
                    if (s >= 0) {
                        hour = h, minute = m, second = s;
                        continue;
                    }
                }
            }
        }
        if (!day) {
            int d = leadingNumber(token, 1, 2, used);
            if (d >= 0) {
                day = d;
                continue;
            }
        }
        if (!month && token.size() >= 3) {
            auto prefix = lowered(token.substr(0, 3));
            auto found = std::find(months.begin(), months.end(), prefix);
            if (found != months.end()) {
                month = static_cast<int>(found - months.begin()) + 1;
                continue;
            }
        }
        if (!year) {
            int y = leadingNumber(token, 2, 4, used);
            if (y >= 0) {
                year = y;
                continue;
            }
        }
    }
    if (!hour || !day || !month || !year)
        return std::nullopt;
    int y = *year;
    // Two-digit years are widened: "95" becomes 1995 and "15" becomes 2015. A one-digit year was
    // already refused, because the year needs at least two digits.
    if (y >= 70 && y <= 99)
        y += 1900;
    else if (y >= 0 && y <= 69)
        y += 2000;
    // The month needs no range check here, because it only ever comes from the name table.
    if (*day < 1 || *day > 31 || y < 1601 || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    std::tm parts {};
    parts.tm_year = y - 1900;
    parts.tm_mon = *month - 1;
    parts.tm_mday = *day;
    parts.tm_hour = *hour;
    parts.tm_min = *minute;
    parts.tm_sec = *second;
    // timegm reads the fields as UTC.
    return static_cast<double>(timegm(&parts));
}

std::optional<Cookie> Cookie::parse(std::string_view setCookie, Url const& url, double now)
{
    // The pair is the text up to the first ';'. If there is no '=' in it, the whole header is
    // ignored.
    auto semicolon = setCookie.find(';');
    auto pair = setCookie.substr(0, semicolon);
    // Splits at the first '=', so "t=a=b" gives name "t" and value "a=b".
    auto equals = pair.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    Cookie cookie;
    cookie.name = std::string(trim(pair.substr(0, equals)));
    cookie.value = std::string(trim(pair.substr(equals + 1)));
    // A control character would be echoed into the Cookie header of later requests.
    if (cookie.name.empty() || hasControlCharacter(cookie.name) || hasControlCharacter(cookie.value))
        return std::nullopt;
    cookie.created = now;

    // Max-Age and Expires are kept apart so that Max-Age can win whichever one comes first.
    std::optional<double> maxAgeExpiry, expiresAttribute;
    std::string domainAttribute;
    std::string pathAttribute;
    auto attributes = semicolon == std::string_view::npos ? std::string_view {} : setCookie.substr(semicolon + 1);
    while (!attributes.empty()) {
        auto end = attributes.find(';');
        auto attribute = attributes.substr(0, end);
        attributes = end == std::string_view::npos ? std::string_view {} : attributes.substr(end + 1);
        auto eq = attribute.find('=');
        // Attribute names are matched case-insensitively; an attribute without '=' (such as
        // "Secure") gets an empty value.
        auto key = lowered(trim(attribute.substr(0, eq)));
        auto value = eq == std::string_view::npos ? std::string_view {} : trim(attribute.substr(eq + 1));
        if (key == "expires") {
            // A later Expires replaces an earlier one, and an unreadable one clears it.
            expiresAttribute = parseDate(value);
        } else if (key == "max-age") {
            bool negative = value.starts_with('-');
            auto digits = negative ? value.substr(1) : value;
            // A malformed Max-Age such as "10s" or an empty value is skipped and leaves any
            // earlier Max-Age in place.
            if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            // Values over 12 digits are capped at 1e12 seconds, which keeps stod's input short.
            // Zero or negative values give the lowest double, an expiry already past, so storing
            // such a cookie deletes its match. Example: now 1000 with "Max-Age=60" gives 1060.
            double seconds = digits.size() > 12 ? 1e12 : std::stod(std::string(digits));
            maxAgeExpiry = (negative || seconds <= 0) ? std::numeric_limits<double>::lowest() : now + seconds;
        } else if (key == "domain") {
            std::string_view domain = value;
            if (domain.starts_with('.'))
                domain.remove_prefix(1);
            // An empty Domain is ignored: it neither widens nor clears an earlier one.
            if (domain.empty())
                continue;
            // ".Example.COM" is stored as "example.com".
            domainAttribute = lowered(domain);
        } else if (key == "path") {
            // The last Path counts; an empty or relative one means the default path.
            pathAttribute = value.starts_with('/') ? std::string(value) : std::string();
        } else if (key == "secure") {
            cookie.secure = true;
        } else if (key == "httponly") {
            cookie.httpOnly = true;
        }
    }
    // With neither attribute the expiry stays empty, and the result is a session cookie.
    cookie.expires = maxAgeExpiry ? maxAgeExpiry : expiresAttribute;

    auto host = lowered(url.host());
    if (host.empty())
        return std::nullopt;
    // Without a Domain attribute, the cookie goes only to this exact host.
    if (domainAttribute.empty()) {
        cookie.domain = host;
        cookie.hostOnly = true;
    } else {
        // A domain without a dot ("com") would reach every site under it.
        bool dotless = domainAttribute.find('.') == std::string::npos && domainAttribute != host;
        // The host must lie within the domain. "Domain=other.com" sent from "a.example.com" is
        // refused. "Domain=localhost" sent from host localhost passes the dotless test, because
        // the domain equals the host.
        if (!cookieDomainMatches(host, domainAttribute) || dotless)
            return std::nullopt;
        cookie.domain = domainAttribute;
        cookie.hostOnly = false;
    }
    // A Path that doesn't start with '/' was stored as empty above, so it falls back to the URL's
    // directory.
    cookie.path = pathAttribute.empty() ? defaultPath(url.path()) : pathAttribute;
    // A Secure cookie arriving over anything but https is dropped entirely.
    if (cookie.secure && !url.isScheme("https"))
        return std::nullopt;
    return cookie;
}

} // namespace net
