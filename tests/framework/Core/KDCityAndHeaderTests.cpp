/*
 * Tests copying, archiving and description of the log header and city records. fullHeader fills
 * every header field. The tests compare copies and archive round trips through archiveText, so two
 * records with equal archive text agree in every archived field. unarchiveFields decodes a record
 * from hand-written fields, which is how the older-archive case is set up.
 */
#include "framework/Core/KDCityVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "platform/base/DeviceProfile.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/TestFixture.h"

using kd::KDCityVo;
using kd::KDLogAnalysisBaseHeader;
using testing_support::archiveRoundTrip;
using testing_support::archiveText;
using testing_support::unarchiveFields;

namespace {

class CityAndHeaderTest : public testing_support::MirelleTest { };

std::shared_ptr<KDLogAnalysisBaseHeader> fullHeader()
{
    auto header = std::make_shared<KDLogAnalysisBaseHeader>();
    header->phoneModel = "iPhone5,2";
    header->systemName = "iPhone";
    header->resolution = "320*568";
    header->carrier = std::make_shared<base::Carrier>("460", "01", "中国联通");
    header->appName = "fendra";
    header->deviceId = "3c:07:54:12:ab:cd";
    header->partner = "appstore";
    header->telNum = "13800000000";
    header->phoneVersion = "8.0";
    header->appVersion = "1.1.0";
    header->networkStatus = 1;
    header->macAddress = "3c:07:54:12:ab:cd";
    header->platform = "iPhone";
    return header;
}

TEST_F(CityAndHeaderTest, HeaderCopyKeepsTheCarrierWhileTheArchiveLeavesItOut)
{
    auto header = fullHeader();

    auto copy = header->copy();
    // EXPECT_EQ on shared_ptr compares pointers, so the copy holds the same carrier object, not a
    // copy of it.
    EXPECT_EQ(copy->carrier, header->carrier);
    EXPECT_EQ(archiveText(copy), archiveText(header));

    auto decoded = archiveRoundTrip(header);
    ASSERT_TRUE(decoded);
    // The decoded header has no carrier, yet its archive text matches the original's, so the
    // carrier is not archived.
    EXPECT_FALSE(decoded->carrier);
    EXPECT_EQ(archiveText(decoded), archiveText(header));
    EXPECT_EQ(decoded->networkStatus, 1);
    EXPECT_EQ(decoded->telNum, "13800000000");
}

TEST_F(CityAndHeaderTest, HeaderFromAnOlderArchiveReadsMissingFieldsAsEmpty)
{
    // Fields absent from the archive read as nullopt, and networkStatus reads as 0.
    auto header = unarchiveFields<KDLogAnalysisBaseHeader>("KDLogAnalysisBaseHeader",
        R"({"phoneModel": "iPhone4,1", "appVersion": "1.0.0"})");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->phoneModel, "iPhone4,1");
    EXPECT_EQ(header->appVersion, "1.0.0");
    EXPECT_EQ(header->platform, std::nullopt);
    EXPECT_EQ(header->macAddress, std::nullopt);
    EXPECT_EQ(header->networkStatus, 0);
}

TEST_F(CityAndHeaderTest, CityCopyAndArchiveKeepTheListFieldsOnly)
{
    auto city = std::make_shared<KDCityVo>();
    city->cityId = "21";
    city->name = "上海";
    city->pinyin = "shanghai";
    city->shopNextUpdateTime = "2014-05-01 10:00:00";
    city->latitude = 31.230416;
    city->longitude = 121.473701;
    city->flag = 1;
    city->cityOrder = 7;

    // The copy takes id, name, pinyin, coordinates and flag, but not shopNextUpdateTime or
    // cityOrder.
    auto copy = city->copy();
    EXPECT_EQ(copy->cityId, "21");
    EXPECT_EQ(copy->name, "上海");
    EXPECT_EQ(copy->pinyin, "shanghai");
    EXPECT_EQ(copy->latitude, 31.230416);
    EXPECT_EQ(copy->longitude, 121.473701);
    EXPECT_EQ(copy->flag, 1);
    EXPECT_EQ(copy->shopNextUpdateTime, std::nullopt);
    EXPECT_EQ(copy->cityOrder, 0);

    // The archive keeps shopNextUpdateTime but not cityOrder, which decodes as 0.
    auto decoded = archiveRoundTrip(city);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->shopNextUpdateTime, "2014-05-01 10:00:00");
    EXPECT_EQ(decoded->latitude, 31.230416);
    EXPECT_EQ(decoded->longitude, 121.473701);
    EXPECT_EQ(decoded->cityOrder, 0);
    EXPECT_EQ(archiveText(decoded), archiveText(city));
}

TEST_F(CityAndHeaderTest, CityDescriptionNamesItsIdAndName)
{
    KDCityVo city;
    // Unset fields print as "(null)".
    EXPECT_EQ(city.description(), "<KDCityVo: self.cityId=(null), self.name=(null)>");
    city.cityId = "1";
    city.name = "北京";
    EXPECT_EQ(city.description(), "<KDCityVo: self.cityId=1, self.name=北京>");
}

} // namespace
