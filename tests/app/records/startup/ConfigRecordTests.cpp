/*
 * Tests the startup configuration records. They check how VelmoConfigBVO copies and archives its
 * update, tips and marketplace switch parts, and how the switch record is read from JSON. They
 * also check that VelmoInfoPlistVo is filled by key, and how KDGpsAddressVo's copy differs from
 * its archive round trip. fullConfig builds one fully populated config that the first two tests
 * share. archiveText gives a record's archived text, so a test can compare archives before and
 * after archiveRoundTrip.
 */
#include "app/records/startup/KDGpsAddressVo.h"
#include "app/records/startup/VelmoCheckConfigTaoBaoSwitchBVO.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoConfigTipBVO.h"
#include "app/records/startup/VelmoInfoPlistVo.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "platform/base/Json.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/TestFixture.h"

using namespace app;
using testing_support::archiveRoundTrip;
using testing_support::archiveText;

namespace {

class ConfigRecordTest : public testing_support::MirelleTest { };

// Dereferences the parse result without a check, so the text must be valid JSON; every caller
// passes a literal.
base::Value configJson(char const* text)
{
    return *base::parseJson(std::string(text));
}

// Sets every part of the config so the copy and archive tests can see which parts survive. The
// switch record is built through its JSON converter, not field by field.
std::shared_ptr<VelmoConfigBVO> fullConfig()
{
    auto soft = std::make_shared<VelmoSoftVo>();
    soft->url = "http://dl.example.com/app";
    soft->minVersion = "1.0.0";
    soft->version = "1.2.0";
    soft->mustUpdate = true;
    soft->softDescription = "修复问题";

    auto tips = std::make_shared<VelmoConfigTipBVO>();
    tips->velmoCloseLoginUrl = "http://m.example.com/close";
    tips->velmoOutProtocol = configJson(R"({"weixin": true, "alipay": true})");
    tips->velmoOutClose = true;
    tips->isShowPreviewDealButton = true;
    tips->showPreviewDealTime = "10:00";
    tips->weixinScore = "0";
    tips->isShowPhoneRechargeButton = "1";
    tips->showFirstOrderEntry = true;
    tips->firstOrderUrl = "http://m.example.com/first";
    tips->qqScore = "5";
    tips->checkInRules = "每日签到";
    tips->weixinConcernSwitch = true;
    tips->inviteFriendsScoreReward = "100";
    tips->baoguangSwitch = true;
    tips->isUserDefineUrl = true;

    auto config = std::make_shared<VelmoConfigBVO>();
    config->softVo = soft;
    config->configTipBVO = tips;
    config->taoBaoSwitchBVO = VelmoCheckConfigTaoBaoSwitchBVO::convertVelmoCheckConfigTaoBaoSwitchBVO(
        configJson(R"({"cookie_cet": true, "karvo_h5_pj": 2})"));
    return config;
}

// A copy must hold a new update record with the same archived content, while its tips and switch
// records are the very same objects as the original's.
TEST_F(ConfigRecordTest, CopyOwnsItsUpdateRecordAndSharesTheRest)
{
    auto config = fullConfig();
    auto copy = config->copy();
    ASSERT_TRUE(copy->softVo);
    // Pointer inequality proves the update record is a new object; the next line proves its
    // content still matches.
    EXPECT_NE(copy->softVo, config->softVo);
    EXPECT_EQ(archiveText(copy->softVo), archiveText(config->softVo));
    EXPECT_EQ(copy->configTipBVO, config->configTipBVO);
    EXPECT_EQ(copy->taoBaoSwitchBVO, config->taoBaoSwitchBVO);
}

TEST_F(ConfigRecordTest, ArchiveKeepsUpdateAndTipsButNotTheMarketplaceSwitches)
{
    auto config = fullConfig();
    auto text = archiveText(config);
    // The archive must name each of these keys. The key is streamed into the failure message so a
    // miss says which one.
    for (char const* key : { "\"softVoUrl\"", "\"softVersion\"", "\"minVersion\"", "\"mustUpdate\"", "\"isUserDefineUrl\"" })
        EXPECT_NE(text.find(key), std::string::npos) << key;

    auto restored = archiveRoundTrip(config);
    ASSERT_TRUE(restored);
    ASSERT_TRUE(restored->softVo);
    ASSERT_TRUE(restored->configTipBVO);
    // The switch record is not archived, so the restored config has none, even though the other
    // two parts come back.
    EXPECT_FALSE(restored->taoBaoSwitchBVO);
    EXPECT_TRUE(restored->softVo->mustUpdate);
    EXPECT_EQ(restored->softVo->version, "1.2.0");
    EXPECT_TRUE(restored->configTipBVO->isUserDefineUrl);
    EXPECT_EQ(restored->configTipBVO->velmoOutProtocol, config->configTipBVO->velmoOutProtocol);
    // Archiving the restored config gives back the first text exactly, so the round trip neither
    // loses nor adds archived fields.
    EXPECT_EQ(archiveText(restored), text);

    // A tips record with nothing set round-trips to defaults: a false flag, a nil protocol value
    // and an absent score.
    auto empty = archiveRoundTrip(std::make_shared<VelmoConfigTipBVO>());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isUserDefineUrl);
    EXPECT_TRUE(empty->velmoOutProtocol.isNil());
    EXPECT_EQ(empty->weixinScore, std::nullopt);
}

