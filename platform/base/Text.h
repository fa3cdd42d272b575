#pragma once

#include "platform/base/Range.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Leading-number reads: optional leading white space and sign, then digits (and for doubles a
// fraction and exponent); 0 when the text starts with no number. Integers cut any fraction.
std::int64_t toInt64(std::string_view text);
int toInt(std::string_view text);
double toDouble(std::string_view text);
float toFloat(std::string_view text);

// The text truth rule: skip leading white space, an optional sign and leading zeros; then YES
// for Y, y, T, t or a digit 1-9, otherwise NO.
bool truthValue(std::string_view text);

// Shortest text that reads back as the same double ("3.5", "19.9", "50").
std::string formatDouble(double value);

// Well-formed UTF-8: no stray bytes, overlong forms, surrogates or values past U+10FFFF.
bool isValidUtf8(std::string_view text);

// The code point at text[at] (at < text.size()), moving `at` past it; U+FFFD for bytes that are
// no UTF-8, skipped by their longest valid beginning (at least one byte).
char32_t nextUtf8Character(std::string_view text, std::size_t& at);
// Appends a code point's UTF-8 bytes.
void appendUtf8(char32_t cp, std::string& out);

// UTF-8 <-> UTF-16. Bytes that are not UTF-8 and unpaired surrogates become U+FFFD; nothing throws.
std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);

// Lengths, indexes and ranges in UTF-16 code units, as the phone counts characters: a CJK
// character counts 1, an emoji 2. Indexes past the end are clamped.
std::size_t utf16Length(std::string_view text);
std::string utf16Substring(std::string_view text, std::size_t from, std::size_t to = Range::notFound);
std::string utf16ReplaceRange(std::string_view text, Range range, std::string_view replacement);
// Where `part` first occurs; Range::notFound when it doesn't or when `part` is empty.
Range utf16Find(std::string_view text, std::string_view part);

// Without leading and trailing white space and line ends (Unicode: also U+00A0, U+3000, ...).
std::string trim(std::string_view text);
// Without leading and trailing characters of the set, given as a UTF-8 text ("<>").
std::string trim(std::string_view text, std::string_view characters);
std::string removeAll(std::string_view text, std::string_view part);
std::string replaceAll(std::string_view text, std::string_view part, std::string_view replacement);
// For XML and HTML text and attribute values: &, <, > and " written as entities, and ' as
// `apostrophe` ("&apos;" in XML, "&#39;" in HTML; kept as it is where every attribute value
// stands in double quotes).
std::string escapeMarkup(std::string_view text, std::string_view apostrophe = "'");

// Unlike std::string::find, the empty part is never contained.
bool contains(std::string_view text, std::string_view part);
// The same after full Unicode case folding of both texts.
bool containsIgnoringCase(std::string_view text, std::string_view part);
bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);
bool hasPrefixIgnoringAsciiCase(std::string_view text, std::string_view prefix);
bool hasSuffixIgnoringAsciiCase(std::string_view text, std::string_view suffix);

// The pieces between separators: "a,,b" gives "a", "", "b"; "" gives one empty piece; an empty
// separator gives the whole text.
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(std::vector<std::string> const& pieces, std::string_view separator);

// ASCII-only case mapping (schemes, hex, header names) and full Unicode case mapping (user text).
std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);
std::string lowercase(std::string_view text);
std::string uppercase(std::string_view text);

// The value of a hex digit (0-9, a-f, A-F), -1 for any other character.
int hexDigitValue(char c);

// Binary order of the UTF-16 code units (which differs from UTF-8 byte order above U+FFFF).
std::strong_ordering compareUtf16(std::string_view a, std::string_view b);
// Like compareUtf16, but runs of digits compare as numbers: "1.10.0" > "1.9.9", "7" > "6.0".
std::strong_ordering compareNumeric(std::string_view a, std::string_view b);

} // namespace base
