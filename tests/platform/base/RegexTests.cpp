/*
 * Tests base::Regex: first, all and whole matches under the case-insensitive, dot-all and anchored
 * options; capture groups reported as UTF-16 ranges alongside UTF-8 texts; replacement templates;
 * and patterns that fail to compile and then never match.
 */
#include "platform/base/Regex.h"

#include <gtest/gtest.h>

using base::Regex;
using base::RegexMatch;

namespace {

// Collects the text of each match, in order, so that a list of matches can be compared as strings.
std::vector<std::string> texts(std::vector<RegexMatch> const& matches)
{
    std::vector<std::string> out;
    for (auto const& m : matches)
        out.push_back(m.text());
    return out;
}

} // namespace

TEST(Regex, FirstMatchHonoursSyntaxAndOptions)
{
    Regex::Options const none;
    Regex::Options const caseless { .caseInsensitive = true };
    Regex::Options const dotAll { .dotAll = true };
    // Anchored means a match must begin where the search begins, so "b" fails on "ab" while "a"
    // succeeds.
    Regex::Options const anchored { .anchored = true };
    // Lazy +? stops at the first c while greedy + runs to the last one. Dot skips a newline unless
    // dotAll is set. \w takes CJK letters and the underscore but not fullwidth punctuation.
    struct {
        char const* pattern;
        Regex::Options options;
        char const* text;
        char const* expected; // null: no match
    } const cases[] = {
        { "^\\d+$", none, "12345", "12345" },
        { "^\\d+$", none, "123a", nullptr },
        { "a.+?c", none, "abcabc", "abc" },
        { "a.+c", none, "abcabc", "abcabc" },
        { "a.c", none, "a\nc", nullptr },
        { "a.c", dotAll, "a\nc", "a\nc" },
        { "TTID", none, "ttid", nullptr },
        { "TTID", caseless, "xTtId", "TtId" },
        { "b", none, "ab", "b" },
        { "b", anchored, "ab", nullptr },
        { "a", anchored, "ab", "a" },
        { "\\s+", none, "a \t\nb", " \t\n" },
        { "\\w+", none, "！红包abc_1。", "红包abc_1" },
    };
    for (auto const& c : cases) {
        auto match = Regex(c.pattern, c.options).firstMatch(c.text);
        // A null expected text marks a case that must not match at all.
        if (!c.expected) {
            EXPECT_FALSE(match) << c.pattern << " on " << c.text;
            continue;
        }
        ASSERT_TRUE(match) << c.pattern << " on " << c.text;
        EXPECT_EQ(match->text(), c.expected) << c.pattern;
    }
}

TEST(Regex, GroupsAreUtf16RangesWithUtf8Texts)
{
    // "红包" and " " are one unit per character, the emoji two: "id" starts at unit 5, not byte 11.
    auto matches = Regex("(\\w+)=([^&]*)").allMatches("红包😀 id=12&name=张三&x");
    ASSERT_EQ(matches.size(), 2u);
    // The second match starts at 11, right after "id=12&" (5 + 6). Its group 2, 张三, starts at 16,
    // after the five units of "name=".
    struct {
        std::size_t group;
        std::size_t location;
        std::size_t length;
        char const* text;
    } const expected[2][3] = {
        { { 0, 5, 5, "id=12" }, { 1, 5, 2, "id" }, { 2, 8, 2, "12" } },
        { { 0, 11, 7, "name=张三" }, { 1, 11, 4, "name" }, { 2, 16, 2, "张三" } },
    };
    for (std::size_t m = 0; m < 2; ++m) {
        ASSERT_EQ(matches[m].groups.size(), 3u);
        for (auto const& e : expected[m]) {
            auto const& group = matches[m].groups[e.group];
            EXPECT_EQ(group.range, (base::Range { e.location, e.length })) << m << "/" << e.group;
            EXPECT_EQ(group.text, e.text) << m << "/" << e.group;
        }
    }

    auto optional = Regex("(a)(b)?").firstMatch("xa");
    ASSERT_TRUE(optional);
    // Group 2 is declared but takes no part in the match, so its range is not found; group 2 and a
    // nonexistent group 7 both read as empty text.
    EXPECT_TRUE(optional->groups[1].matched());
    EXPECT_FALSE(optional->groups[2].matched());
    EXPECT_FALSE(optional->groups[2].range.found());
    EXPECT_EQ(optional->group(2), "");
    EXPECT_EQ(optional->group(7), "");
}

