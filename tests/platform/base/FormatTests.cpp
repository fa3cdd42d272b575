/*
 * Checks base::format, a printf-style formatter that also takes %@ for strings, numbers, Values
 * and objects. The first test compares it against fixed strings from the app's own patterns. Those
 * rows cover Values read through %d and %s, a missing argument printing as 0, a lone trailing %
 * and an unknown conversion copied through as written. The second test runs grids of integer, long
 * long and double patterns through both base::format and cFormat (the C library's snprintf) and
 * requires identical output, so every flag listed there must match the C library character for
 * character.
 */
#include "platform/base/Format.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

using base::Value;

namespace {

// Pairs what the formatter produced with the exact string it must equal; the loop at the end
// compares each pair.
struct Case {
    std::string got;
    std::string expected;
};

template<typename T>
std::string cFormat(char const* pattern, T value)
{
    // snprintf cuts its output to fit and always terminates it; the longest output here, %f of
    // 1e20 (28 characters), fits well inside 256.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

} // namespace

TEST(Format, TheAppsFormatsAndTextForms)
{
    auto object = std::make_shared<base::Object>();
    // 5000000000 exceeds INT_MAX (2147483647), so the %d row checks that %d without a length
    // modifier prints the argument at its own 64-bit width rather than cutting it to int.
    std::int64_t const bigId = 5000000000;
    // Each row is formatted as the array is built. For example, %x and %u of -1 read the int as
    // 32-bit unsigned, giving ffffffff and 4294967295.
    Case const cases[] = {
        { base::format("%@/api/v2/shakeprize", std::string("http://127.0.0.1:8080")), "http://127.0.0.1:8080/api/v2/shakeprize" },
        { base::format("%@=%@", "sortId", 7), "sortId=7" },
        { base::format("%@|%@|%@|%@", Value(), Value::null(), Value(19.9), Value(50.0)), "(null)|<null>|19.9|50" },
        { base::format("%@ %@", Value("红包"), Value(true)), "红包 1" },
        { base::format("%@", object), "<Object>" },
        { base::format("%g", 19.9f), "19.9" },
        { base::format("%@", 19.9f), "19.9" },
        { base::format("%gX%g", 640, 1136), "640X1136" },
        { base::format("%.2fM", 1.5), "1.50M" },
        { base::format("%.0f", std::nan("")), "nan" },
        { base::format("¥%g", 1990 / 100.0), "¥19.9" },
        { base::format("%02x%02x", std::uint8_t(0x0a), std::uint8_t(0xff)), "0aff" },
        { base::format("%x|%u", -1, -1), "ffffffff|4294967295" },
        { base::format("%d", bigId), "5000000000" },
        { base::format("%lld|%lli|%ld", bigId, -bigId, 3L), "5000000000|-5000000000|3" },
        { base::format("%d %s", Value("42abc"), Value(3)), "42 3" },
        { base::format("%c%c", 'O', 'K'), "OK" },
        { base::format("%s|%5s|%-5s|%.2s", "abc", "ab", "ab", "abc"), "abc|   ab|ab   |ab" },
        { base::format("%s", static_cast<char const*>(nullptr)), "(null)" },
        { base::format("%*d|%-*d|", 4, 7, 3, 7), "   7|7  |" },
        { base::format("100%%"), "100%" },
        { base::format("%@ and %d", "one"), "one and 0" },
        { base::format("50%"), "50%" },
        { base::format("%y", 1), "%y" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Format, NumbersPrintAsPrintfPrintsThem)
{
    // INT_MIN and INT_MAX reach the edges of sign and width handling. %hd and %hhx narrow the
    // value first: 65537 under %hd prints 1, and 255 under %hhx prints ff.
    int const ints[] = { 0, 1, -1, 42, 255, -255, 65537, INT_MAX, INT_MIN };
    for (char const* pattern : { "%d", "%i", "%5d", "%-5d|", "%05d", "%+d", "% d", "%x", "%X", "%#x", "%08X", "%o", "%u", "%.3d", "%hd", "%hhx" }) {
        for (int v : ints)
            EXPECT_EQ(base::format(pattern, v), cFormat(pattern, v)) << pattern << " " << v;
    }
    long long const longs[] = { 0, -1, 5000000000LL, LLONG_MAX, LLONG_MIN };
    for (char const* pattern : { "%ld", "%lld", "%lli", "%llu", "%llx", "%20lld" }) {
        for (long long v : longs)
            EXPECT_EQ(base::format(pattern, v), cFormat(pattern, v)) << pattern << " " << v;
    }
    // Signed zero, the infinities and NaN check the sign and the spelling of special values. Exact
    // halves such as 2.5 under %.0f must round the same way snprintf does.
    double const doubles[] = { 0.0, -0.0, 0.5, 2.5, 19.9, -3.14159, 1e20, 1e-7, 123456789.0,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::nan("") };
    for (char const* pattern : { "%f", "%.0f", "%.1f", "%.2f", "%8.3f", "%-9.1f|", "%+.1f", "%e", "%.2E", "%g", "%G", "%.10g", "%#g", "%a" }) {
        for (double v : doubles)
            EXPECT_EQ(base::format(pattern, v), cFormat(pattern, v)) << pattern << " " << v;
    }
}
