/*
 * Tests key-based property access on registered classes. PtCity, PtUser and PtMember declare
 * property tables, and the tests set and read values by name, convert them to each field's kind,
 * map external dictionary keys and create objects by class name. PtMember adds a read-only
 * computed key and redeclares an inherited one. SetUp registers the classes before each test so
 * that inherited lookups resolve.
 */
#include "platform/base/ClassRegistry.h"
#include "platform/base/PropertyTable.h"

#include <gtest/gtest.h>

using base::Value;

namespace {

struct PtCity : base::Object {
    BASE_CLASS(PtCity)
public:
    std::string cityId;
};
// Only the fields listed here can be reached by key; base::Object is named as the parent in the
// chain.
BASE_PROPERTIES(PtCity, base::Object, cityId);

enum class PtGrade { None,
    Silver,
    Gold };

struct PtUser : base::Object {
    BASE_CLASS(PtUser)
public:
    Value userId;
    std::string nickName;
    std::optional<std::string> inviteCode;
    int score = 0;
    bool isVip = false;
    double rate = 0;
    PtGrade grade = PtGrade::None;
    std::optional<base::Date> signDate;
    std::shared_ptr<PtCity> city;
    std::vector<std::shared_ptr<PtCity>> visited;
    std::vector<std::string> tags;
};
BASE_PROPERTIES(PtUser, base::Object, userId, nickName, inviteCode, score, isVip, rate, grade, signDate, city, visited,
    tags);

struct PtMember : PtUser {
    BASE_CLASS(PtMember)
public:
    std::string level;
    // Backs PtMember's own score key in place of the inherited field.
    int redeclared = 0;
};
// External names, a read-only computed property, and a redeclared inherited one.
base::PropertyList<PtMember, PtUser> basePropertiesOf(PtMember const*)
{
    // The nullptr setter makes displayName read-only. The score entry hides PtUser's score, so a
    // write of 3 sets redeclared to 30 while the inherited field stays 0.
    return {
        { "level", &PtMember::level },
        { "displayName", [](PtMember const& m) { return Value(m.nickName + "@" + m.level); }, nullptr },
        { "score", [](PtMember const& m) { return Value(m.redeclared); },
            [](PtMember& m, Value const& v) { m.redeclared = v.toInt() * 10; } },
    };
}

class PropertyTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test registers the three classes, parents before children, so that name lookups and
        // inherited keys resolve.
        base::registerClass<PtCity, base::Object>();
        base::registerClass<PtUser, base::Object>();
        base::registerClass<PtMember, PtUser>();
    }
};

TEST_F(PropertyTableTest, SetValueForKeyConvertsByTheFieldsKind)
{
    auto city = std::make_shared<PtCity>();
    struct Case {
        char const* key;
        Value value;
        char const* expected; // describeProperties of the field afterwards
    };
    // Conversions follow each field's kind. Text to int reads the leading number after white
    // space, a double truncates and null gives 0. Any nonzero number or "YES" is true. A Value
    // field keeps null, but a string field turns it into empty text. Text that cannot become a
    // date or object pointer leaves that field null.
    Case const cases[] = {
        { "userId", 1001, "1001" },
        { "userId", "u1", "u1" },
        { "userId", Value::null(), "(null)" },
        { "nickName", "小明", "小明" },
        { "nickName", 19.9, "19.9" },
        { "nickName", Value::null(), "" },
        { "inviteCode", "", "" },
        { "inviteCode", Value::null(), "(null)" },
        { "score", " 42 points", "42" },
        { "score", 7.9, "7" },
        { "score", Value::null(), "0" },
        { "isVip", "YES", "1" },
        { "isVip", "no", "0" },
        { "isVip", 2, "1" },
        { "rate", "0.5", "0.5" },
        { "grade", 2, "2" },
        { "signDate", base::Date { 12.5 }, "12.5" },
        { "signDate", "yesterday", "(null)" },
        { "city", city, "<PtCity>" },
        { "city", "not a city", "(null)" },
    };
    for (auto const& c : cases) {
        // A fresh user for each case keeps one case's value from showing in the next.
        PtUser user;
        // The key is accepted even when the value converts to null, so the call still returns
        // true.
        EXPECT_TRUE(base::setValueForKey(user, c.key, c.value)) << c.key;
        EXPECT_EQ(base::valueForKey(user, c.key).description(), c.expected) << c.key << " = " << c.value.description();
    }
}