TEST_F(ConfigRecordTest, MarketplaceSwitchesFromJson)
{
    // The switches arrive in mixed JSON types: 1 for the boolean and the string "3" for the
    // number. The test expects them read as true and 3.
    auto full = VelmoCheckConfigTaoBaoSwitchBVO::convertVelmoCheckConfigTaoBaoSwitchBVO(configJson(R"({
        "cookie_cet": 1, "karvo_h5_pj": "3",
        "cookie_blacklist": [{"cookie_name": "_tb_token_", "domain": ".taobao.com"}, {"cookie_name": null}],
        "url_blacklist": ["http://a.example.com/", "http://b.example.com/"]})"));
    EXPECT_TRUE(full->cookieCet);
    EXPECT_EQ(full->karvoH5Pj, 3);
    ASSERT_EQ(full->cookieBlacklist.size(), 2u);
    EXPECT_EQ(full->cookieBlacklist[0]->cookieName, "_tb_token_");
    EXPECT_EQ(full->cookieBlacklist[0]->domainUrl, ".taobao.com");
    // An entry whose name is null still counts as one of the two entries, just with no name.
    EXPECT_EQ(full->cookieBlacklist[1]->cookieName, std::nullopt);
    EXPECT_EQ(full->urlBlacklist.count(), 2u);

    // Nulls, and content that was not JSON at all, leave every switch off.
    for (auto const& input : { configJson(R"({"cookie_cet": null, "karvo_h5_pj": null, "cookie_blacklist": null,
                                   "url_blacklist": null})"),
             base::Value() }) {
        // Both inputs, an object of nulls and a default Value, must give the same all-off record.
        auto off = VelmoCheckConfigTaoBaoSwitchBVO::convertVelmoCheckConfigTaoBaoSwitchBVO(input);
        EXPECT_FALSE(off->cookieCet);
        EXPECT_EQ(off->karvoH5Pj, 0);
        EXPECT_TRUE(off->cookieBlacklist.empty());
        EXPECT_TRUE(off->urlBlacklist.isNil());
    }
}

// setValueForKey reports whether the key names a field of the record. "tenpay" is refused, and the
// accepted keys set their fields.
TEST_F(ConfigRecordTest, InfoListRecordIsFilledByKey)
{
    VelmoInfoPlistVo info;
    EXPECT_TRUE(base::setValueForKey(info, "weixin", "wx0123"));
    EXPECT_TRUE(base::setValueForKey(info, "versionShortName", "1.1.0"));
    EXPECT_FALSE(base::setValueForKey(info, "tenpay", "tenpay1"));
    EXPECT_EQ(info.weixin, "wx0123");
    EXPECT_EQ(info.versionShortName, "1.1.0");
}

TEST_F(ConfigRecordTest, GpsAddressCopyKeepsTheLookupStateWhichTheArchiveDrops)
{
    auto address = std::make_shared<KDGpsAddressVo>();
    address->name = "公司";
    address->description = "北京市海淀区";
    address->cityName = "北京";
    // created is given in seconds through base::Date.
    address->created = base::Date { 1400000000 };
    address->latitude = 39.98;
    address->longitude = 116.31;
    address->gpsLocation = true;
    address->quotations = configJson(R"(["a", "b"])");
    address->address = "北京市中关村大街";
    address->addressState = 2;

    auto copy = address->copy();
    // The copy keeps addressState 2, yet its archived text matches the original's, because
    // addressState is not archived.
    EXPECT_EQ(copy->addressState, 2);
    EXPECT_EQ(archiveText(copy), archiveText(address));

    auto restored = archiveRoundTrip(address);
    ASSERT_TRUE(restored);
    // After a round trip addressState is back to 0, while the archived fields such as description,
    // latitude and gpsLocation return as set.
    EXPECT_EQ(restored->addressState, 0);
    EXPECT_EQ(restored->description, "北京市海淀区");
    EXPECT_EQ(restored->latitude, 39.98);
    EXPECT_TRUE(restored->gpsLocation);
    EXPECT_EQ(archiveText(restored), archiveText(address));
}

} // namespace
