/*
 * Helpers for building in-house order requests: a fixed pay-method table, the "|_|"-joined client
 * text, and two URL checks. orderBaseOf checks the text with plainUrlText and completes a bare
 * path with originOf of the company base. It accepts the result when sameOrigin matches or when an
 * https host matches a configured server. exposesToken reads only the scheme and the query keys.
 */
#include "app/orders/inhouse/InhouseOrderParams.h"

#include "platform/base/Text.h"
#include "platform/net/Url.h"

namespace app::inhouse_params {

namespace {

constexpr char const* tokenKeys[] = { "token", "access_token", "login_token" };

// a must pass isHttp, and the scheme, the host and the ports as effectivePort gives them must all
// match.
bool sameOrigin(net::Url const& a, net::Url const& b)
{
    return a.isHttp() && a.isScheme(b.scheme()) && a.host() == b.host() && a.effectivePort() == b.effectivePort();
}

// No white space, control characters or backslashes, which parsers read differently.
bool plainUrlText(std::string_view text)
{
    // Bytes up to and including the space, and 0x7f, are refused; bytes from 0x80 up pass. Empty
    // text is refused too, which lets orderBaseOf read text[0].
    for (unsigned char c : text) {
        if (c <= ' ' || c == '\\' || c == 0x7f)
            return false;
    }
    return !text.empty();
}

std::string originOf(net::Url const& url)
{
    auto text = url.absoluteString();
    auto scheme = text.find("://");
    if (scheme == std::string::npos)
        return text;
    auto path = text.find_first_of("/?#", scheme + 3);
    return path == std::string::npos ? text : text.substr(0, path);
}

} // namespace

// Only 5 and 1232331 change the value sent, to 1 and 7, with client pay type "2". Every other
// value is sent unchanged, with code 0 when it is unknown, or for 10 without withPayMethodTen.
PayMethod translatePayMethod(base::Value const& given, bool withPayMethodTen)
{
    switch (given.toInt()) {
    case 1:
        return { 10023, given, "1" };
    case 3:
        return { 10024, given, "1" };
    case 5:
        return { 10025, base::Value(1), "2" };
    case 7:
        return { 10027, given, "1" };
    case 10:
        return { withPayMethodTen ? 10028 : 0, given, "1" };
    case 1232331:
        return { 10027, base::Value(7), "2" };
    default:
        return { 0, given, "1" };
    }
}

bool present(base::Dictionary const& params, std::string_view key)
{
    auto const* value = params.find(key);
    return value && !value->isNilOrNull();
}

base::Value printed(base::Dictionary const& params, std::string_view key)
{
    return base::Value(params.get(key).description());
}

std::string textOrEmpty(base::Dictionary const& params, std::string_view key)
{
    return present(params, key) ? params.get(key).description() : std::string();
}

std::string clientInfo(base::Dictionary const& info)
{
    std::string const values[] = {
        info.get("partner").description(),
        "2",
        info.get("currVer").description(),
        present(info, "orderFrom") ? info.get("orderFrom").description() : "0",
        textOrEmpty(info, "cityId"),
        "",
        "",
        "",
        textOrEmpty(info, "dealVoFrom"),
        present(info, "zeroPay") ? "1" : "0",
    };
    std::string text;
    for (auto const& value : values) {
        // The separator goes before every field but the first, found by address, so the ten fields
        // give nine separators.
        if (&value != values)
            text += "|_|";
        text += value;
    }
    return text;
}

bool exposesToken(std::string const& url, base::Dictionary const& query)
{
    // An https URL never exposes a token. A URL that does not parse counts as not https, so a
    // token key in its query returns true.
    auto parsed = net::Url::parse(url);
    if (parsed && parsed->isScheme("https"))
        return false;
    for (char const* key : tokenKeys) {
        if (present(query, key))
            return true;
    }
    return false;
}

std::optional<std::string> orderBaseOf(std::string const& companyBase, std::string const& text,
    std::vector<std::string> const& configuredBases)
{
    auto base = net::Url::parse(companyBase);
    if (!base || !plainUrlText(text))
        return std::nullopt;
    std::string joined = text;
    if (text[0] == '/') {
        if (text.size() > 1 && text[1] == '/')
            return std::nullopt;
        joined = originOf(*base) + text;
    }
    auto url = net::Url::parse(joined);
    if (!url)
        return std::nullopt;
    if (sameOrigin(*url, *base))
        return joined;
    // Elsewhere only over https, to a server the app is configured to talk to.
    if (!url->isScheme("https") || url->host().empty())
        return std::nullopt;
    // Configured entries that do not parse or fail isHttp are skipped. Hosts compare
    // case-insensitively and ports are not compared. The text returned is the joined text as
    // built, not its parsed form.
    for (auto const& configured : configuredBases) {
        auto server = net::Url::parse(configured);
        if (server && server->isHttp() && base::asciiLower(server->host()) == base::asciiLower(url->host()))
            return joined;
    }
    return std::nullopt;
}

} // namespace app::inhouse_params
