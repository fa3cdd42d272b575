/*
 * Checks how the wireless service turns a configuration reply into a VelmoConfigBVO, along two
 * paths. Some tests go through getConfigs: the fixture's answer feeds the reply, and the
 * completion leaves the record under outcome.result["item"]. Others call the static
 * wrapperConfigBVO directly, often through configOfTips, to probe one tip at a time. Several
 * checks depend on what the shared state already holds, such as the stored configuration and the
 * stored URL filter. Those tests set that state first and then check what is kept, reset or
 * replaced. The fixture's clock decides when a stored configuration stops answering.
 */
#include "app/catalogue/services/VelmoWirelessService.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "tests/app/catalogue/services/WirelessServiceTest.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

// The wireless service's configuration: the configuration reply read into its record (the update
// offer, the tips and the marketplace switches), malformed parts that keep what the app has, the
// URL filter, and a stored configuration used for a minute.
namespace {

using app::VelmoConfigBVO;
using app::VelmoWirelessService;
using catalogue_testing::WirelessServiceTest;

// The full path: getConfigs queues a request, answer delivers the fixture with status 200, and the
// completion stores the parsed reply in outcome.
TEST_F(WirelessServiceTest, ConfigurationOfAFullReply)
{
    Outcome outcome;
    service->getConfigs(base::Value(), completion(outcome), failure(outcome));
    answer(200, fixtureText("wireless_checkconfig.json"));
    auto config = outcome.result["item"].objectAs<VelmoConfigBVO>();
    // ASSERT rather than EXPECT, since every check below dereferences the record.
    ASSERT_TRUE(config);

    auto const& soft = *config->softVo;
    EXPECT_EQ(soft.url, "http://static.test/download/mirelle.html");
    EXPECT_EQ(soft.minVersion, "1.0.0");
    EXPECT_EQ(soft.version, "1.2.0");
    EXPECT_TRUE(soft.mustUpdate);
    EXPECT_EQ(soft.softDescription, "1. 摇红包更流畅");

    auto const& tip = *config->configTipBVO;
    EXPECT_EQ(tip.velmoCloseLoginUrl, "http://m.test/close");
    // Two commas in a row make the empty text one of the protocols too.
    EXPECT_EQ(tip.velmoOutProtocol,
        base::Value(base::Dictionary { { "taobao", true }, { "tmall", true }, { "", true }, { "weixin", true } }));
    EXPECT_TRUE(tip.velmoOutClose);
    EXPECT_TRUE(tip.isShowPreviewDealButton);
    EXPECT_EQ(tip.showPreviewDealTime, "10");
    EXPECT_EQ(tip.weixinScore, "0");
    // This tip stays text while its neighbours are bools, so it is compared with "1", not true.
    EXPECT_EQ(tip.isShowPhoneRechargeButton, "1");
    EXPECT_TRUE(tip.showFirstOrderEntry);
    EXPECT_EQ(tip.firstOrderUrl, "http://m.test/first");
    EXPECT_EQ(tip.qqScore, "5");
    EXPECT_FALSE(tip.weixinConcernSwitch);
    EXPECT_TRUE(tip.baoguangSwitch);
    EXPECT_EQ(tip.checkInRules, "每天签到送5积分");
    EXPECT_EQ(tip.inviteFriendsScoreReward, "50");
    EXPECT_TRUE(tip.isUserDefineUrl);

    // Unlike softVo and configTipBVO, the switches may be absent, so they are asserted before use.
    ASSERT_TRUE(config->taoBaoSwitchBVO);
    EXPECT_TRUE(config->taoBaoSwitchBVO->cookieCet);
    EXPECT_EQ(config->taoBaoSwitchBVO->karvoH5Pj, 2);
    // The size is asserted first so that index 0 below is in range.
    ASSERT_EQ(config->taoBaoSwitchBVO->cookieBlacklist.size(), 1u);
    EXPECT_EQ(config->taoBaoSwitchBVO->cookieBlacklist[0]->domainUrl, ".taobao.com");
    EXPECT_EQ(config->taoBaoSwitchBVO->urlBlacklist, json(R"(["http://login.taobao.com"])"));
}

// Each case feeds only a tips list and checks one field of the tip record. SCOPED_TRACE prints the
// tips text, so a failure names its case.
TEST_F(WirelessServiceTest, ConfigurationTipRules)
{
    using Tip = app::VelmoConfigTipBVO;
    struct Case {
        char const* tips;
        std::function<void(Tip const&)> check;
    };
    // The close switch stays off for content "1" and for empty content, and an empty protocol text
    // leaves the protocol nil. For the statistics switch, a later tip without content keeps the
    // earlier true, while a later "yes" turns it off. The preview button stays off for the text
    // "TRUE".
    Case const cases[] = {
        { R"([{"key": "velmo.out.close", "content": "1"}])", [](Tip const& t) { EXPECT_FALSE(t.velmoOutClose); } },
        { R"([{"key": "velmo.out.close", "content": ""}])", [](Tip const& t) { EXPECT_FALSE(t.velmoOutClose); } },
        { R"([{"key": "velmo.out.protocol", "content": ""}])",
            [](Tip const& t) { EXPECT_TRUE(t.velmoOutProtocol.isNil()); } },
        { R"([{"key": "velmo.image.statistics", "content": ""}])",
            [](Tip const& t) { EXPECT_FALSE(t.baoguangSwitch); } },
        { R"([{"key": "velmo.image.statistics", "content": "true"}, {"key": "velmo.image.statistics"}])",
            [](Tip const& t) { EXPECT_TRUE(t.baoguangSwitch); } },
        { R"([{"key": "velmo.image.statistics", "content": "true"}, {"key": "velmo.image.statistics", "content": "yes"}])",
            [](Tip const& t) { EXPECT_FALSE(t.baoguangSwitch); } },
        // A later empty content leaves a text, except the first-order link, which it clears.
        { R"([{"key": "velmo.qq.score", "content": "8"}, {"key": "velmo.qq.score", "content": ""}])",
            [](Tip const& t) { EXPECT_EQ(t.qqScore, "8"); } },
        { R"([{"key": "velmo.firstorder.rebate.url", "content": "http://a"}, {"key": "velmo.firstorder.rebate.url", "content": ""}])",
            [](Tip const& t) { EXPECT_EQ(t.firstOrderUrl, std::nullopt); } },
        { R"([{"key": "velmo.deals.comingsoon", "content": "TRUE"}])",
            [](Tip const& t) { EXPECT_FALSE(t.isShowPreviewDealButton); } },
        // Shapes the reader skips: a tip that is no object, a key that is no text, a content
        // that is a list.
        { R"(["velmo.signin.tips", {"key": 5, "content": "x"}, {"key": "velmo.signin.tips", "content": ["a"]}])",
            [](Tip const& t) { EXPECT_EQ(t.checkInRules, std::nullopt); } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.tips);
        // configOfTips wraps the list as the tips member of an otherwise empty reply, so no other
        // part of the configuration can affect the check.
        auto config = configOfTips(c.tips);
        // A tip record is expected even when every tip is skipped, so it is asserted before the
        // check dereferences it.
        ASSERT_TRUE(config->configTipBVO);
        c.check(*config->configTipBVO);
    }
}

// Each reply lacks the soft and tips parts, gives them the wrong type, or is no object at all.
// Each must still give softVo and configTipBVO with defaults, and no switches.
TEST_F(WirelessServiceTest, ConfigurationWithMissingOrMistypedParts)
{
    // A soft part given as text and tips given as one object instead of a list both count as
    // missing.
    for (char const* reply : { "{}", R"({"soft": "1.2.0", "tips": {"key": "velmo.out.close"}})",
             R"({"soft": null, "tips": null})", "[]" }) {
        SCOPED_TRACE(reply);
        auto config = VelmoWirelessService::wrapperConfigBVO(json(reply));
        ASSERT_TRUE(config->softVo);
        EXPECT_EQ(config->softVo->url, std::nullopt);
        EXPECT_FALSE(config->softVo->mustUpdate);
        ASSERT_TRUE(config->configTipBVO);
        EXPECT_FALSE(config->configTipBVO->velmoOutClose);
        EXPECT_TRUE(config->configTipBVO->velmoOutProtocol.isNil());
        EXPECT_FALSE(config->taoBaoSwitchBVO);
    }

    // must-update is true for the number 1 and the text "1"; the text "0", null and an absent key
    // give false.
    struct Flag {
        char const* soft;
        bool mustUpdate;
    };
    for (auto const& c : { Flag { R"({"must-update": 1})", true }, Flag { R"({"must-update": "1"})", true },
             Flag { R"({"must-update": "0"})", false }, Flag { R"({"must-update": null})", false },
             Flag { R"({"version": 3, "url": null})", false } }) {
        SCOPED_TRACE(c.soft);
        // Builds a reply such as {"soft": {"must-update": "1"}} from the case's object.
        auto config = VelmoWirelessService::wrapperConfigBVO(json(std::string(R"({"soft": )") + c.soft + "}"));
        EXPECT_EQ(config->softVo->mustUpdate, c.mustUpdate);
        // A null or absent url reads as no value, not as an empty text.
        EXPECT_EQ(config->softVo->url, std::nullopt);
    }
    // A numeric version becomes its text, so 3 reads as "3".
    EXPECT_EQ(VelmoWirelessService::wrapperConfigBVO(json(R"({"soft": {"version": 3}})"))->softVo->version, "3");
}

// The shared state holds a configuration with one protocol and full switches. Each case then feeds
// a protocol given as a list together with malformed switches, and checks what survives from that
// stored record.
TEST_F(WirelessServiceTest, MalformedSecurityTipsKeepTheCurrentConfiguration)
{
    auto current = configOfTips(R"([{"key": "velmo.out.protocol", "content": "taobao"},
        {"key": "velmo.shangcheng.checkconfig", "content": "{\"cookie_cet\": 1, \"karvo_h5_pj\": 2, \"url_blacklist\": [\"http://login.taobao.com\"], )"
                                R"(\"cookie_blacklist\": [{\"cookie_name\": \"*\", \"domain\": \".taobao.com\"}]}"}])");
    ASSERT_TRUE(current->taoBaoSwitchBVO);
    auto const protocols = current->configTipBVO->velmoOutProtocol;
    // The reader consults remote().configBVO for what to keep, so the stored record must be in
    // place before the cases run.
    app::VelmoDataModelSingleton::sharedInstance()->remote().configBVO = current;

    // Switches that are JSON of another shape keep the whole record; switches that are no JSON
    // turn every switch off, and keep the URL and cookie blacklists.
    struct Case {
        char const* content;
        bool json;
    };
    // Each content is the raw JSON of the switch tip's content. It is either a text that is no
    // JSON, null, or a text that parses to a list or to objects with mistyped members.
    for (auto const& c : { Case { R"("no json")", false }, Case { "null", false }, Case { R"("[1, 2]")", true },
             Case { R"("{\"url_blacklist\": \"http://x\"}")", true }, Case { R"("{\"cookie_blacklist\": [\"_tb_token_\"]}")", true },
             Case { R"("{\"cookie_cet\": {}}")", true } }) {
        SCOPED_TRACE(c.content);
        // A new capture per case, so each contains check sees only that case's log lines.
        LogCapture log;
        auto config = configOfTips(std::string(R"([{"key": "velmo.out.protocol", "content": ["weixin"]},
            {"key": "velmo.shangcheng.checkconfig", "content": )")
            + c.content + "}]");
        // The protocol tip is a list, not text, so the stored protocols are expected unchanged.
        EXPECT_EQ(config->configTipBVO->velmoOutProtocol, protocols);
        EXPECT_TRUE(log.contains("outside-protocol list is kept"));
        auto const& switches = config->taoBaoSwitchBVO;
        ASSERT_TRUE(switches);
        if (c.json) {
            // This compares pointers: the stored switches object itself is reused, not a copy.
            EXPECT_EQ(switches, current->taoBaoSwitchBVO);
            EXPECT_TRUE(log.contains("marketplace switches are kept"));
            continue;
        }
        // Here a new object is expected, with its on/off values reset and both blacklists carried
        // over from the stored record.
        EXPECT_NE(switches, current->taoBaoSwitchBVO);
        EXPECT_FALSE(switches->cookieCet);
        EXPECT_EQ(switches->karvoH5Pj, 0);
        EXPECT_EQ(switches->urlBlacklist, current->taoBaoSwitchBVO->urlBlacklist);
        EXPECT_EQ(switches->cookieBlacklist, current->taoBaoSwitchBVO->cookieBlacklist);
        EXPECT_TRUE(log.contains("marketplace switches are off"));
    }

    // Without a configuration yet, switches that are no JSON are all off with empty lists.
    app::VelmoDataModelSingleton::sharedInstance()->remote().configBVO = nullptr;
    auto off = configOfTips(R"([{"key": "velmo.shangcheng.checkconfig", "content": "x"}])")->taoBaoSwitchBVO;
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->cookieCet);
    EXPECT_EQ(off->karvoH5Pj, 0);
    EXPECT_TRUE(off->cookieBlacklist.empty());
    EXPECT_EQ(off->urlBlacklist.count(), 0u);
    // A well-formed reply replaces them.
    auto fresh = configOfTips(R"([{"key": "velmo.shangcheng.checkconfig", "content": "{\"karvo_h5_pj\": \"1\"}"}])");
    ASSERT_TRUE(fresh->taoBaoSwitchBVO);
    EXPECT_EQ(fresh->taoBaoSwitchBVO->karvoH5Pj, 1);
}

// Covers the fetch path and the static keepURLFilterStrategy. The reply reaches the caller
// untouched. Each malformed shape is refused with a log line and leaves the stored filter as it
// was. An accepted shape replaces the stored filter.
TEST_F(WirelessServiceTest, AMalformedUrlFilterLeavesTheStoredFilterAsItWas)
{
    auto state = app::VelmoDataModelSingleton::sharedInstance();
    auto const stored = json(R"({"sites": [{"appScheme": ["tmall://"]}]})");
    // A stored filter is seeded so the test can see it survive each refusal.
    state->remote().urlFilterDict = stored;

    Outcome outcome;
    service->getTaoBaoURLFilterStrategy(base::Value(), completion(outcome), failure(outcome));
    answer(200, fixtureText("wireless_url_filter.json"));
    // The reply reaches the caller unchanged.
    EXPECT_EQ(outcome.result, fixtureJson("wireless_url_filter.json"));

    // Each entry breaks one rule. Either the top level is no object, sites is no list, a site is
    // no object, or a site member has the wrong type. The last entry shows that one bad site
    // refuses the whole reply even beside a good one.
    char const* const malformed[] = {
        "{}",
        "[]",
        R"({"sites": {"appScheme": []}})",
        R"({"sites": ["taobao://"]})",
        R"({"sites": [{"appScheme": "taobao://"}]})",
        R"({"sites": [{"appScheme": [1]}]})",
        R"({"sites": [{"enableLocalAppControl": {"on": 1}}]})",
        R"({"sites": [{"downloadAppControl": "two"}]})",
        R"({"sites": [{"scheParams": ["ttid"]}]})",
        R"({"sites": [{"selfDownloadUrl": 5}]})",
        R"({"sites": [{"appScheme": ["taobao://"]}, {"scripts": ["a();"]}]})",
    };
    for (auto const* reply : malformed) {
        SCOPED_TRACE(reply);
        LogCapture log;
        // false means refused, and the stored value must still compare equal to the seed.
        EXPECT_FALSE(VelmoWirelessService::keepURLFilterStrategy(json(reply)));
        EXPECT_EQ(state->remote().urlFilterDict, stored);
        EXPECT_TRUE(log.contains("URL filter"));
    }

    // The fetched fixture passes and becomes the stored filter.
    EXPECT_TRUE(VelmoWirelessService::keepURLFilterStrategy(outcome.result));
    EXPECT_EQ(state->remote().urlFilterDict, outcome.result);
    // The filter the app ships passes too.
    auto shipped = base::FileManager::readText(std::string(testing_support::sourceDir()) + "/resources/urlFilter.json");
    ASSERT_TRUE(shipped);
    EXPECT_TRUE(VelmoWirelessService::isURLFilterStrategy(json(*shipped)));
}

// After a fetch, a second getConfigs 59 seconds later completes from the stored result without a
// new request. At 59 + 1 = 60 seconds a new request goes out again.
TEST_F(WirelessServiceTest, AStoredConfigurationIsUsedForAMinute)
{
    Outcome first;
    service->getConfigs(base::Value(), completion(first), failure(first));
    answer(200, fixtureText("wireless_checkconfig.json"));
    ASSERT_EQ(first.completions, 1);

    // clock() is the fixture's controllable clock, so 59 seconds stays just under the minute.
    clock().advance(59);
    Outcome fresh;
    service->getConfigs(base::Value(), completion(fresh), failure(fresh));
    // The main run loop is drained so any completion queued on it has run before the counts are
    // read.
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(transport().requests().size(), 1u);
    ASSERT_EQ(fresh.completions, 1);
    EXPECT_EQ(fresh.result["item"].objectAs<VelmoConfigBVO>()->softVo->version, "1.2.0");

    clock().advance(1);
    // Empty callbacks are enough here, since only the request count is checked.
    service->getConfigs(base::Value(), {}, {});
    EXPECT_EQ(transport().requests().size(), 2u);
}

} // namespace
