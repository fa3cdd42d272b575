/*
 * Tests Value, base::Dictionary and the JSON reader and writer. The Value tests pin the difference
 * between nil, null and empty text, deep copies, the app's loose conversions and number equality
 * across kinds. The Dictionary tests check insertion order, in-place replacement, and lookups
 * through removes, copies and clears on a large dictionary. The JSON tests check exact round
 * trips, repeated keys, numbers beyond 64-bit range, a leading byte order mark and the depth
 * limit. They also check that parseJson accepts and rejects the same documents as simdjson's DOM
 * parser.
 */
#include "platform/base/Json.h"
#include "platform/base/Value.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <limits>

using base::Value;

TEST(Value, NilNullAndEmptyStayDistinct)
{
    Value dict = Value::emptyDictionary();
    // An empty string and a stored null are both present values, and each differs from a key that
    // was never set.
    dict.set("apikey", "");
    dict.set("inviteCode", Value::null());

    EXPECT_TRUE(dict["apikey"].isText());
    EXPECT_TRUE(dict["inviteCode"].isNull());
    EXPECT_TRUE(dict["missing"].isNil());
    EXPECT_TRUE(dict.contains("inviteCode"));
    EXPECT_FALSE(dict.contains("missing"));
    // get turns a stored null into nil, while operator[] keeps it as null, so callers of get see
    // null and missing alike.
    EXPECT_TRUE(dict.get("inviteCode").isNil());
    EXPECT_EQ(Value().description(), "(null)");
    // description tells the two apart: "(null)" for nil and "<null>" for null.
    EXPECT_EQ(Value::null().description(), "<null>");
}

TEST(Value, DictionaryKeepsInsertionOrderAndReplacesInPlace)
{
    base::Dictionary d { { "b", 1 }, { "a", 2 }, { "c", 3 } };
    // Replacing a's value keeps a in second place instead of moving it to the end.
    d.set("a", 20);
    EXPECT_EQ(d.keys(), (std::vector<std::string> { "b", "a", "c" }));
    EXPECT_EQ(d["a"].toInt(), 20);
}

TEST(Value, ALargeDictionaryKeepsOrderAndFindsEveryKeyThroughReplacesRemovesAndCopies)
{
    base::Dictionary d;
    for (int i = 0; i < 1000; ++i)
        d.set("key" + std::to_string(i), i);
    // Replaced in place, so key500 stays at index 500 and now holds -1.
    d.set("key500", -1);
    EXPECT_TRUE(d.remove("key10"));
    // remove reports whether the key was there, so the second call gives false.
    EXPECT_FALSE(d.remove("key10"));
    d.set("key10", 10);
    // The copy must have storage of its own: adding "extra" to it leaves d unchanged, and both
    // must still find all 1000 keys.
    base::Dictionary copy = d;
    copy.set("extra", 1);

    // key10 was removed and then set again, so the count is back at 1000.
    ASSERT_EQ(d.size(), 1000u);
    auto keys = d.keys();
    // After key10 leaves index 10, every later key moves down one, so key11 takes index 10.
    EXPECT_EQ(keys[10], "key11") << "removing closes the gap";
    EXPECT_EQ(keys.back(), "key10") << "a removed key set again goes last";
    for (int i = 0; i < 1000; ++i) {
        auto key = "key" + std::to_string(i);
        EXPECT_EQ(d[key].toInt(), i == 500 ? -1 : i) << key;
        EXPECT_EQ(copy[key].toInt(), i == 500 ? -1 : i) << key;
    }
    EXPECT_FALSE(d.contains("extra"));
    EXPECT_TRUE(copy.contains("extra"));
    EXPECT_FALSE(copy == d) << "the copy has one key more";
    // After clear, old keys must not be found and new ones must be, so any lookup index is emptied
    // together with the entries.
    d.clear();
    EXPECT_FALSE(d.contains("key1"));
    d.set("key1", 1);
    EXPECT_EQ(d["key1"].toInt(), 1);
}

TEST(Value, CopyIsDeep)
{
    Value original = Value::emptyDictionary();
    original.set("list", base::Array { 1, 2 });
    Value copy = original;
    // mutableDictionary and find reach the copy's own nested array; the original's array must stay
    // at two elements.
    copy.mutableDictionary().find("list")->mutableArray().push_back(3);
    EXPECT_EQ(original["list"].count(), 2u);
    EXPECT_EQ(copy["list"].count(), 3u);
}

