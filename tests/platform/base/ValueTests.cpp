#include "platform/base/Json.h"
#include "platform/base/Value.h"

#include <gtest/gtest.h>

#include <limits>

using base::Value;

TEST(Value, NilNullAndEmptyStayDistinct)
{
    Value dict = Value::emptyDictionary();
    dict.set("apikey", "");
    dict.set("inviteCode", Value::null());

    EXPECT_TRUE(dict["apikey"].isText());
    EXPECT_TRUE(dict["inviteCode"].isNull());
    EXPECT_TRUE(dict["missing"].isNil());
    EXPECT_TRUE(dict.contains("inviteCode"));
    EXPECT_FALSE(dict.contains("missing"));
    EXPECT_TRUE(dict.get("inviteCode").isNil());
    EXPECT_EQ(Value().description(), "(null)");
    EXPECT_EQ(Value::null().description(), "<null>");
}

TEST(Value, DictionaryKeepsInsertionOrderAndReplacesInPlace)
{
    base::Dictionary d { { "b", 1 }, { "a", 2 }, { "c", 3 } };
    d.set("a", 20);
    EXPECT_EQ(d.keys(), (std::vector<std::string> { "b", "a", "c" }));
    EXPECT_EQ(d["a"].toInt(), 20);
}

TEST(Value, CopyIsDeep)
{
    Value original = Value::emptyDictionary();
    original.set("list", base::Array { 1, 2 });
    Value copy = original;
    copy.mutableDictionary().find("list")->mutableArray().push_back(3);
    EXPECT_EQ(original["list"].count(), 2u);
    EXPECT_EQ(copy["list"].count(), 3u);
}

TEST(Value, TakingTextLeavesEmptyTextAndNothingElseChanges)
{
    Value text("http://static.test/deal/880101/normal_310x310.jpg");
    EXPECT_EQ(text.takeText(), "http://static.test/deal/880101/normal_310x310.jpg");
    EXPECT_TRUE(text.isText());
    EXPECT_EQ(text.text(), "");
    Value number(42);
    EXPECT_EQ(number.takeText(), "");
    EXPECT_EQ(number, Value(42));
}

TEST(Value, NumbersCompareAcrossKindsAndConvertByTheAppsRules)
{
    EXPECT_EQ(Value(5), Value(5.0));
    EXPECT_NE(Value(5), Value("5"));
    EXPECT_EQ(Value(3.9).toInt(), 3);
    EXPECT_EQ(Value(" 42abc").toInt(), 42);
    EXPECT_EQ(Value("abc").toInt(), 0);
    // Numbers beyond a double's range saturate.
    EXPECT_EQ(Value("1e400").toDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Value("-1e400").toDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Value("1e-400").toDouble(), 0.0);
    EXPECT_TRUE(Value("YES").toBool());
    EXPECT_TRUE(Value("007").toBool());
    EXPECT_FALSE(Value("no").toBool());
    EXPECT_EQ(Value(19.9).description(), "19.9");
    EXPECT_EQ(Value(50.0).description(), "50");
}

TEST(Json, RoundTripKeepsChineseTextEscapesAndNumberKinds)
{
    auto parsed = base::parseJson(R"({"title":"红包 \"特价\"\n","price":1990,"rate":0.5,"none":null,"list":[1,2.5]})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)["title"].text(), "红包 \"特价\"\n");
    EXPECT_TRUE((*parsed)["price"].isInt());
    EXPECT_TRUE((*parsed)["rate"].isDouble());
    EXPECT_TRUE((*parsed)["none"].isNull());
    EXPECT_TRUE((*parsed)["list"].at(1).isDouble());
    auto written = base::writeJson(*parsed);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, R"({"title":"红包 \"特价\"\n","price":1990,"rate":0.5,"none":null,"list":[1,2.5]})");
}

TEST(Json, InvalidInputGivesNoValueAndUnwritableValuesGiveNoText)
{
    for (char const* text : { "", "{", "{\"a\":}", "[1,]", "nul", "\xff\xfe" })
        EXPECT_FALSE(base::parseJson(text)) << text;
    Value withData = Value::emptyDictionary();
    withData.set("bytes", base::Data { 1, 2 });
    EXPECT_FALSE(base::writeJson(withData));
}
