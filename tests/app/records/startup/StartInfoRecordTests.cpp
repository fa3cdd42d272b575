/*
 * Tests that VelmoStartInfoVo reads its archive under the stored keys ("_startInfoId" and the
 * "self."-prefixed names), survives an archive round trip, and that copy carries every property.
 * unarchiveFields builds a record of the named class from JSON of archived fields.
 */
#include "app/records/startup/VelmoStartInfoVo.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/TestFixture.h"

using testing_support::archiveRoundTrip;
using testing_support::unarchiveFields;

namespace {

class StartInfoRecordTest : public testing_support::MirelleTest { };

} // namespace

TEST_F(StartInfoRecordTest, ArchiveUsesTheStoredListsKeys)
{
    auto info = unarchiveFields<app::VelmoStartInfoVo>("VelmoStartInfoVo",
        R"({"_startInfoId": 3, "self.type": 1, "self.title": "新年快乐", "self.bigImageUrl": "http://img.test/l.jpg",
            "self.show_model": true, "self.bannerId": 7, "self.expireTime": "2024-01-02 00:00:00"})");
    ASSERT_TRUE(info);
    // The id, type and bannerId come back as base::Value numbers.
    EXPECT_EQ(info->startInfoId, base::Value(3));
    EXPECT_EQ(info->type, base::Value(1));
    EXPECT_EQ(info->title, "新年快乐");
    EXPECT_EQ(info->bigImageUrl, "http://img.test/l.jpg");
    EXPECT_TRUE(info->show_model);
    EXPECT_EQ(info->bannerId, base::Value(7));
    EXPECT_EQ(info->expireTime, "2024-01-02 00:00:00");

    // detail is set after unarchiving to show that a value changed in memory also survives the
    // round trip.
    info->detail = "详情";
    auto copy = archiveRoundTrip(info);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->detail, "详情");
    EXPECT_EQ(copy->title, "新年快乐");
    EXPECT_EQ(copy->bannerId, base::Value(7));
}

TEST_F(StartInfoRecordTest, ACopyCarriesEveryField)
{
    auto info = unarchiveFields<app::VelmoStartInfoVo>("VelmoStartInfoVo",
        R"({"_startInfoId": 3, "self.type": 1, "self.title": "新年快乐", "self.dealUrl": "d", "self.wapUrl": "w",
            "self.value": "v", "self.bigImageUrl": "l", "self.normalImageUrl": "m", "self.smallImageUrl": "s",
            "self.updateTime": "u", "self.detail": "详情", "self.show_model": true, "self.bannerId": 7,
            "self.beginTime": "b", "self.expireTime": "e"})");
    ASSERT_TRUE(info);
    auto copy = info->copy();
    // The copy must be a different object before its fields are compared.
    ASSERT_NE(copy, info);
    auto table = base::PropertyTable::forClass("VelmoStartInfoVo");
    ASSERT_TRUE(table);
    // Fifteen own properties match the fifteen keys archived above, so the loop compares every
    // field. The property name is streamed into any failure.
    EXPECT_EQ(table->own().size(), 15u);
    for (auto const& property : table->own())
        EXPECT_EQ(property.get(*copy), property.get(*info)) << property.name;
}