TEST(Value, TakingTextLeavesEmptyTextAndNothingElseChanges)
{
    Value text("http://static.test/deal/880101/normal_310x310.jpg");
    // takeText moves the string out and leaves the Value as empty text, not nil.
    EXPECT_EQ(text.takeText(), "http://static.test/deal/880101/normal_310x310.jpg");
    EXPECT_TRUE(text.isText());
    EXPECT_EQ(text.text(), "");
    Value number(42);
    // On a non-text Value, takeText gives empty text and leaves the number unchanged.
    EXPECT_EQ(number.takeText(), "");
    EXPECT_EQ(number, Value(42));
}

TEST(Value, NumbersCompareAcrossKindsAndConvertByTheAppsRules)
{
    // Integers and doubles compare by numeric value, but text never equals a number, even when it
    // reads as one.
    EXPECT_EQ(Value(5), Value(5.0));
    EXPECT_NE(Value(5), Value("5"));
    // toInt truncates, so 3.9 gives 3. Text is read past leading spaces up to the first non-digit,
    // so " 42abc" gives 42, and text with no number gives 0.
    EXPECT_EQ(Value(3.9).toInt(), 3);
    EXPECT_EQ(Value(" 42abc").toInt(), 42);
    EXPECT_EQ(Value("abc").toInt(), 0);
    // Numbers beyond a double's range saturate.
    EXPECT_EQ(Value("1e400").toDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Value("-1e400").toDouble(), -std::numeric_limits<double>::infinity());
    // Underflow becomes zero instead of failing.
    EXPECT_EQ(Value("1e-400").toDouble(), 0.0);
    // "YES" reads as true, and so does "007", a number that is not zero; a word like "no" reads as
    // false.
    EXPECT_TRUE(Value("YES").toBool());
    EXPECT_TRUE(Value("007").toBool());
    EXPECT_FALSE(Value("no").toBool());
    // A double with no fraction prints without a point, so 50.0 prints as "50", while 19.9 keeps
    // its short form.
    EXPECT_EQ(Value(19.9).description(), "19.9");
    EXPECT_EQ(Value(50.0).description(), "50");
}

TEST(Json, RoundTripKeepsChineseTextEscapesAndNumberKinds)
{
    // One document holds non-ASCII text with an escaped quote and a newline, a number without a
    // point (read as int) and numbers with a point (read as double).
    auto parsed = base::parseJson(R"({"title":"红包 \"特价\"\n","price":1990,"rate":0.5,"none":null,"list":[1,2.5]})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)["title"].text(), "红包 \"特价\"\n");
    EXPECT_TRUE((*parsed)["price"].isInt());
    EXPECT_TRUE((*parsed)["rate"].isDouble());
    EXPECT_TRUE((*parsed)["none"].isNull());
    EXPECT_TRUE((*parsed)["list"].at(1).isDouble());
    // Writing back must give the input text exactly: key order, escapes, 1990 as an integer and
    // 0.5 and 2.5 with no extra digits.
    auto written = base::writeJson(*parsed);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, R"({"title":"红包 \"特价\"\n","price":1990,"rate":0.5,"none":null,"list":[1,2.5]})");
}

TEST(Json, ARepeatedKeyKeepsItsFirstPlaceAndTheLastValue)
{
    // The second document takes the path for numbers beyond range.
    for (char const* text : { R"({"a":1,"b":2,"a":3})", R"({"a":1,"b":2,"a":3,"n":1e400})" }) {
        auto parsed = base::parseJson(text);
        ASSERT_TRUE(parsed) << text;
        auto keys = parsed->dictionary().keys();
        EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 2), (std::vector<std::string> { "a", "b" })) << text;
        EXPECT_EQ(keys.size(), parsed->contains("n") ? 3u : 2u) << text;
        // The repeated key "a" keeps its first position, before "b", but takes the later value 3.
        // When n is present there are three keys, otherwise two.
        EXPECT_EQ((*parsed)["a"].toInt(), 3) << text;
    }
}

