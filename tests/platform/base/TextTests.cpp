/*
 * Tests base's UTF-8 text helpers: UTF-16 lengths, conversion with U+FFFD replacement, and
 * substrings, ranges and search counted in UTF-16 units. It also covers trimming, replacing,
 * markup escaping, containment and affixes, split and join, ASCII and Unicode case mapping, and
 * binary UTF-16 and numeric-aware ordering.
 */
#include "platform/base/Text.h"

#include <gtest/gtest.h>

using base::Range;

TEST(Text, Utf16LengthsCountCjkOnceAndEmojiTwice)
{
    // A lone invalid byte such as \xff counts as one unit because it converts to a single U+FFFD.
    std::pair<char const*, std::size_t> const cases[] = {
        { "", 0 },
        { "abc", 3 },
        { "红包", 2 },
        { "😀", 2 },
        { "a😀中", 4 },
        { "\xff", 1 },
    };
    for (auto [text, length] : cases) {
        EXPECT_EQ(base::utf16Length(text), length) << text;
        EXPECT_EQ(base::toUtf16(text).size(), length) << text;
    }
}

TEST(Text, ConversionReplacesWhatIsNotUtf8OrUtf16)
{
    EXPECT_EQ(base::fromUtf16(base::toUtf16("红包😀 ok")), "红包😀 ok");
    // The literal is split so that the hex escape \xff does not absorb the following b, which is
    // itself a hex digit.
    EXPECT_EQ(base::toUtf16("a\xff"
                            "b"),
        u"a\uFFFDb");
    EXPECT_EQ(base::toUtf16("\xe7\xba"), u"\uFFFD"); // cut short
    EXPECT_EQ(base::toUtf16("\xc0\xaf"), u"\uFFFD\uFFFD"); // overlong
    EXPECT_EQ(base::toUtf16("\xed\xa0\x80"), u"\uFFFD\uFFFD\uFFFD"); // encoded surrogate
    // A high surrogate with no low surrogate after it becomes U+FFFD, written in UTF-8 as EF BF
    // BD.
    EXPECT_EQ(base::fromUtf16(std::u16string(u"a") + char16_t(0xD83D) + u"b"), "a\xEF\xBF\xBD"
                                                                               "b");
    EXPECT_TRUE(base::isValidUtf8("红包😀"));
    EXPECT_FALSE(base::isValidUtf8("\xf4\x90\x80\x80")); // past U+10FFFF
}

TEST(Text, SubstringsRangesAndSearchCountUtf16Units)
{
    std::string const text = "红包😀abc"; // 7 units: 红 包 😀(2) a b c
    // The third argument is an end offset, not a length. Units 2 to 4 are the emoji; an end past
    // the text is clamped, an end before the start gives empty text, and cutting a surrogate pair
    // leaves U+FFFD.
    EXPECT_EQ(base::utf16Substring(text, 2, 4), "😀");
    EXPECT_EQ(base::utf16Substring(text, 5), "bc");
    EXPECT_EQ(base::utf16Substring(text, 6, 100), "c");
    EXPECT_EQ(base::utf16Substring(text, 4, 2), "");
    EXPECT_EQ(base::utf16Substring(text, 1, 3), "包\uFFFD"); // half an emoji
    // Here the second argument is a location and a length: {7, 0} inserts at the end, and a length
    // past the text is clamped.
    EXPECT_EQ(base::utf16ReplaceRange(text, { 2, 2 }, "!"), "红包!abc");
    EXPECT_EQ(base::utf16ReplaceRange(text, { 7, 0 }, "d"), "红包😀abcd");
    EXPECT_EQ(base::utf16ReplaceRange(text, { 0, 99 }, ""), "");
    EXPECT_EQ(base::utf16Find(text, "ab"), (Range { 4, 2 }));
    EXPECT_FALSE(base::utf16Find(text, "x").found());
    // An empty needle is never reported as found.
    EXPECT_FALSE(base::utf16Find(text, "").found());
}

