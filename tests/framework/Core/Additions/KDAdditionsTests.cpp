/*
 * Tests the kd helpers for strings, data, dictionaries and objects: URL escaping and decoding,
 * digests, hex parsing, JSON reading and writing, query strings, substring search, base64, key
 * lookup, and clearing null properties through the class registry. Each test feeds small inputs
 * and compares exact outputs. Case tables are looped so that a failing row reports its input.
 */
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/Additions/KDDataAdditions.h"
#include "framework/Core/Additions/KDDictionaryAdditions.h"
#include "framework/Core/Additions/KDObjectExtend.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <gtest/gtest.h>

using base::Value;

TEST(KDCoreString, UrlEscapingDecodesFirstThenEscapes)
{
    struct {
        std::string got;
        char const* expected;
    } const cases[] = {
        { kd::urlEncoded("a%2Fb c"), "a/b%20c" },
        { kd::urlEncoded("http://h/p?x=1&y=红#top"), "http://h/p?x=1&y=%E7%BA%A2%23top" },
        { kd::urlEncoded("http://h/p?y=%E7%BA%A2"), "http://h/p?y=%E7%BA%A2" }, // not escaped twice
        { kd::urlEncoded("100%"), "100%25" },
        { kd::urlEncoded("%FF"), "%25FF" }, // not UTF-8 once decoded: the text is kept and escaped
        { kd::encoded("a b&c=d"), "a%20b%26c%3Dd" },
        { kd::encoded("Az09-_."), "Az09-_." },
        { kd::encoded("~!*'()/?#[]@$+,;:\"<>{}|\\^`"),
            "%7E%21%2A%27%28%29%2F%3F%23%5B%5D%40%24%2B%2C%3B%3A%22%3C%3E%7B%7D%7C%5C%5E%60" },
        { kd::encoded("a%20b"), "a%20b" },
        { kd::urlDecoded("%E7%BA%A2%E5%8C%85+1"), "红包+1" },
        { kd::urlDecoded("%E7%BA"), "%E7%BA" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(KDCoreString, DigestsTakeTheRightBytes)
{
    // The length is given explicitly so that the string holds all 7 bytes, NUL included.
    std::string const withNul("abc\0def", 7);
    EXPECT_EQ(kd::md5(withNul), "900150983cd24fb0d6963f7d28e17f72"); // md5 of "abc": stops at the NUL
    // md5Hash takes all 7 bytes, so its result differs from md5's.
    EXPECT_NE(kd::md5Hash(withNul), kd::md5(withNul));
    EXPECT_EQ(kd::md5Hash("红包"), "4dfa3b47e701c7581cb8dda9c8eadb6f");
    EXPECT_EQ(kd::digest("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // digest and sha1Hash give the same SHA-1 text.
    EXPECT_EQ(kd::sha1Hash("abc"), kd::digest("abc"));
    EXPECT_EQ(kd::sha512("abc").substr(0, 16), "ddaf35a193617aba");
    // 128 hex characters are the 64 bytes of a SHA-512 digest.
    EXPECT_EQ(kd::sha512("abc").size(), 128u);
    // md5Hash over bytes equals md5 over the same text.
    EXPECT_EQ(kd::md5Hash(base::Data { 'a', 'b', 'c' }), kd::md5("abc"));
    EXPECT_EQ(kd::sha1Hash(base::Data {}), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(KDCoreString, HexValueReadsLikeStrtol)
{
    // Worked cases: leading spaces and a minus sign are accepted, so "  -10" gives -0x10, which is
    // -16. "0x1a" accepts the prefix and gives 26. Parsing stops at the first non-hex character,
    // so "ffzz" gives 255. '#' is not hex, so "#FF" gives 0.
    std::pair<char const*, int> const cases[] = {
        { "FFFFFF", 0xFFFFFF },
        { "0x1a", 26 },
        { "  -10", -16 },
        { "ffzz", 255 },
        { "#FF", 0 },
        { "", 0 },
    };
    for (auto [text, value] : cases)
        EXPECT_EQ(kd::hexValue(text), value) << text;
    // 61 characters, but only the 60 zeros are read, so the result is 0.
    EXPECT_EQ(kd::hexValue(std::string(60, '0') + "F"), 0); // only the first 60 bytes count
}

TEST(KDCoreString, JsonValueIsNilForTextThatIsNotJsonOrABareValue)
{
    Value array = kd::JSONValue(" [1, {\"a\": null}] ");
    ASSERT_TRUE(array.isArray());
    // The parsed array can be appended to in place, here from 2 elements to 3.
    array.mutableArray().push_back(3); // containers are mutable
    EXPECT_EQ(array.count(), 3u);
    EXPECT_TRUE(kd::JSONValue("not json").isNil());
    EXPECT_TRUE(kd::JSONValue("").isNil());
    std::string const text = R"({"title":"红包"})";
    EXPECT_EQ(kd::JSONValue(base::Data(text.begin(), text.end()))["title"].text(), "红包");
    // Bare scalars give nil whether passed as text or as bytes; the cases above show only an array
    // or an object being read.
    for (std::string const bare : { "5", "-2.5", "true", "null", "\"x\"" }) {
        EXPECT_TRUE(kd::JSONValue(bare).isNil()) << bare;
        EXPECT_TRUE(kd::JSONValue(base::Data(bare.begin(), bare.end())).isNil()) << bare;
    }
}

TEST(KDCoreString, QueryTextsReadIntoDictionaries)
{
    // Both ';' and '&' split pairs. "c=x=y" and the valueless "d" are dropped, and "e" is dropped
    // because %FF does not decode. A later "a=2" replaces "a=1", so only keys a and b are left.
    base::Dictionary single = kd::queryDictionaryUsingEncoding("a=1&b=%E7%BA%A2;c=x=y&d&a=2&e=%FF");
    EXPECT_EQ(single.keys(), (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(single["a"].text(), "2");
    EXPECT_EQ(single["b"].text(), "红");

    // Here every value of a key is kept, in order. A key with no value adds null, and %33 decodes
    // to "3".
    base::Dictionary all = kd::queryContentsUsingEncoding("a=1&a&b=2;a=%33&c=x=y");
    EXPECT_EQ(all.keys(), (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(all["a"], Value(base::Array { "1", Value::null(), "3" }));
    EXPECT_EQ(all["b"], Value(base::Array { "2" }));
}

TEST(KDCoreString, QueryAppendingEncodesEachKeyAndValue)
{
    base::Dictionary const query { { "q", "a&b=c?" }, { "page", 2 }, { "城", "沪" } };
    // Each key and value is escaped by encoded's rules, in the dictionary's order. The number 2 is
    // written as "2".
    EXPECT_EQ(kd::stringByAddingQueryDictionary("http://h/s", query), "http://h/s?q=a%26b%3Dc%3F&page=2&%E5%9F%8E=%E6%B2%AA");
    // The already-encoded query %2F is kept, and the appended value's space is escaped.
    EXPECT_EQ(kd::stringByAddingURLEncodedQueryDictionary("http://h/s?x=%2F", { { "k", "v w" } }), "http://h/s?x=%2F&k=v%20w");
}

TEST(KDCoreString, ContainsNeverFindsTheEmptyText)
{
    // An empty search text is never found, with or without options.
    EXPECT_FALSE(kd::containsString("abc", ""));
    EXPECT_TRUE(kd::containsString("/Library/Caches/红包", "红包"));
    EXPECT_FALSE(kd::containsString("Hello", "hELL"));
    EXPECT_TRUE(kd::containsString("Hello", "hELL", kd::SearchOptions::CaseInsensitive));
    EXPECT_FALSE(kd::containsString("Hello", "", kd::SearchOptions::CaseInsensitive));
}

TEST(KDDataAdditions, Base64EmptyAndInvalid)
{
    EXPECT_EQ(kd::base64Encoding({}), "");
    // Empty text decodes to present but empty data, whereas a character outside base64 gives no
    // data at all.
    auto empty = kd::dataWithBase64EncodedString("");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(kd::dataWithBase64EncodedString("Zm9v*"));
    EXPECT_EQ(kd::dataWithBase64EncodedString(kd::base64Encoding({ 0, 255, 10 })), (base::Data { 0, 255, 10 }));
}

TEST(KDDictionaryAdditions, ObjectForKeyNeverReturnsNull)
{
    // The explicit null under "logo" lets the lookup be checked for turning null into nil.
    base::Dictionary const reply { { "name", "店" }, { "logo", Value::null() } };
    for (bool convert : { true, false }) {
        EXPECT_TRUE(kd::objectForKey(reply, "logo", convert).isNil());
        EXPECT_TRUE(kd::objectForKey(reply, "missing", convert).isNil());
        EXPECT_EQ(kd::objectForKey(reply, "name", convert).text(), "店");
    }
    // The lookup also accepts a Value that wraps a dictionary, and returns nil for any other
    // value.
    EXPECT_TRUE(kd::objectForKey(Value(reply), "logo", true).isNil());
    EXPECT_TRUE(kd::objectForKey(Value("not a dictionary"), "name", true).isNil());
}

TEST(KDDictionaryAdditions, JsonStringFallsBackToEmptyObject)
{
    for (bool pretty : { true, false })
        EXPECT_EQ(kd::JSONString({}, pretty), "{}");
    base::Dictionary const message { { "code", 1 }, { "message", "成功" } };
    EXPECT_EQ(kd::JSONString(message, false), R"({"code":1,"message":"成功"})");
    EXPECT_NE(kd::JSONString(message, true).find("\n"), std::string::npos);
    // Bytes cannot be written as JSON, so the whole dictionary falls back to "{}".
    EXPECT_EQ(kd::JSONString({ { "bytes", base::Data { 1 } } }, false), "{}");
}

namespace {

struct NullBaseRecord : base::Object {
    BASE_CLASS(NullBaseRecord)
public:
    Value inherited;
};
// The base class declares one property of its own, so the test can tell inherited properties from
// the class's own.
BASE_PROPERTIES(NullBaseRecord, base::Object, inherited);

struct ShopRecord : NullBaseRecord {
    BASE_CLASS(ShopRecord)
public:
    Value name;
    Value logo;
    int credit = 0;
};
BASE_PROPERTIES(ShopRecord, NullBaseRecord, name, logo, credit);

} // namespace

TEST(KDObjectExtend, ResetNullPropertyClearsOnlyNullsOfTheClassItself)
{
    // Both classes are registered so that resetNullProperty can walk their declared properties.
    base::registerClass<NullBaseRecord, base::Object>();
    base::registerClass<ShopRecord, NullBaseRecord>();
    ShopRecord shop;
    shop.name = "店";
    shop.logo = Value::null();
    shop.inherited = Value::null();
    shop.credit = 3;
    // Only the class's own null, logo, turns to nil. inherited stays null because the base class
    // declares it, and name and credit are untouched.
    kd::resetNullProperty(shop);
    EXPECT_EQ(shop.name.text(), "店");
    EXPECT_TRUE(shop.logo.isNil());
    EXPECT_TRUE(shop.inherited.isNull());
    EXPECT_EQ(shop.credit, 3);
}