// Objects read whole are indexed in one pass; whatever their size and wherever a key repeats,
// they must come out as setting the members one by one would make them.
TEST(Json, ObjectsOfAnySizeReadAsSettingTheirMembersOneByOne)
{
    struct Case {
        char const* name;
        std::vector<std::string> keys;
    };
    // Builds key0 up to key(count-1) and then appends the extra keys, which may repeat earlier
    // ones.
    auto numbered = [](int count, std::vector<std::string> extra) {
        std::vector<std::string> keys;
        for (int i = 0; i < count; ++i)
            keys.push_back("key" + std::to_string(i));
        keys.insert(keys.end(), extra.begin(), extra.end());
        return keys;
    };
    // The counts 16 and 17 sit on either side of what the case names call the index threshold. The
    // wide cases put repeats at the start, in the middle, and twice.
    Case const cases[] = {
        { "empty", {} },
        { "small, no repeat", { "id", "title", "price", "pic_url" } },
        // Same length, first, middle and last letters: alike to a cheap signature.
        { "small look-alikes", { "abXcd", "abYcd", "abZcd", "a", "" } },
        { "small, repeated at the end", { "id", "title", "id" } },
        { "small, empty key repeated", { "", "a", "" } },
        { "at the index threshold", numbered(16, {}) },
        { "just past it", numbered(17, {}) },
        { "wide, repeated first key last", numbered(40, { "key0" }) },
        { "wide, repeated in the middle", numbered(300, { "key150", "key299", "key150" }) },
    };
    for (auto const& c : cases) {
        std::string text = "{";
        base::Dictionary expected;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            // Each key gets its position as its value, and expected is built by setting the keys
            // in order. A repeat therefore keeps its first place and its last position as value;
            // for example, {id, title, id} gives keys id and title, with id = 2.
            text += (i ? ",\"" : "\"") + c.keys[i] + "\":" + std::to_string(i);
            expected.set(c.keys[i], static_cast<int>(i));
        }
        text += "}";
        auto parsed = base::parseJson(text);
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(parsed->dictionary().keys(), expected.keys()) << c.name;
        for (auto const& key : c.keys)
            EXPECT_EQ((*parsed)[key].toInt(), expected[key].toInt()) << c.name << ": " << key;
        EXPECT_FALSE(parsed->contains("missing")) << c.name;
        // The index made in one pass keeps working as the dictionary grows and shrinks.
        auto grown = parsed->dictionary();
        grown.set("added", -1);
        if (!c.keys.empty()) {
            EXPECT_TRUE(grown.remove(c.keys.front())) << c.name;
        }
        EXPECT_EQ(grown["added"].toInt(), -1) << c.name;
        // Keys equal to the removed first key are skipped, which also skips its repeats: removal
        // takes that key out wherever it was.
        for (auto const& key : c.keys) {
            if (key != c.keys.front()) {
                EXPECT_EQ(grown[key].toInt(), expected[key].toInt()) << c.name << ": " << key;
            }
        }
    }
}

TEST(Json, AByteOrderMarkIsSkippedAndNumbersBeyondRangeReadAsDoubles)
{
    // The three bytes before the brace are the UTF-8 byte order mark, which parseJson skips before
    // reading.
    auto marked = base::parseJson("\xEF\xBB\xBF{\"status\":200}");
    ASSERT_TRUE(marked);
    EXPECT_EQ((*marked)["status"].toInt(), 200);

    double const infinity = std::numeric_limits<double>::infinity();
    // Integers beyond int64 on either side, 2^64 beyond uint64, and exponents beyond double range
    // all come back as doubles. Overflow becomes ±infinity and underflow becomes 0.
    struct Case {
        char const* number;
        double expected;
    } const cases[] = {
        { "123456789012345678901234567890", 1.2345678901234568e29 },
        { "-9223372036854775809", -9223372036854775809.0 },
        { "18446744073709551616", 18446744073709551616.0 },
        { "1e400", infinity },
        { "-2.5E+999", -infinity },
        { "1e-400", 0.0 },
    };
    for (auto const& c : cases) {
        // Beside other values, so one number can't cost the rest of the reply.
        auto parsed = base::parseJson(std::string(R"({"id":7,"n":)") + c.number + R"(,"list":[1,"a",null,true],"t":"红包"})");
        ASSERT_TRUE(parsed) << c.number;
        EXPECT_TRUE((*parsed)["n"].isDouble()) << c.number;
        EXPECT_EQ((*parsed)["n"].toDouble(), c.expected) << c.number;
        EXPECT_TRUE((*parsed)["id"].isInt()) << c.number;
        EXPECT_EQ((*parsed)["list"], Value(base::Array { 1, "a", Value::null(), true })) << c.number;
        EXPECT_EQ((*parsed)["t"].text(), "红包") << c.number;
        // Key order around the large number is kept as well.
        EXPECT_EQ(parsed->dictionary().keys(), (std::vector<std::string> { "id", "n", "list", "t" })) << c.number;
    }
    // Still refused, big numbers or not.
    for (char const* text : { "[1e400,]", "[1e400]x", "[01, 1e400]", "[1e400, 1.]", "\xEF\xBB\xBF", "{\"a\":1e400\"b\":2}",
             "[1e400, \"\xff\"]", "[1e400, \"\\udde3\"]", "{\"\\ud83e\":1e400}" })
        EXPECT_FALSE(base::parseJson(std::string_view(text))) << text;
    // The explicit length 8 keeps the NUL byte in the view, where it counts as text after the
    // document.
    EXPECT_FALSE(base::parseJson(std::string_view("[1e400]\0", 8)));
    // A valid surrogate pair decodes to one four-byte character, while a lone half of a pair, as
    // in the refused cases above, fails.
    auto pair = base::parseJson(R"(["\ud83e\udde7", 1e400])");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->at(0).text(), "\U0001F9E7");
}