TEST(Text, TrimmingAndRemoving)
{
    EXPECT_EQ(base::trim(" \t\r\n红包 券\n "), "红包 券");
    // Unicode white space counts too, including the ideographic space, the no-break space and the
    // line separator.
    EXPECT_EQ(base::trim("\u3000\u00a0x\u2028"), "x");
    EXPECT_EQ(base::trim(" \n "), "");
    // Ill-formed bytes at either end are kept; white space next to them inside is not trimmed.
    EXPECT_EQ(base::trim(std::string("\xE4 a\u3000\x80")), std::string("\xE4 a\u3000\x80"));
    // Here the white space lies outside the ill-formed bytes, so it is trimmed from both ends.
    EXPECT_EQ(base::trim(std::string("\u3000\xE4\x80 \u2028")), std::string("\xE4\x80"));
    // A second argument gives the set of characters to strip, including multibyte ones such as 【
    // and 】.
    EXPECT_EQ(base::trim("<a1b2 c3d4>", "<>"), "a1b2 c3d4");
    EXPECT_EQ(base::trim("【特价】", "【】"), "特价");
    EXPECT_EQ(base::removeAll("a1b2 c3d4 e5", " "), "a1b2c3d4e5");
    EXPECT_EQ(base::replaceAll("a.b.c", ".", "::"), "a::b::c");
    // Matches are replaced left to right without overlap, so "aaa" gives "b" plus the leftover
    // "a"; an empty needle changes nothing.
    EXPECT_EQ(base::replaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(base::replaceAll("abc", "", "x"), "abc");
}

TEST(Text, MarkupEscapingWritesEachSpecialCharacterAsAnEntity)
{
    std::string const text = "<a href=\"x?a=1&b='2'\">特价</a>";
    EXPECT_EQ(base::escapeMarkup(text), "&lt;a href=&quot;x?a=1&amp;b='2'&quot;&gt;特价&lt;/a&gt;");
    // The apostrophe is left alone unless an entity for it is given. & is always escaped, even
    // inside an existing entity.
    EXPECT_EQ(base::escapeMarkup(text, "&apos;"), "&lt;a href=&quot;x?a=1&amp;b=&apos;2&apos;&quot;&gt;特价&lt;/a&gt;");
    EXPECT_EQ(base::escapeMarkup("&amp;"), "&amp;amp;");
}

TEST(Text, ContainsPrefixAndSuffix)
{
    // An empty needle is never contained, not even in empty text.
    EXPECT_FALSE(base::contains("abc", ""));
    EXPECT_FALSE(base::contains("", ""));
    EXPECT_TRUE(base::contains("红包abc", "包a"));
    // The case-insensitive search folds ß to ss, so matching texts may differ in length.
    EXPECT_TRUE(base::containsIgnoringCase("Straße", "STRASSE"));
    EXPECT_FALSE(base::containsIgnoringCase("abc", ""));
    EXPECT_TRUE(base::hasPrefix("https://h", "https:"));
    EXPECT_FALSE(base::hasPrefix("HTTPS://h", "https:"));
    EXPECT_TRUE(base::hasPrefixIgnoringAsciiCase("HTTPS://h", "https:"));
    EXPECT_TRUE(base::hasSuffixIgnoringAsciiCase("photo.WEBP", ".webp"));
    EXPECT_FALSE(base::hasSuffix("photo.WEBP", ".webp"));
    // A suffix longer than the text never matches.
    EXPECT_FALSE(base::hasSuffixIgnoringAsciiCase("jpg", ".jpg"));
}

TEST(Text, SplitAndJoin)
{
    using Pieces = std::vector<std::string>;
    // Adjacent separators yield an empty piece, empty text yields one empty piece, and an empty
    // separator leaves the text whole.
    struct {
        char const* text;
        char const* separator;
        Pieces pieces;
    } const cases[] = {
        { "a,,b", ",", { "a", "", "b" } },
        { "", ",", { "" } },
        { "k=v=w", "=", { "k", "v", "w" } },
        { "a, b, c", ", ", { "a", "b", "c" } },
        { "abc", "", { "abc" } },
        { "红@包", "@", { "红", "包" } },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(base::split(c.text, c.separator), c.pieces) << c.text;
        if (*c.separator) {
            EXPECT_EQ(base::join(c.pieces, c.separator), c.text);
        }
    }
}

TEST(Text, CaseMapping)
{
    // The ascii functions change only A–Z and a–z, leaving Ä and ä alone. lowercase and uppercase
    // map all of Unicode, with ß becoming SS.
    EXPECT_EQ(base::asciiLower("HTTP://Ä.COM"), "http://Ä.com");
    EXPECT_EQ(base::asciiUpper("abc-ä"), "ABC-ä");
    EXPECT_EQ(base::lowercase("ÄÖ ABC"), "äö abc");
    EXPECT_EQ(base::uppercase("straße"), "STRASSE");
    EXPECT_EQ(base::lowercase("Wx5D-IJ_z"), "wx5d-ij_z");
    EXPECT_EQ(base::uppercase("wx5d-ij_Z"), "WX5D-IJ_Z");
}

TEST(Text, BinaryUtf16AndNumericOrder)
{
    // U+FF01 sorts after an emoji in UTF-16 (surrogates come first) though before it in UTF-8.
    EXPECT_EQ(base::compareUtf16("😀", "！"), std::strong_ordering::less);
    EXPECT_EQ(base::compareUtf16("abc", "abc"), std::strong_ordering::equal);
    EXPECT_EQ(base::compareUtf16("ab", "abc"), std::strong_ordering::less);

    // Digit runs compare as numbers, so 10 beats 9 and 1.02 equals 1.2. When the rest agree, a
    // version with fewer parts sorts first. Other characters compare as text.
    struct {
        char const* a;
        char const* b;
        std::strong_ordering order;
    } const cases[] = {
        { "1.10.0", "1.9.9", std::strong_ordering::greater },
        { "7", "6.0", std::strong_ordering::greater },
        { "1.2", "1.10", std::strong_ordering::less },
        { "2.0.1", "2.0.1", std::strong_ordering::equal },
        { "1.0", "1.0.1", std::strong_ordering::less },
        { "v2", "v10", std::strong_ordering::less },
        { "1.02", "1.2", std::strong_ordering::equal },
        { "a", "b", std::strong_ordering::less },
    };
    for (auto const& c : cases)
        EXPECT_EQ(base::compareNumeric(c.a, c.b), c.order) << c.a << " vs " << c.b;
}
