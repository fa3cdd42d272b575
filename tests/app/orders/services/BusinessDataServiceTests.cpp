/*
 * Checks VelmoBusinessDataService's requests and replies through the points fixture's fake
 * transport. Each operation must send its method, full URL and form with cookies on. Parameters
 * are renamed, dropped, fixed or added per operation. Open-group reminds carry a device_id only
 * when a push token is set on the data-model singleton. Replies pass through: JSON completes with
 * its parsed value, a body that is not JSON completes with an empty dictionary, and an error
 * status fails with that status.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/orders/services/VelmoBusinessDataService.h"
#include "tests/app/orders/services/PointsTest.h"

using app::VelmoBusinessDataService;

namespace {

using Operation = void (VelmoBusinessDataService::*)(base::Dictionary const&, VelmoBusinessDataService::Completion,
    VelmoBusinessDataService::Failure);

class BusinessDataServiceTest : public orders_testing::PointsTest {
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        // A fresh service per test; TearDown drops it before the fixture tears down.
        service = VelmoBusinessDataService::create();
    }
    void TearDown() override
    {
        service.reset();
        PointsTest::TearDown();
    }

    std::shared_ptr<VelmoBusinessDataService> service;
};

TEST_F(BusinessDataServiceTest, EachOperationAsksItsUrlWithItsForm)
{
    // Setting the push token is what makes both remind forms carry device_id.
    app::VelmoDataModelSingleton::sharedInstance()->apnsDeviceToken("a1b2c3");
    struct Case {
        Operation operation;
        base::Dictionary params;
        char const* method;
        char const* url;
        char const* form;
    };
    // checkIn sends only checkin. History encodes user_id, renames start_date and end_date_date to
    // start_time and end_time, always sends page=1 whatever page says, and adds fixed fields.
    // Subscribe replaces the given date. Reminds send dealId or ids as deal_id. The follow checks
    // send no parameters.
    Case const cases[] = {
        { &VelmoBusinessDataService::checkIn, { { "checkin", 1 }, { "other", 2 } }, "POST", "https://user.test/checkins",
            "checkin=1" },
        { &VelmoBusinessDataService::getCheckInHistory,
            { { "user_id", "1001&x" }, { "start_date", "2023-11-01" }, { "end_date_date", "2023-11-14" }, { "page", 9 } },
            "GET",
            "https://main.test/integral/bill?user_id=1001%26x&query_type=add&start_time=2023-11-01&end_time=2023-11-14"
            "&page=1&per_page=40&rule_type=sign&product=velmo",
            "" },
        { &VelmoBusinessDataService::addDealSubscibe, { { "deal_id", 3301 }, { "date", "19990101" } }, "POST",
            "https://company.test/cn/deal_subscibe", "deal_id=3301&date=20231115" },
        { &VelmoBusinessDataService::addOpenGroupRemind, { { "dealId", 77 } }, "POST", "https://user.test/cn/kt/add",
            "deal_id=77&product=velmo&device_id=a1b2c3" },
        { &VelmoBusinessDataService::deleteOpenGroupRemind, { { "ids", "77,78" } }, "POST",
            "https://user.test/cn/kt/del", "deal_id=77,78&product=velmo&device_id=a1b2c3" },
        { &VelmoBusinessDataService::checkWeiXinFollowStatus, { { "user_id", 1 } }, "GET",
            "https://m.test/m/hd/wx_follow_check", "" },
        { &VelmoBusinessDataService::checkQQZoneFollowStatus, { { "user_id", 1 } }, "POST",
            "https://user.test/user/qq_follow_check", "" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        (service.get()->*c.operation)(c.params, nullptr, nullptr);
        EXPECT_EQ(transport().last().request.method, c.method);
        EXPECT_EQ(transport().last().urlText(), c.url);
        EXPECT_EQ(lastForm(), c.form);
        // Every operation is sent with cookies.
        EXPECT_TRUE(transport().last().request.useCookies);
    }
}

TEST_F(BusinessDataServiceTest, ARemindWithoutAPushTokenSendsNoDevice)
{
    service->addOpenGroupRemind({ { "dealId", 77 } }, nullptr, nullptr);
    // With no push token set, device_id is left out entirely, not sent empty.
    EXPECT_EQ(lastForm(), "deal_id=77&product=velmo");
}

TEST_F(BusinessDataServiceTest, RepliesPassAsTheyAre)
{
    struct Case {
        Operation operation;
        int status;
        char const* body;
        base::Value result;
        int failureCode;
    };
    // A negative failureCode marks a case expected to complete.
    Case const cases[] = {
        { &VelmoBusinessDataService::checkIn, 200, R"({"score":5,"days":[1,2]})",
            base::Dictionary { { "score", 5 }, { "days", base::Array { 1, 2 } } }, -1 },
        { &VelmoBusinessDataService::getCheckInHistory, 200, "[]", base::Value::emptyArray(), -1 },
        { &VelmoBusinessDataService::checkWeiXinFollowStatus, 200, "不是 JSON", base::Value::emptyDictionary(), -1 },
        { &VelmoBusinessDataService::checkQQZoneFollowStatus, 403, R"({"error":"login"})", base::Value(), 403 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.body);
        Outcome outcome;
        (service.get()->*c.operation)({}, outcome.completion(), outcome.failure());
        answer(c.status, c.body);
        if (c.failureCode < 0) {
            EXPECT_EQ(outcome.completions, 1);
            EXPECT_EQ(outcome.failures, 0);
            EXPECT_EQ(outcome.result, c.result);
        } else {
            EXPECT_EQ(outcome.completions, 0);
            ASSERT_EQ(outcome.failures, 1);
            EXPECT_EQ(outcome.error->errorCode, c.failureCode);
        }
    }
}

} // namespace
