#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

namespace base {

class Dictionary;

// The ASCII characters that percent-encoding leaves as they are; every other byte becomes %XX.
class UrlKeepSet {
public:
    // RFC 3986 unreserved: letters, digits, "-", ".", "_", "~". Query keys and values use it.
    static UrlKeepSet const& unreserved();
    // Legal anywhere in a URL (RFC 2396): letters, digits and -_.!~*'();/?:@&=+$,
    static UrlKeepSet const& urlLegal();
    // Letters, digits, "-", "_" and ".".
    static UrlKeepSet const& lettersDigitsDashUnderscoreDot();
    // urlLegal() less the given characters.
    static UrlKeepSet urlLegalExcept(std::string_view characters);

    // This set plus the given characters.
    UrlKeepSet with(std::string_view characters) const;

    bool keeps(unsigned char c) const { return c < 128 && m_keep[c]; }

private:
    explicit UrlKeepSet(std::string_view extra);
    std::bitset<128> m_keep;
};

// The UTF-8 bytes of the text, each byte outside `keep` written as "%" and two upper-case hex
// digits (a space is %20, a line feed %0A).
std::string percentEncode(std::string_view text, UrlKeepSet const& keep);

// Every "%XX" becomes its byte; a "%" not followed by two hex digits stays as written. No value
// when the bytes that result are not UTF-8.
std::optional<std::string> percentDecode(std::string_view text);

// "key=value&key=value" in the dictionary's insertion order, each key and each value encoded on
// its own with unreserved(), so no value can add or change a parameter. Text values go as they
// are, others as their printed form (numbers in decimal).
std::string queryString(Dictionary const& parameters);

// The URL with the query appended after "?", or after "&" when it already has a query; a
// fragment ("#...") stays last. The URL text is taken as it is, never decoded. No parameters:
// the URL unchanged.
std::string appendQuery(std::string_view url, Dictionary const& parameters);

} // namespace base
