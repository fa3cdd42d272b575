/*
 * UTF-8 text helpers built on one checked decoder, which validation, UTF-16 conversion, length
 * counting and trimming all use to walk code points. UTF-16 indexing, replacing, ordering and
 * digit-aware comparison convert to UTF-16 first. The number readers skip ASCII white space, read
 * a leading number and saturate values out of range. Case mapping and case-blind search use ICU,
 * but pure ASCII text is cased by hand. The functions keep no state between calls.
 */
#include "platform/base/Text.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace base {

namespace {

bool isAscii(std::string_view text)
{
    // The cast matters because char may be signed: without it a byte such as 0xC3 would be
    // negative and pass as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isSpace(char c)
{
    // ASCII white space only, the same set as isspace in the C locale; the number and truth
    // readers use it, while trim uses the Unicode set below.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Returns the first index at or after i that holds no white space, or text.size() when the rest is
// all space.
std::size_t skipSpace(std::string_view text, std::size_t i = 0)
{
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

constexpr char32_t replacementCharacter = 0xFFFD;
// One past the largest code point, so no well-formed sequence can decode to it.
constexpr char32_t illFormed = 0x110000;

// Reads the code point at text[i] and moves i past it. An ill-formed sequence gives illFormed
// and is skipped by its longest valid beginning (at least one byte), as Unicode recommends.
char32_t decodeUtf8Checked(std::string_view text, std::size_t& i)
{
    // The caller keeps i < text.size(); each call advances i by at least one byte.
    auto c = static_cast<unsigned char>(text[i++]);
    if (c < 0x80)
        return c;
    int continuation = 0;
    char32_t cp = 0;
    // low and high bound only the first continuation byte; the loop widens them to 0x80-0xBF after
    // it.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Lead bytes C0 and C1 could only start overlong forms, so they fall to the ill-formed branch,
    // together with stray continuation bytes 80-BF and F5-FF.
    if (c >= 0xC2 && c <= 0xDF) {
        continuation = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        continuation = 2;
        cp = c & 0x0F;
        // E0 80 80 would be an overlong U+0000; with the second byte at least A0, the smallest is
        // E0 A0 80, which is U+0800.
        if (c == 0xE0)
            low = 0xA0; // no overlong forms
        // ED A0 through ED BF would reach U+D800-U+DFFF.
        if (c == 0xED)
            high = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        continuation = 3;
        cp = c & 0x07;
        // F0 90 80 80 is U+10000, the smallest four-byte value; F4 8F BF BF is U+10FFFF.
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return illFormed;
    }
    for (int k = 0; k < continuation; ++k) {
        if (i >= text.size())
            return illFormed;
        auto d = static_cast<unsigned char>(text[i]);
        // i is not moved past a bad byte, so that byte starts the next decode: E2 82 41 gives
        // illFormed for E2 82, then 'A'.
        if (d < low || d > high)
            return illFormed;
        low = 0x80;
        high = 0xBF;
        // Example: C3 A9 starts with cp = 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is é.
        cp = (cp << 6) | (d & 0x3F);
        ++i;
    }
    return cp;
}

// The same, with U+FFFD in place of an ill-formed sequence.
char32_t decodeUtf8(std::string_view text, std::size_t& i)
{
    char32_t cp = decodeUtf8Checked(text, i);
    return cp == illFormed ? replacementCharacter : cp;
}

// The platform's white-space-and-newline set: Unicode separators, the C0 controls 9-13 and U+0085.
bool isWhiteSpaceOrNewline(char32_t cp)
{
    return cp == ' ' || (cp >= 0x09 && cp <= 0x0D) || cp == 0x85 || cp == 0xA0 || cp == 0x1680
        || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F
        || cp == 0x3000;
}

template<typename Predicate>
std::string trimWhere(std::string_view text, Predicate shouldTrim)
{
    // Only the ends are read, so trimming a long reply costs what its white space costs.
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        // Stops at the first code point the predicate rejects, so begin is always on a code point
        // boundary.
        if (!shouldTrim(decodeUtf8(text, next)))
            break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // The last code point starts at most three continuation bytes back.
        std::size_t start = end - 1;
        // A stray byte that is not a continuation byte stops the walk. Example: for text ending in
        // C3 A9, start moves from A9 back to C3.
        while (start > begin && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        std::size_t next = start;
        char32_t cp = decodeUtf8(text, next);
        // When the bytes from start do not decode as exactly one code point ending at end (an
        // ill-formed tail), trimming stops, so no sequence is cut through.
        if (next != end || !shouldTrim(cp))
            break;
        end = start;
    }
    return std::string(text.substr(begin, end - begin));
}

char asciiLowerChar(char c)
{
    // Only A-Z change; every other byte, UTF-8 bytes included, passes through.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char asciiUpperChar(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLowerChar(x) == asciiLowerChar(y); });
}

bool isDigit16(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Advances i past the whole digit run but returns it without leading zeros, keeping one digit:
// "007" gives "7" and "000" gives "0".
std::u16string_view digitRunWithoutLeadingZeros(std::u16string_view text, std::size_t& i)
{
    std::size_t start = i;
    while (i < text.size() && isDigit16(text[i]))
        ++i;
    while (start + 1 < i && text[start] == u'0')
        ++start;
    return text.substr(start, i - start);
}

} // namespace

// The byte count follows from the ranges. Example: U+20AC gives E2 82 AC, from 0x20AC >> 12 = 2,
// (0x20AC >> 6) & 0x3F = 0x02 and 0x20AC & 0x3F = 0x2C.
void appendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t nextUtf8Character(std::string_view text, std::size_t& at)
{
    return decodeUtf8(text, at);
}

std::int64_t toInt64(std::string_view text)
{
    // Reads "  12abc" as 12; "abc", "" and a lone "-" give 0, because the digit loop never starts.
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned, so the magnitude 2^63 of the int64 minimum fits before the sign is applied.
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Once this is set, the later digits are still consumed but ignored, and the result
        // saturates below.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            overflow = true;
        else
            value = value * 10 + digit;
    }
    // Out-of-range texts saturate, as the platform's readers do.
    if (negative) {
        // For negatives one more is allowed: "-9223372036854775808" gives exactly the int64
        // minimum.
        if (overflow || value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1)
            return std::numeric_limits<std::int64_t>::min();
        // The subtraction wraps modulo 2^64 and the conversion maps it back: value 5 becomes 2^64
        // - 5, which is -5.
        return static_cast<std::int64_t>(0 - value);
    }
    if (overflow || value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

int toInt(std::string_view text)
{
    // Reads as int64 first, so "3000000000" clamps to the int maximum rather than wrapping.
    std::int64_t value = toInt64(text);
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

double toDouble(std::string_view text)
{
    std::size_t i = skipSpace(text);
    std::string_view rest = text.substr(i);
    std::size_t start = 0;
    // from_chars takes no leading '+', so it is stepped over here.
    if (!rest.empty() && rest[0] == '+')
        start = 1;
    double value = 0;
    // The general format takes fixed and scientific forms, as well as inf and nan, but no hex.
    auto [end, ec] = std::from_chars(rest.data() + start, rest.data() + rest.size(), value,
        std::chars_format::general);
    // from_chars leaves the value untouched when the number is out of range; strtod saturates
    // (to infinity, or to zero for tiny numbers) as the platform's readers do. The program never
    // changes the C locale, so strtod reads '.' as the decimal point.
    if (ec == std::errc::result_out_of_range)
        return std::strtod(std::string(rest.data() + start, end).c_str(), nullptr);
    // Text with no number at its start gives 0.
    if (ec != std::errc())
        return 0;
    return value;
}

float toFloat(std::string_view text)
{
    return static_cast<float>(toDouble(text));
}

bool truthValue(std::string_view text)
{
    std::size_t i = skipSpace(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Zeros are skipped so that "0", "00" and "-0" are false while "007" is true; an empty text is
    // false.
    while (i < text.size() && text[i] == '0')
        ++i;
    if (i >= text.size())
        return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string formatDouble(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // to_chars without a format writes the shortest form that reads back as the same double.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        // The decoder always advances i, so the loop ends.
        if (decodeUtf8Checked(text, i) == illFormed)
            return false;
    }
    return true;
}

std::u16string toUtf16(std::string_view text)
{
    std::u16string out;
    // A code point never needs more UTF-16 units than UTF-8 bytes (4 bytes become 2 units), so
    // this reservation is enough.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = decodeUtf8(text, i);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
            continue;
        }
        // Example: U+1F600 minus 0x10000 is 0xF600; 0xF600 >> 10 = 0x3D gives D83D, and 0xF600 &
        // 0x3FF = 0x200 gives DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    return out;
}

std::string fromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        bool lead = unit >= 0xD800 && unit <= 0xDBFF;
        bool trail = unit >= 0xDC00 && unit <= 0xDFFF;
        // A lead is paired only with the trail directly after it.
        if (lead && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00), out);
            ++i;
            continue;
        }
        // A lone lead, a lone trail or a lead before a non-trail each become one U+FFFD.
        appendUtf8(lead || trail ? replacementCharacter : unit, out);
    }
    return out;
}

std::size_t utf16Length(std::string_view text)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();)
        length += decodeUtf8(text, i) >= 0x10000 ? 2 : 1;
    return length;
}

