/*
 * Tests hex digests against known vectors in both letter cases, and Base64 encoding with padding
 * alongside its lenient decoding. It checks percent-encoding with several keep sets and strict
 * UTF-8 percent-decoding. It also checks query strings built from a dictionary in insertion order
 * and appended to URLs with or without an existing query or fragment.
 */
#include "platform/base/Digest.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Value.h"

#include <gtest/gtest.h>

using base::HexCase;

TEST(Digest, KnownVectorsInLowerAndUpperCase)
{
    // Each digest's hex text follows the standard algorithm, and HexCase::Upper changes only the
    // letters.
    struct {
        std::string got;
        char const* expected;
    } const cases[] = {
        { base::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e" },
        { base::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72" },
        { base::md5Hex("红包"), "4dfa3b47e701c7581cb8dda9c8eadb6f" },
        { base::md5Hex("abc", HexCase::Upper), "900150983CD24FB0D6963F7D28E17F72" },
        { base::sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
        { base::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d" },
        { base::sha512Hex("abc"),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f" },
        { base::md5Hex(std::string_view("a\0b", 3)), "70350f6027bce3713f6b76473084309b" },
    };
    // The case with an embedded NUL checks that hashing uses the view's length of three bytes
    // rather than stopping at the NUL.
    for (auto const& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Base64, EncodesWithPaddingAndDecodesByTheLenientRules)
{
    // Each row must round-trip. One or two leftover bytes give == or = padding, and the last two
    // rows exercise the alphabet's / and + characters.
    std::pair<char const*, char const*> const encodings[] = {
        { "", "" },
        { "f", "Zg==" },
        { "fo", "Zm8=" },
        { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" },
        { "\xff\xfe\xfd", "//79" },
        { "\xfb\xef", "++8=" },
    };
    for (auto [bytes, text] : encodings) {
        // A string_view built from a char pointer stops at the first NUL, and none of these inputs
        // contains one.
        EXPECT_EQ(base::base64Encode(std::string_view(bytes)), text);
        auto decoded = base::base64Decode(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), bytes);
    }

    // Decoding skips white space and accepts missing or partial padding. It refuses a lone final
    // character, whose 6 bits can't make a byte, characters outside the alphabet, and the URL-safe
    // -.
    std::pair<char const*, std::optional<std::string>> const decodings[] = {
        { "Zm9vYg", "foob" }, // padding may be left out
        { " Zm9v\r\nYg==\t", "foob" }, // white space is skipped
        { "Zg=", "f" },
        { "====", "" },
        { "Z", std::nullopt }, // a lone last character can't make a byte
        { "Zm9vY", std::nullopt },
        { "Zm9v!", std::nullopt }, // outside the alphabet
        { "Zm-9", std::nullopt }, // the URL-safe alphabet is not accepted
    };
    for (auto const& [text, expected] : decodings) {
        auto decoded = base::base64Decode(text);
        ASSERT_EQ(decoded.has_value(), expected.has_value()) << text;
        if (expected) {
            EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *expected) << text;
        }
    }

    // All 256 byte values must survive an encode followed by a decode.
    base::Data all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<std::uint8_t>(i));
    EXPECT_EQ(base::base64Decode(base::base64Encode(all)), all);
}

TEST(PercentEncoding, EncodesBytesOutsideTheKeepSet)
{
    using base::UrlKeepSet;
    // This is urlLegal minus the listed characters, so / ? = are now encoded while ~ is still
    // kept.
    auto legalExcept = UrlKeepSet::urlLegalExcept("!*'();:@&=+$,/?%#[]\" ");
    // unreserved keeps only letters, digits and -._~. urlLegal keeps / ? = & but still encodes #
    // and space. Multi-byte UTF-8 is encoded byte by byte in upper-case hex.
    struct {
        std::string got;
        char const* expected;
    } const cases[] = {
        { base::percentEncode("a&b=c d", UrlKeepSet::unreserved()), "a%26b%3Dc%20d" },
        { base::percentEncode("+ / =", UrlKeepSet::unreserved()), "%2B%20%2F%20%3D" },
        { base::percentEncode("Az09-._~", UrlKeepSet::unreserved()), "Az09-._~" },
        { base::percentEncode("红\n", UrlKeepSet::unreserved()), "%E7%BA%A2%0A" },
        { base::percentEncode("/a?b=c&d#e f", UrlKeepSet::urlLegal()), "/a?b=c&d%23e%20f" },
        { base::percentEncode("a~b*c", UrlKeepSet::lettersDigitsDashUnderscoreDot()), "a%7Eb%2Ac" },
        { base::percentEncode("a/b?c=d e~", legalExcept), "a%2Fb%3Fc%3Dd%20e~" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(PercentEncoding, DecodesEscapesAndRefusesBytesThatAreNotUtf8)
{
    // + stays as it is rather than becoming a space. Incomplete or non-hex escapes are kept as
    // written. A result that isn't valid UTF-8, including an overlong form, is refused.
    std::pair<char const*, std::optional<std::string>> const cases[] = {
        { "%E7%BA%A2%e5%8c%85", "红包" },
        { "a+b%20c", "a+b c" },
        { "100%", "100%" }, // malformed escapes stay as written
        { "%zz%4", "%zz%4" },
        { "%FF", std::nullopt },
        { "%C0%AF", std::nullopt }, // overlong form of "/"
    };
    for (auto const& [text, expected] : cases)
        EXPECT_EQ(base::percentDecode(text), expected) << text;
}

TEST(PercentEncoding, QueryEncodesEachKeyAndValueInInsertionOrder)
{
    // Keys and values are both encoded, a number is written plainly, and an empty value still
    // gives "key=".
    base::Dictionary parameters { { "q", "a&b=c d" }, { "n", 5 }, { "城市", "上海" }, { "empty", "" } };
    EXPECT_EQ(base::queryString(parameters), "q=a%26b%3Dc%20d&n=5&%E5%9F%8E%E5%B8%82=%E4%B8%8A%E6%B5%B7&empty=");
    // With no existing query, ? starts it; with one, & joins it; with no parameters the URL is
    // unchanged.
    EXPECT_EQ(base::appendQuery("http://h/p", { { "a", "1" } }), "http://h/p?a=1");
    // The caller's URL is taken as it is: its escapes are not decoded.
    EXPECT_EQ(base::appendQuery("http://h/p?x=%2F", { { "a", "?" } }), "http://h/p?x=%2F&a=%3F");
    EXPECT_EQ(base::appendQuery("http://h/p", {}), "http://h/p");
    // A fragment stays last; a "?" inside it is not the URL's query.
    EXPECT_EQ(base::appendQuery("http://h/p#top", { { "x", "1" } }), "http://h/p?x=1#top");
    EXPECT_EQ(base::appendQuery("http://h/p?a=1#s?t", { { "x", "1" } }), "http://h/p?a=1&x=1#s?t");
}
