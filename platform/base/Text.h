#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// Leading-number reads: optional leading white space and sign, then digits (and for doubles a
// fraction and exponent); 0 when the text starts with no number. Integers cut any fraction.
std::int64_t toInt64(std::string_view text);
int toInt(std::string_view text);
double toDouble(std::string_view text);

// The text truth rule: skip leading white space, an optional sign and leading zeros; then YES
// for Y, y, T, t or a digit 1-9, otherwise NO.
bool truthValue(std::string_view text);

// Shortest text that reads back as the same double ("3.5", "19.9", "50").
std::string formatDouble(double value);

} // namespace base