std::string utf16Substring(std::string_view text, std::size_t from, std::size_t to)
{
    std::u16string units = toUtf16(text);
    to = std::min(to, units.size());
    // An empty range and a start past the end both give an empty text. A range that splits a
    // surrogate pair leaves a lone half, which fromUtf16 turns into U+FFFD.
    if (from >= to)
        return {};
    return fromUtf16(std::u16string_view(units).substr(from, to - from));
}

std::string utf16ReplaceRange(std::string_view text, Range range, std::string_view replacement)
{
    std::u16string units = toUtf16(text);
    std::size_t from = std::min(range.location, units.size());
    // Clamping against what remains after from also keeps location + length from overflowing.
    // Example: range {10, 5} in 3 units gives from 3 and length 0, so the replacement is appended.
    std::size_t length = std::min(range.length, units.size() - from);
    units.replace(from, length, toUtf16(replacement));
    return fromUtf16(units);
}

Range utf16Find(std::string_view text, std::string_view part)
{
    if (part.empty())
        return { Range::notFound, 0 };
    std::size_t at = text.find(part);
    if (at == std::string_view::npos)
        return { Range::notFound, 0 };
    // The match is found in bytes, and its byte offset is turned into units by measuring the
    // prefix. Example: in "é😀x", "x" is at byte 6, which is units 1 + 2 = 3, with length 1.
    return { utf16Length(text.substr(0, at)), utf16Length(part) };
}