TEST(Json, SpacingEscapesAndNestingReadAsTheWholeDocumentParserReadsThem)
{
    // Each document is read by parseJson and by simdjson's DOM parser: they must agree on
    // whether it is JSON, and the value must be the expected one.
    struct Case {
        char const* text;
        Value expected; // nil: not JSON
    } const cases[] = {
        { " {\r\n\t\"a\" :\t[ 1 , \"x\" ,\n{ } , [ ] ] ,\"b\\\"c\" : \"d\\\\e\\u00e9\" , \"\" : \"\" }\n ",
            Value(base::Dictionary { { "a", base::Array { 1, "x", Value::emptyDictionary(), Value::emptyArray() } },
                { "b\"c", "d\\e\u00e9" }, { "", "" } }) },
        { R"([[[[{"k":[true,false,null,-0.5,1E2,-7]}]]]])",
            // Each level a Value: a braced list of one array would copy that array instead.
            Value(base::Array { Value(base::Array { Value(base::Array { Value(base::Array { Value(base::Dictionary {
                { "k", base::Array { true, false, Value::null(), -0.5, 100.0, -7 } } }) }) }) }) }) },
        { R"({"long text with an escape at its end, beyond a short scan\n":"and a value just as long, ending in \/"})",
            Value(base::Dictionary { { "long text with an escape at its end, beyond a short scan\n",
                "and a value just as long, ending in /" } }) },
        { R"([9223372036854775807,9223372036854775808,-9223372036854775808])",
            Value(base::Array { INT64_MAX, 9223372036854775808.0, INT64_MIN }) },
        { "{\"a\" \"b\"}", Value() },
        { "{\"a\":1 \"b\":2}", Value() },
        { "[1 2]", Value() },
        { "{\"a\":1,}", Value() },
        { "[1]]", Value() },
        { "{}}", Value() },
        { "[1] [2]", Value() },
        { "[tru]", Value() },
        { "[truex]", Value() },
        { "[nulll]", Value() },
        { "{\"a\":1}x", Value() },
        { "[[[", Value() },
        { "{\"a\":[1,{\"b\":}]}", Value() },
        { "[\"a\"x]", Value() },
        { "[\"a\" \"b\"]", Value() },
        { "{1:2}", Value() },
        { "{\"a\":1,\"b\"}", Value() },
        { "{\"a\"}", Value() },
        { "[\"\\x\"]", Value() },
        { "[\"a\tb\"]", Value() },
        { "[-]", Value() },
        { "[1.e5]", Value() },
        { "[,1]", Value() },
        { "{:1}", Value() },
    };
    // One DOM parser is reused for every case.
    simdjson::dom::parser dom;
    for (auto const& c : cases) {
        // simdjson needs padded input, so each text is copied into a padded_string.
        simdjson::padded_string padded(std::string_view(c.text));
        simdjson::dom::element root;
        bool domReads = dom.parse(padded).get(root) == simdjson::SUCCESS;
        // A nil expected value marks text that is not JSON, so both parsers must refuse it.
        EXPECT_EQ(domReads, !c.expected.isNil()) << c.text;
        auto parsed = base::parseJson(c.text);
        // 9223372036854775808 is one past INT64_MAX and so becomes a double, while INT64_MIN still
        // fits as an integer.
        ASSERT_EQ(parsed.has_value(), !c.expected.isNil()) << c.text;
        if (parsed) {
            EXPECT_EQ(*parsed, c.expected) << c.text;
            // The type is compared too: 1E2 must come back as the double 100.0, and -7 as an int.
            EXPECT_EQ(parsed->type(), c.expected.type()) << c.text;
        }
    }
    // Deeper than the parser allows, and just within.
    auto nested = [](int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); };
    // 1025 nested arrays exceed the depth limit, and 1024 is the deepest that is accepted.
    EXPECT_FALSE(base::parseJson(nested(1025)));
    auto deep = base::parseJson(nested(1024));
    ASSERT_TRUE(deep);
    // The outer array holds one element, the array one level down.
    EXPECT_EQ(deep->count(), 1u);
}

TEST(Json, InvalidInputGivesNoValueAndUnwritableValuesGiveNoText)
{
    for (char const* text : { "", "{", "{\"a\":}", "[1,]", "nul", "\xff\xfe" })
        EXPECT_FALSE(base::parseJson(text)) << text;
    Value withData = Value::emptyDictionary();
    withData.set("bytes", base::Data { 1, 2 });
    // writeJson gives no text when a Data value sits inside the dictionary; it does not drop the
    // value and write the rest.
    EXPECT_FALSE(base::writeJson(withData));
}
