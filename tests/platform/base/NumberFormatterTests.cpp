/*
 * Checks number formatting with the "#.#" pattern: at most one fraction digit rounded half to
 * even, no trailing zero fraction, no grouping separators, and empty text for a malformed pattern.
 */
#include "platform/base/DeviceLocale.h"
#include "platform/base/NumberFormatter.h"
#include "tests/support/TestFixture.h"

using base::NumberFormatter;

using NumberFormatterTest = testing_support::MirelleTest;

TEST_F(NumberFormatterTest, OneFractionDigitHalfEvenWithoutGrouping)
{
    // 0.25 and -1.25 are exact binary halves, so they round to the even digit, 2; 0.75 rounds up
    // to 8 and 0.04 rounds down to a bare 0.
    struct {
        double value;
        char const* expected;
    } const cases[] = {
        { 15000 / 10000.0, "1.5" },
        { 20000 / 10000.0, "2" },
        { 12345 / 10000.0, "1.2" },
        { 0.25, "0.2" },
        { 0.75, "0.8" },
        { 0.04, "0" },
        { -1.25, "-1.2" },
        { 12345678.9, "12345678.9" },
        { 0, "0" },
    };
    NumberFormatter formatter("#.#");
    for (auto const& c : cases)
        EXPECT_EQ(formatter.format(c.value), c.expected) << c.value;
}

TEST_F(NumberFormatterTest, BadPatternGivesNoText)
{
    EXPECT_EQ(NumberFormatter("#.#.#").format(1.5), "");
    EXPECT_EQ(NumberFormatter("#.#").format(1.5), "1.5");
}
