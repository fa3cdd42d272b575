/*
 * Builds percent-encoding character sets as 128-bit masks over ASCII. They are used to encode text
 * byte by byte and to decode %XX escapes. queryString joins dictionary parameters into a query,
 * and appendQuery places it before any fragment in the URL.
 */
#include "platform/base/PercentEncoding.h"

#include "platform/base/Text.h"
#include "platform/base/Value.h"

namespace base {

namespace {

std::string queryText(Value const& value)
{
    // Text values go out as their text; any other value goes out as its description.
    return value.isText() ? value.text() : value.description();
}

} // namespace

// Every set starts from ASCII letters and digits, plus the extra characters given.
UrlKeepSet::UrlKeepSet(std::string_view extra)
{
    for (char c = 'a'; c <= 'z'; ++c)
        m_keep.set(static_cast<std::size_t>(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        m_keep.set(static_cast<std::size_t>(c));
    for (char c = '0'; c <= '9'; ++c)
        m_keep.set(static_cast<std::size_t>(c));
    for (char c : extra)
        m_keep.set(static_cast<unsigned char>(c));
}

UrlKeepSet const& UrlKeepSet::unreserved()
{
    static UrlKeepSet const set("-._~");
    return set;
}

UrlKeepSet const& UrlKeepSet::urlLegal()
{
    static UrlKeepSet const set("-_.!~*'();/?:@&=+$,");
    return set;
}

UrlKeepSet const& UrlKeepSet::lettersDigitsDashUnderscoreDot()
{
    static UrlKeepSet const set("-_.");
    return set;
}

UrlKeepSet UrlKeepSet::urlLegalExcept(std::string_view characters)
{
    UrlKeepSet set = urlLegal();
    for (char c : characters) {
        // Bytes at 128 or above are skipped: the mask covers ASCII only, and keeps() encodes every
        // other byte anyway.
        if (static_cast<unsigned char>(c) < 128)
            set.m_keep.reset(static_cast<unsigned char>(c));
    }
    return set;
}

UrlKeepSet UrlKeepSet::with(std::string_view characters) const
{
    UrlKeepSet set = *this;
    for (char c : characters) {
        if (static_cast<unsigned char>(c) < 128)
            set.m_keep.set(static_cast<unsigned char>(c));
    }
    return set;
}

std::string percentEncode(std::string_view text, UrlKeepSet const& keep)
{
    static char const digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (keep.keeps(byte)) {
            out += c;
            continue;
        }
        out += '%';
        // High nibble first, then low: a space (0x20) becomes "%20", and "é" (bytes C3 A9) becomes
        // "%C3%A9".
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The check i + 2 < size needs both digits to be present: "a%4" keeps its "%4", while
        // "%41" becomes "A".
        if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 && hexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
            continue;
        }
        out += text[i];
    }
    // Decoding works on bytes, so "%FF" yields a byte that is not UTF-8 and the result is no
    // value. '+' is never turned into a space.
    if (!isValidUtf8(out))
        return std::nullopt;
    return out;
}

std::string queryString(Dictionary const& parameters)
{
    std::string out;
    for (auto const& [key, value] : parameters) {
        if (!out.empty())
            out += '&';
        out += percentEncode(key, UrlKeepSet::unreserved());
        out += '=';
        out += percentEncode(queryText(value), UrlKeepSet::unreserved());
    }
    return out;
}

std::string appendQuery(std::string_view url, Dictionary const& parameters)
{
    if (parameters.empty())
        return std::string(url);
    // The query goes before a fragment: after it the server would never see the parameters.
    auto const hash = url.find('#');
    auto const beforeFragment = url.substr(0, hash);
    auto const fragment = hash == std::string_view::npos ? std::string_view() : url.substr(hash);
    // Example: "/p?a=1#top" with b=2 splits into "/p?a=1" and "#top". A '?' is present, so the
    // result is "/p?a=1&b=2#top".
    char joint = beforeFragment.find('?') == std::string_view::npos ? '?' : '&';
    return std::string(beforeFragment) + joint + queryString(parameters) + std::string(fragment);
}

} // namespace base