TEST(Regex, AnchoredMatchesMustFollowOneAnother)
{
    EXPECT_EQ(texts(Regex("\\d").allMatches("12a3")), (std::vector<std::string> { "1", "2", "3" }));
    // With anchored set, each match must start where the previous one ended, so the walk stops at
    // "a". On "a12" it fails at once, and replaceAll changes only the leading "12".
    EXPECT_EQ(texts(Regex("\\d", { .anchored = true }).allMatches("12a3")), (std::vector<std::string> { "1", "2" }));
    EXPECT_EQ(texts(Regex("\\d", { .anchored = true }).allMatches("a12")), std::vector<std::string> {});
    EXPECT_EQ(Regex("\\d", { .anchored = true }).replaceAll("12a3", "x"), "xxa3");
    // An empty match ends an anchored walk instead of repeating forever.
    EXPECT_EQ(Regex("x*", { .anchored = true }).allMatches("ab").size(), 1u);
}

TEST(Regex, ReplaceAllWithTemplates)
{
    // $n inserts group n and $0 inserts the whole match, while \$ writes a literal dollar. An
    // empty match of x* inserts the replacement at every position, including the end.
    struct {
        char const* pattern;
        Regex::Options options;
        char const* text;
        char const* replacement;
        char const* expected;
    } const cases[] = {
        { "ttid", { .caseInsensitive = true }, "a?ttid=1&TTID=2&TtId=3", "__temp__", "a?__temp__=1&__temp__=2&__temp__=3" },
        { "ttid", {}, "a?ttid=1&TTID=2", "__temp__", "a?__temp__=1&TTID=2" },
        { "(\\d+)-(\\d+)", {}, "1-2 和 30-40", "$2-$1", "2-1 和 40-30" },
        { "\\d+", {}, "价格19元", "\\$$0", "价格$19元" },
        { "x*", {}, "ab", "-", "-a-b-" },
        { "z", {}, "abc", "-", "abc" },
        // A template naming a group the pattern lacks leaves the text as it was.
        { "(a)", {}, "abc", "$2", "abc" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(Regex(c.pattern, c.options).replaceAll(c.text, c.replacement), c.expected) << c.pattern << " on " << c.text;
}

TEST(Regex, WholeMatchCoversAllTheText)
{
    Regex digits("\\d+");
    // wholeMatch needs the match to span the entire text, whereas firstMatch accepts a prefix.
    // Empty text fails because \d+ needs at least one digit.
    EXPECT_TRUE(digits.wholeMatch("123"));
    EXPECT_FALSE(digits.wholeMatch("123a"));
    EXPECT_FALSE(digits.wholeMatch(""));
    EXPECT_TRUE(digits.firstMatch("123a"));
    auto mail = Regex("([^@]+)@(.+)").wholeMatch("小明@example.com");
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->group(1), "小明");
    // "小明@" is three UTF-16 units, so group 2 starts at 3 and spans the 11 units of example.com.
    EXPECT_EQ(mail->groups[2].range, (base::Range { 3, 11 }));
}

TEST(Regex, BadPatternsAreInvalidAndNeverMatch)
{
    // Each pattern is malformed except the empty one, which compiles.
    for (char const* pattern : { "(", "[a-", "*a", "a{2,1}", "\\", "(?<name", "" }) {
        Regex regex(pattern);
        if (std::string_view(pattern).empty()) {
            EXPECT_TRUE(regex.isValid());
            continue;
        }
        EXPECT_FALSE(regex.isValid()) << pattern;
        // An invalid regex finds no match by any method, and its replaceAll returns the text
        // unchanged.
        EXPECT_FALSE(regex.firstMatch("(abc")) << pattern;
        EXPECT_TRUE(regex.allMatches("(abc").empty()) << pattern;
        EXPECT_FALSE(regex.wholeMatch("(abc")) << pattern;
        EXPECT_EQ(regex.replaceAll("(abc", "x"), "(abc") << pattern;
    }
    EXPECT_TRUE(Regex("^\\d+$").isValid());
}
