/*
 * Tests VelmoService::getCheckConfig. Its query is built from the app state, not from the caller's
 * values. On a 2xx reply it reads a VelmoSoftVo for the delegate's getCheckConfigFinish and writes
 * the known tips into state->remote(). Tips are written whenever some delegate is set, even one
 * without the finish operation. With no delegate the reply is dropped. Failures go to
 * didNetworkError with serviceMethod 112. heardSoft returns nothing unless exactly one finish was
 * heard, so tests that send more than once clear delegate->heard between requests.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoFunctions.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "tests/app/catalogue/services/VelmoServiceTest.h"

#include <gtest/gtest.h>

using app::VelmoService;
using app::VelmoSoftVo;

namespace {

class CheckConfigTest : public catalogue_testing::VelmoServiceTest {
protected:
    // Sends the check-config request and answers it.
    void checkConfig(int status, std::string const& body)
    {
        // The caller's product value is ignored, so this sends the same query as a call with no
        // values.
        service->getCheckConfig(base::Dictionary { { "product", "ignored" } });
        answer(status, body);
    }

    // Returns null when the delegate heard anything other than a single finish, so a stray error
    // call fails the test's ASSERT.
    std::shared_ptr<VelmoSoftVo> heardSoft() const
    {
        if (delegate->heard.size() != 1 || delegate->heard[0].operation != "getCheckConfigFinish")
            return nullptr;
        return delegate->heard[0].argument.get("soft").objectAs<VelmoSoftVo>();
    }
};

// Covers each known tip key plus one unknown key. The weixin score comes as a JSON number, not
// text.
std::string const fullReply = R"({
    "soft": {"url": "http://dl.test/velmo.ipa", "min_version": "3.0.0", "version": "4.2.0",
             "must-update": "0", "description": "修复了若干问题"},
    "tips": [
        {"key": "velmo.closelogin.url", "content": "http://m.test/close"},
        {"key": "velmo.out.protocol", "content": "taobao,tmall"},
        {"key": "velmo.out.close", "content": "0"},
        {"key": "velmo.deals.comingsoon", "content": "true"},
        {"key": "velmo.deals.begintime", "content": "10"},
        {"key": "velmo.weixin.score", "content": 5},
        {"key": "velmo.rechargelottery.switch", "content": "1"},
        {"key": "velmo.clear.cookie", "content": "true"},
        {"key": "velmo.unknown", "content": "x"}
    ]})";

} // namespace

TEST_F(CheckConfigTest, AsksWithTheAppStateAndEncodesEachValue)
{
    // The partner text is encoded as a single trackid value, so its & and = can't add a parameter.
    state->versions().partner = "渠道&trackid=9";
    service->getCheckConfig(base::Value());
    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_EQ(lastUrl(), "http://main.test/api/checkconfig/v3?product=velmo&platform=iphone"
                         "&trackid=%E6%B8%A0%E9%81%93%26trackid%3D9&cityid=1");
    EXPECT_EQ(transport().last().request.method, "GET");
    ASSERT_EQ(service->requestArray().size(), 1u);
    EXPECT_EQ(service->requestArray()[0]->serviceMethodFlag(), VelmoService::checkConfigFlag);
    // Check-config requests accept a compressed response.
    EXPECT_TRUE(service->requestArray()[0]->allowsCompressedResponse());

    // An absent value goes as "(null)".
    state->place().city = nullptr;
    service->getCheckConfig(base::Value());
    EXPECT_EQ(lastUrl().substr(lastUrl().rfind('&')), "&cityid=%28null%29");
}

TEST_F(CheckConfigTest, ReadsTheSoftwareRecordAndWritesTheTips)
{
    checkConfig(200, fullReply);

    auto soft = heardSoft();
    ASSERT_TRUE(soft);
    EXPECT_EQ(soft->url, "http://dl.test/velmo.ipa");
    EXPECT_EQ(soft->minVersion, "3.0.0");
    EXPECT_EQ(soft->version, "4.2.0");
    EXPECT_FALSE(soft->mustUpdate);
    EXPECT_EQ(soft->softDescription, "修复了若干问题");
    // The same version as the running one offers no update; neither does an older one.
    EXPECT_EQ(app::updateCheckCode(soft), app::updateCodeNone);
    soft->version = "4.1.9";
    EXPECT_EQ(app::updateCheckCode(soft), app::updateCodeNone);
    // The answered request leaves requestArray.
    EXPECT_TRUE(service->requestArray().empty());

    EXPECT_EQ(state->remote().velmoCloseLoginUrl, "http://m.test/close");
    // The protocol text is split on commas into a dictionary of true values, one for each name.
    EXPECT_EQ(state->remote().velmoOutProtocol, base::Value(base::Dictionary { { "taobao", true }, { "tmall", true } }));
    // An out.close content of "0" sets velmoOutClose to true; the next test shows that "1" sets it
    // to false.
    EXPECT_TRUE(state->remote().velmoOutClose);
    EXPECT_TRUE(state->remote().isShowPreviewDealButton);
    EXPECT_EQ(state->remote().showPreviewDealTime, "10");
    // The numeric score 5 is stored as the text "5".
    EXPECT_EQ(state->remote().weixinScore, "5");
    EXPECT_EQ(state->remote().isShowPhoneRechargeButton, "1");
    EXPECT_TRUE(state->remote().isClearTaobaoCookie);
}

TEST_F(CheckConfigTest, MustUpdateTakesTextNumbersAndTruthValues)
{
    struct Case {
        char const* value;
        bool mustUpdate;
    };
    // Text and numbers read 1 as true and 0 as false, and a JSON null reads as false.
    Case const cases[] = { { R"("1")", true }, { "1", true }, { "true", true }, { R"("0")", false }, { "0", false },
        { "false", false }, { "null", false } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.value);
        delegate->heard.clear();
        checkConfig(200, std::string(R"({"soft": {"version": "5.0.0", "must-update": )") + c.value + "}}");
        auto soft = heardSoft();
        ASSERT_TRUE(soft);
        EXPECT_EQ(soft->mustUpdate, c.mustUpdate);
    }
}

TEST_F(CheckConfigTest, TipsWhoseConditionFailsKeepThePreviousValue)
{
    // Values set in advance, so each tip that is rejected can be seen to leave its field as it
    // was.
    state->remote().velmoCloseLoginUrl = "http://m.test/old";
    state->remote().velmoOutProtocol = base::Dictionary { { "jd", true } };
    state->remote().weixinScore = "8";
    state->remote().showPreviewDealTime = "9";
    state->remote().velmoOutClose = true;
    state->remote().isClearTaobaoCookie = true;
    // Empty text, a "0" score and a null begin time are each rejected. The text entry and the tip
    // without a key are skipped.
    checkConfig(200, R"({"tips": [
        {"key": "velmo.closelogin.url", "content": ""},
        {"key": "velmo.out.protocol", "content": ""},
        {"key": "velmo.weixin.score", "content": "0"},
        {"key": "velmo.deals.begintime", "content": null},
        {"key": "velmo.out.close", "content": "1"},
        {"key": "velmo.clear.cookie"},
        {"key": "velmo.deals.comingsoon", "content": "true"},
        {"key": "velmo.deals.comingsoon", "content": "false"},
        "not a tip",
        {"content": "keyless"}
    ]})");

    EXPECT_EQ(state->remote().velmoCloseLoginUrl, "http://m.test/old");
    EXPECT_EQ(state->remote().velmoOutProtocol, base::Value(base::Dictionary { { "jd", true } }));
    EXPECT_EQ(state->remote().weixinScore, "8");
    EXPECT_EQ(state->remote().showPreviewDealTime, "9");
    // The truth-valued tips always write; the later of two equal keys wins.
    EXPECT_FALSE(state->remote().velmoOutClose);
    EXPECT_FALSE(state->remote().isClearTaobaoCookie);
    EXPECT_FALSE(state->remote().isShowPreviewDealButton);
    // No "soft": an empty record.
    auto soft = heardSoft();
    ASSERT_TRUE(soft);
    // A reply without soft still gives a record, with every field empty.
    EXPECT_FALSE(soft->version);
    EXPECT_FALSE(soft->mustUpdate);
}

TEST_F(CheckConfigTest, WhoHearsTheReplyAndWhetherTheTipsAreWritten)
{
    std::string const tip = R"({"tips": [{"key": "velmo.closelogin.url", "content": "http://m.test/new"}]})";

    // A delegate without the finish operation: nothing is heard, the tips still land.
    auto failuresOnly = std::make_shared<catalogue_testing::FailureOnlyDelegate>();
    // This delegate handles only failures, so a successful reply is heard by no one, yet its tips
    // are still written.
    service->setDelegate(failuresOnly);
    checkConfig(200, tip);
    EXPECT_EQ(failuresOnly->errors, 0);
    EXPECT_EQ(state->remote().velmoCloseLoginUrl, "http://m.test/new");

    // No delegate at all: the reply is dropped unread.
    state->remote().velmoCloseLoginUrl = "http://m.test/kept";
    // With no delegate the reply is not read at all, so the tip is not written.
    service->setDelegate({});
    checkConfig(200, tip);
    EXPECT_EQ(state->remote().velmoCloseLoginUrl, "http://m.test/kept");

    // A status outside 2xx: didNetworkError with the flag, and no tip.
    service->setDelegate(delegate);
    // A 503 goes to didNetworkError with flag 112, writes no tip, and still removes the request.
    checkConfig(503, tip);
    ASSERT_EQ(delegate->heard.size(), 1u);
    EXPECT_EQ(delegate->heard[0].operation, "didNetworkError");
    EXPECT_EQ(delegate->heard[0].argument.get("serviceMethod"), base::Value(112));
    EXPECT_EQ(state->remote().velmoCloseLoginUrl, "http://m.test/kept");
    EXPECT_TRUE(service->requestArray().empty());
}

TEST_F(CheckConfigTest, BodiesThatAreNotARecord)
{
    // Not JSON: an empty record.
    checkConfig(200, "<html>维护中</html>");
    auto soft = heardSoft();
    ASSERT_TRUE(soft);
    EXPECT_FALSE(soft->url);

    // JSON of the wrong shape: the failure path, with an error value.
    delegate->heard.clear();
    // Valid JSON that is not an object takes the failure path. The error code is then the HTTP
    // status, 200.
    checkConfig(200, R"([{"key": "velmo.closelogin.url"}])");
    ASSERT_EQ(delegate->heard.size(), 1u);
    EXPECT_EQ(delegate->heard[0].operation, "didNetworkError");
    auto error = delegate->heard[0].argument.get("error").objectAs<kd::KDErrorDescription>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, 200);
    EXPECT_EQ(delegate->heard[0].argument.get("serviceMethod"), base::Value(112));
}
