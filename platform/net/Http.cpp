/*
 * Keeps headers as an ordered list of name/value pairs and matches names ignoring ASCII case.
 * setHeader leaves one entry per name, at the position of the first, and turns CR and LF into
 * spaces so a name or value cannot begin a new header line. Also maps reply kinds to byte limits
 * and error codes to message texts.
 */
#include "platform/net/Http.h"

#include <algorithm>

namespace net {

namespace {

char lower(char c)
{
    // ASCII only: bytes outside A–Z, including UTF-8 bytes, compare exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string withoutLineBreaks(std::string_view text)
{
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Different lengths fail before any character is compared.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::string const* findHeader(Headers const& headers, std::string_view name)
{
    for (auto const& [key, value] : headers) {
        // The first match wins when a list holds a name more than once.
        if (equalsIgnoringCase(key, name))
            return &value;
    }
    return nullptr;
}

void setHeader(Headers& headers, std::string_view name, std::string_view value)
{
    auto cleanName = withoutLineBreaks(name);
    auto cleanValue = withoutLineBreaks(value);
    auto first = std::find_if(headers.begin(), headers.end(), [&](auto const& entry) { return equalsIgnoringCase(entry.first, cleanName); });
    if (first == headers.end()) {
        headers.emplace_back(std::move(cleanName), std::move(cleanValue));
        return;
    }
    first->second = std::move(cleanValue);
    // Example: [("accept","a"),("X","1"),("Accept","b")] with setHeader("ACCEPT","c") gives
    // [("accept","c"),("X","1")], keeping the first entry's spelling.
    auto index = first - headers.begin();
    headers.erase(std::remove_if(headers.begin() + index + 1, headers.end(), [&](auto const& entry) { return equalsIgnoringCase(entry.first, cleanName); }), headers.end());
}

void removeHeader(Headers& headers, std::string_view name)
{
    headers.erase(std::remove_if(headers.begin(), headers.end(), [&](auto const& entry) { return equalsIgnoringCase(entry.first, name); }), headers.end());
}

std::size_t replyLimit(ReplyKind kind)
{
    constexpr std::size_t megabyte = 1024 * 1024;
    switch (kind) {
    case ReplyKind::Picture:
        return 16 * megabyte;
    case ReplyKind::Page:
        return 8 * megabyte;
    case ReplyKind::Data:
        break;
    }
    // Page and Data both allow 8 MiB, Picture 16 MiB. Any value outside the listed cases also gets
    // 8 MiB.
    return 8 * megabyte;
}

Error Error::make(ErrorCode code, std::string detail)
{
    static constexpr char const* descriptions[] = {
        "",
        "The connection failed",
        "The request timed out",
        "The secure connection failed",
        "The request was cancelled",
        "The URL can't be requested",
        "The request was redirected too many times",
        "The request failed",
        "The reply was too large",
    };
    // The code's numeric value indexes the table, so its order follows ErrorCode; index 0 has an
    // empty description.
    auto index = static_cast<int>(code);
    return Error { index, descriptions[index], std::move(detail) };
}

} // namespace net