TEST_F(PropertyTableTest, OnlyDeclaredKeysWithSettersAreSet)
{
    auto member = std::make_shared<PtMember>();
    member->nickName = "a";
    member->level = "gold";
    EXPECT_FALSE(base::setValueForKey(*member, "unknown", 1));
    EXPECT_FALSE(base::setValueForKey(*member, "displayName", "x"));
    EXPECT_EQ(base::valueForKey(*member, "displayName"), Value("a@gold"));
    // A null object pointer and a class without the key both make the set return false.
    EXPECT_FALSE(base::setValueForKey(std::shared_ptr<base::Object>(), "level", "x"));
    EXPECT_FALSE(base::setValueForKey(*std::make_shared<base::Object>(), "level", "x"));

    // Inherited keys work on the subclass; a redeclaration wins.
    EXPECT_TRUE(base::setValueForKey(*member, "nickName", "b"));
    EXPECT_TRUE(base::setValueForKey(*member, "score", 3));
    EXPECT_EQ(member->nickName, "b");
    EXPECT_EQ(member->score, 0);
    EXPECT_EQ(member->redeclared, 30);

    std::vector<std::string> own;
    // ownProperties lists only the entries of PtMember's own table, in declaration order, and
    // marks each one as declared by PtMember, even score, which PtUser also has.
    for (auto const& property : base::ownProperties("PtMember"))
        own.push_back(property.name + ":" + property.declaringClass);
    EXPECT_EQ(own, (std::vector<std::string> { "level:PtMember", "displayName:PtMember", "score:PtMember" }));
    EXPECT_TRUE(base::ownProperties("Object").empty());
}

TEST_F(PropertyTableTest, FillsARecordFromADictionaryWithExternalNames)
{
    auto first = std::make_shared<PtCity>();
    first->cityId = "21";
    Value reply = base::Dictionary {
        { "uid", 88 },
        { "nickName", "小红" },
        { "tags", base::Array { "new", 5 } },
        { "visited", base::Array { first, "not a city", Value::null() } },
        { "extra", "ignored" },
    };
    PtUser user;
    // uid is mapped to userId. The count of 4 covers userId, nickName, tags and visited; extra
    // matches no property and is skipped.
    EXPECT_EQ(base::setValuesForKeys(user, reply, { { "uid", "userId" } }), 4u);
    EXPECT_EQ(user.userId, Value(88));
    // The number 5 converts to the text "5". In visited, the text and null entries are dropped,
    // leaving only the one city.
    EXPECT_EQ(user.tags, (std::vector<std::string> { "new", "5" }));
    ASSERT_EQ(user.visited.size(), 1u);
    EXPECT_EQ(user.visited[0], first);

    // The text form lists every property in declaration order, absent ones left out.
    EXPECT_EQ(base::describeProperties(*first), "PtCity {\n    cityId = 21;\n}");
    // inviteCode, signDate and city were never set, so their empty optionals and null pointer keep
    // them out of the dictionary.
    EXPECT_EQ(base::propertyValues(user).dictionary().keys(),
        (std::vector<std::string> { "userId", "nickName", "score", "isVip", "rate", "grade", "visited", "tags" }));
}

TEST_F(PropertyTableTest, RegisteringDeclaresTheTableAndMakesTheClassByName)
{
    auto made = base::ClassRegistry::shared().create("PtMember");
    ASSERT_TRUE(std::dynamic_pointer_cast<PtMember>(made));
    EXPECT_TRUE(base::ClassRegistry::shared().isSubclass("PtMember", "PtUser"));
    // cityId belongs to PtCity, which is not in PtMember's chain, so setting it on a created
    // PtMember fails.
    EXPECT_FALSE(base::setValueForKey(made, "cityId", "x"));
    EXPECT_TRUE(base::setValueForKey(made, "level", "silver"));
}

} // namespace
