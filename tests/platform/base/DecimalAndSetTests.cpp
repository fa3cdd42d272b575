/*
 * Tests exact decimal arithmetic and its text form, insertion-ordered sets of Values, and sorted
 * unique index sets.
 */
#include "platform/base/Decimal.h"
#include "platform/base/IndexSet.h"
#include "platform/base/OrderedSet.h"
#include "platform/base/Value.h"

#include <gtest/gtest.h>

using base::Decimal;

TEST(Decimal, ExactArithmeticAndPlainText)
{
    auto d = [](char const* text) { return Decimal::fromText(text); };
    // Text output drops trailing zeros and exponents. Leading white space is skipped, trailing
    // text after the number is ignored, and a product past 64-bit range stays exact. Unparsable
    // text is NaN and stays NaN through arithmetic.
    std::pair<Decimal, char const*> const cases[] = {
        { d("1990") * 2 + 1000, "4980" },
        { d("19.9") * 3, "59.7" },
        { d("1000") + d("500") * 2, "2000" },
        { d("0.1") + d("0.2"), "0.3" },
        { d("-1.5") + d("1.5"), "0" },
        { d("0.05") * -1, "-0.05" },
        { d("1") - d("0.001"), "0.999" },
        { d("19.90"), "19.9" },
        { d("1.5e3"), "1500" },
        { d("  12.5元"), "12.5" },
        { d(".5"), "0.5" },
        { d("99999999999999999999") * 99, "9899999999999999999901" },
        { d("abc"), "NaN" },
        { d("abc") * 2 + 1, "NaN" },
    };
    for (auto const& [value, text] : cases)
        EXPECT_EQ(value.text(), text);
    // Equality is by value, so 2.50 equals 2.5.
    EXPECT_EQ(d("2.50"), d("2.5"));
    EXPECT_LT(compare(d("-3"), d("2.5")), 0);
    EXPECT_DOUBLE_EQ(d("59.7").toDouble(), 59.7);
}

TEST(OrderedSet, KeepsFirstInsertionOrder)
{
    base::OrderedSet<base::Value> set;
    EXPECT_EQ(set.first(), nullptr);
    EXPECT_TRUE(set.add("a"));
    EXPECT_TRUE(set.add(2));
    EXPECT_TRUE(set.add("b"));
    EXPECT_FALSE(set.add("a")); // already there: stays where it was
    // 2.0 equals the 2 already present, so the count stays at 3.
    EXPECT_FALSE(set.add(2.0)); // numbers are equal by value
    EXPECT_EQ(set.count(), 3u);
    EXPECT_EQ(*set.first(), base::Value("a"));
    set.remove("a");
    EXPECT_EQ(*set.first(), base::Value(2));
    set.add("a");
    EXPECT_EQ(*set.last(), base::Value("a"));
    // After "a" is removed and added again the order is 2, "b", "a", so "b" is at index 1.
    EXPECT_EQ(set.indexOf("b"), 1u);
}

TEST(IndexSet, SortedAndUnique)
{
    // The duplicate 5 is kept once.
    base::IndexSet set { 5, 1, 5 };
    // Range { 2, 2 } adds two indexes starting at 2, which are 2 and 3.
    set.add(base::Range { 2, 2 });
    EXPECT_EQ(std::vector<std::size_t>(set.begin(), set.end()), (std::vector<std::size_t> { 1, 2, 3, 5 }));
    EXPECT_EQ(set.first(), 1u);
    EXPECT_EQ(set.last(), 5u);
    EXPECT_TRUE(set.remove(2));
    EXPECT_FALSE(set.contains(2));
    // An empty set's first is Range::notFound.
    EXPECT_EQ(base::IndexSet().first(), base::Range::notFound);
}