std::string trim(std::string_view text)
{
    return trimWhere(text, isWhiteSpaceOrNewline);
}

std::string trim(std::string_view text, std::string_view characters)
{
    std::u32string set;
    // The set's bytes are decoded into code points so that multi-byte characters match whole.
    for (std::size_t i = 0; i < characters.size();)
        set += decodeUtf8(characters, i);
    return trimWhere(text, [&](char32_t cp) { return set.find(cp) != std::u32string::npos; });
}

std::string replaceAll(std::string_view text, std::string_view part, std::string_view replacement)
{
    // Without this guard an empty part would be found at the same place forever.
    if (part.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // Matches do not overlap and the inserted text is never searched again: "aaa" with part "aa"
    // replaces at 0, then copies the last "a".
    for (std::size_t at; (at = text.find(part, from)) != std::string_view::npos; from = at + part.size()) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
    }
    out.append(text.substr(from));
    return out;
}

std::string escapeMarkup(std::string_view text, std::string_view apostrophe)
{
    std::string out;
    out.reserve(text.size());
    // Works byte by byte; UTF-8 bytes above 0x7F never match these ASCII cases, so multi-byte
    // characters pass unchanged.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += apostrophe;
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string removeAll(std::string_view text, std::string_view part)
{
    return replaceAll(text, part, {});
}

bool contains(std::string_view text, std::string_view part)
{
    return !part.empty() && text.find(part) != std::string_view::npos;
}

bool containsIgnoringCase(std::string_view text, std::string_view part)
{
    if (part.empty())
        return false;
    auto fold = [](std::string_view s) {
        std::string out;
        // Full folding can change lengths: "ß" folds to "ss", so "STRASSE" contains "ß".
        icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())))
            .foldCase()
            .toUTF8String(out);
        return out;
    };
    return contains(fold(text), fold(part));
}

