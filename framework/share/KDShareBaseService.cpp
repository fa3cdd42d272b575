#include "framework/share/KDShareBaseService.h"

#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"

#include <array>
#include <utility>

namespace kd {

std::string KDShareBaseService::encodeString(std::string_view text, StringEncoding)
{
    auto encoded = base::percentEncode(text, base::UrlKeepSet::urlLegal());
    // The URL escaping has already turned spaces, tabs, quotes, angle brackets and line feeds
    // into escapes; their rules only matter for text that reaches here unescaped.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> replacements { {
        { "&", "%26" },
        { "+", "%2B" },
        { ",", "%2C" },
        { "/", "%2F" },
        { ":", "%3A" },
        { ";", "%3B" },
        { "=", "%3D" },
        { "?", "%3F" },
        { "@", "%40" },
        { " ", "+" },
        { "\t", "%09" },
        { "#", "%23" },
        { "<", "%3C" },
        { ">", "%3E" },
        { "\"", "%22" },
        { "\n", "%0A" },
    } };
    for (auto const& [from, to] : replacements)
        encoded = base::replaceAll(encoded, from, to);
    return encoded;
}

base::Data KDShareBaseService::generatePostBody(base::Dictionary const& params)
{
    std::string body;
    for (auto const& [key, value] : params) {
        if (!body.empty())
            body += '&';
        body += key + "=" + encodeString(value.description());
    }
    return base::Data(body.begin(), body.end());
}

} // namespace kd
