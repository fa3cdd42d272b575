#include "platform/base/Text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace base {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::size_t skipSpace(std::string_view text, std::size_t i = 0)
{
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

} // namespace

std::int64_t toInt64(std::string_view text)
{
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            overflow = true;
        else
            value = value * 10 + digit;
    }
    // Out-of-range texts saturate, as the platform's readers do.
    if (negative) {
        if (overflow || value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(0 - value);
    }
    if (overflow || value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

int toInt(std::string_view text)
{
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
    if (!rest.empty() && rest[0] == '+')
        start = 1;
    double value = 0;
    auto [end, ec] = std::from_chars(rest.data() + start, rest.data() + rest.size(), value,
        std::chars_format::general);
    (void)end;
    if (ec == std::errc::result_out_of_range)
        return value;
    if (ec != std::errc())
        return 0;
    return value;
}

bool truthValue(std::string_view text)
{
    std::size_t i = skipSpace(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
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
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}

} // namespace base