bool hasPrefix(std::string_view text, std::string_view prefix)
{
    // substr clamps its count, so a prefix longer than the text simply compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool hasSuffix(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool hasPrefixIgnoringAsciiCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool hasSuffixIgnoringAsciiCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && equalIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

std::vector<std::string> split(std::string_view text, std::string_view separator)
{
    if (separator.empty())
        return { std::string(text) };
    std::vector<std::string> pieces;
    std::size_t from = 0;
    // Each search resumes past the last separator, so adjacent separators yield an empty piece and
    // a trailing one yields an empty last piece.
    for (std::size_t at; (at = text.find(separator, from)) != std::string_view::npos; from = at + separator.size())
        pieces.emplace_back(text.substr(from, at - from));
    pieces.emplace_back(text.substr(from));
    return pieces;
}

std::string join(std::vector<std::string> const& pieces, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // A separator goes only between pieces; no pieces give an empty text.
        if (i)
            out.append(separator);
        out.append(pieces[i]);
    }
    return out;
}

std::string asciiLower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), asciiLowerChar);
    return out;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string asciiUpper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), asciiUpperChar);
    return out;
}

std::string lowercase(std::string_view text)
{
    // In ASCII text ICU's root mapping changes only the letters A-Z (a-z for uppercase), so such
    // text is cased here without ICU.
    if (isAscii(text))
        return asciiLower(text);
    std::string out;
    auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The root locale gives the same result on every device, whatever its language.
    source.toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::string uppercase(std::string_view text)
{
    if (isAscii(text))
        return asciiUpper(text);
    std::string out;
    auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    source.toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::strong_ordering compareUtf16(std::string_view a, std::string_view b)
{
    // Example: U+FF61 (EF BD A1) comes before U+10000 (F0 90 80 80) in UTF-8 bytes, but after it
    // in UTF-16, as D800 < FF61.
    return std::u16string_view(toUtf16(a)) <=> std::u16string_view(toUtf16(b));
}

std::strong_ordering compareNumeric(std::string_view a, std::string_view b)
{
    std::u16string x = toUtf16(a);
    std::u16string y = toUtf16(b);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < x.size() && j < y.size()) {
        if (isDigit16(x[i]) && isDigit16(y[j])) {
            std::u16string_view m = digitRunWithoutLeadingZeros(x, i);
            std::u16string_view n = digitRunWithoutLeadingZeros(y, j);
            // With the zeros gone, a longer run is the bigger number, and runs of equal length
            // compare digit by digit. Example: "10" against "9" decides at length 2 > 1; "007"
            // equals "7".
            if (m.size() != n.size())
                return m.size() <=> n.size();
            if (auto order = m <=> n; order != 0)
                return order;
            continue;
        }
        if (x[i] != y[j])
            return x[i] <=> y[j];
        ++i;
        ++j;
    }
    // At least one text is used up here; the one with more left is greater, so "a" < "a1" and
    // equal texts compare equal.
    return (x.size() - i) <=> (y.size() - j);
}

} // namespace base
