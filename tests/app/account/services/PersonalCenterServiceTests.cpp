/*
 * Tests the personal-center and grade services against a temporary host table that maps three host
 * names to test URLs. Static converters are checked first, turning JSON replies into grade records
 * and points dictionaries. The request methods are checked next, for the URLs they build:
 * parameter renaming, query escaping and the wrapping in a single-sign-on return_to. Last, the
 * tests check how completion, failure and the grade delegate receive converted replies. Requests
 * are captured by the fake transport, and replies are answered and the main run loop drained
 * before each check.
 */
#include "app/account/services/VelmoMyGradeService.h"
#include "app/account/services/VelmoPersonalCenterService.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "app/records/orders/KDScoreConsume.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace app;

namespace {

class PersonalCenterServiceTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // ASSERT in SetUp stops the test if the host file cannot be installed; TearDown removes it
        // with dropHosts.
        ASSERT_TRUE(testing_support::useHosts(tempRoot(),
            R"({"hosts":{"olderApi":"http://old.test","gradeApi":"http://grade.test","h5Order":"http://h5.test"}})"));
    }
    void TearDown() override
    {
        testing_support::dropHosts();
        MirelleTest::TearDown();
    }
    // Dereferences the parse result unchecked, so only valid JSON text is passed in.
    static base::Value json(char const* text) { return *base::parseJson(text); }
};

TEST_F(PersonalCenterServiceTest, GradeReplies)
{
    struct Case {
        char const* reply;
        int grade, price;
    };
    // Status 1 works as number or string, and numeric strings are converted. Status 0 or a missing
    // status zeroes both fields, while a top-level array leaves the record untouched.
    Case const cases[] = {
        { R"({"status":1,"grade":{"grade":3,"price":120}})", 3, 120 },
        { R"({"status":"1","grade":{"grade":"2","price":"5"}})", 2, 5 },
        { R"({"status":0,"grade":{"grade":3,"price":120}})", 0, 0 },
        { R"({"grade":{"grade":3}})", 0, 0 },
        { R"([1,2])", 9, 9 },
    };
    for (auto const& c : cases) {
        VelmoMyGradeVo grade;
        // Presetting 9 separates a record the converter never touched from one it zeroed.
        grade.grade = 9;
        grade.price = 9;
        VelmoPersonalCenterService::convertJsonToMyGrade(json(c.reply), grade);
        EXPECT_EQ(grade.grade, c.grade) << c.reply;
        EXPECT_EQ(grade.price, c.price) << c.reply;
    }
}

TEST_F(PersonalCenterServiceTest, PointsAccountsAndHistoryReadings)
{
    auto accounts = VelmoPersonalCenterService::wrappePastScoreDic(json(R"({
        "score": 300, "expiring_time": "2015-01-31 23:59:59", "expiring_score": null,
        "score_accounts": [{"description":"签到","score":10,"income":1,"expire_time":"2015-01-31 23:59:59"},
                           {"description":"购物","score":5}]})"));
    EXPECT_EQ(accounts.get("score").toInt(), 300);
    // The expiry is cut to its date part for expiringTime and kept whole in expiringWholeInfo, and
    // a null expiring_score becomes empty text.
    EXPECT_EQ(accounts.get("expiringTime").text(), "2015-01-31");
    EXPECT_EQ(accounts.get("expiringWholeInfo").text(), "2015-01-31 23:59:59");
    EXPECT_EQ(accounts.get("expiringScore").text(), "");
    auto const& rows = accounts.get("items").array();
    ASSERT_EQ(rows.size(), 2u);
    auto first = rows[0].objectAs<KDScoreConsume>();
    EXPECT_EQ(first->spendDescription, "签到");
    EXPECT_EQ(first->expireDate, "2015-01-31");
    EXPECT_EQ(first->income.toInt(), 1);
    // A row without expire_time gets an empty expireDate.
    EXPECT_EQ(rows[1].objectAs<KDScoreConsume>()->expireDate, "");

    // An empty object still yields an empty score text and an empty items array rather than
    // missing entries.
    auto missing = VelmoPersonalCenterService::wrappePastScoreDic(json("{}"));
    EXPECT_EQ(missing.get("score").text(), "");
    EXPECT_TRUE(missing.get("items").array().empty());

    // has_next is renamed hasNext, the full create_time is kept, and the row's id becomes spendId.
    auto history = VelmoPersonalCenterService::wrapperScoreHistoryItems(json(R"({"score":8,"has_next":1,
        "score_histories":[{"description":"兑换","create_time":"2014-12-01 10:00:00","rule_id":"r1","score":-20,"id":99}]})"));
    EXPECT_EQ(history.get("hasNext").toInt(), 1);
    auto row = history.get("items").array().at(0).objectAs<KDScoreConsume>();
    EXPECT_EQ(row->createAt, "2014-12-01 10:00:00");
    EXPECT_EQ(row->ruleId, "r1");
    EXPECT_EQ(row->spendId.toInt(), 99);
}

TEST_F(PersonalCenterServiceTest, RequestsAndTheSingleSignOnWrapping)
{
    auto service = VelmoPersonalCenterService::create();
    base::Dictionary page { { "pageNum", 2 }, { "pageSize", 20 }, { "type", "a&b" } };
    service->getUserScoreAccountsInformation(page, nullptr, nullptr);
    // pageNum and pageSize become page and per_page, and the & inside type is escaped as %26.
    EXPECT_EQ(transport().last().urlText(), "http://old.test/mobile_api/v3/score_accounts?page=2&per_page=20&type=a%26b");

    // An empty ssoUrl counts as absent, so the URL is not wrapped.
    page.set("ssoUrl", "");
    service->getUserScoreHistoryInformation(page, nullptr, nullptr);
    EXPECT_EQ(transport().last().urlText(), "http://old.test/mobile_api/v3/score_histories?page=2&per_page=20&type=a%26b");

    page.set("ssoUrl", "https://sso.test/go");
    service->getUserScoreHistoryInformation(page, nullptr, nullptr);
    auto const url = transport().last().urlText();
    // A non-empty ssoUrl makes the request go to it, with the whole service URL percent-encoded as
    // return_to.
    EXPECT_EQ(url.rfind("https://sso.test/go?return_to=http%3A%2F%2Fold.test%2Fmobile_api%2Fv3%2Fscore_histories%3F", 0), 0u)
        << url;
    EXPECT_EQ(transport().last().request.certificates.size(), 0u); // the fixture bundle ships none

    // userId becomes user_id on the grade host.
    service->getUserGradeInformation({ { "userId", "42" } }, nullptr, nullptr);
    EXPECT_EQ(transport().last().urlText(), "http://grade.test/profile/grade?user_id=42");
    // page_number and page_size become page and per_page, while status and over_flag pass through
    // in the given order.
    service->getUserCouponsInformation({ { "page_number", 1 }, { "page_size", 10 }, { "status", 0 }, { "over_flag", 1 } },
        nullptr, nullptr);
    EXPECT_EQ(transport().last().urlText(), "http://h5.test/h5/api/coupons/usercoupons?page=1&per_page=10&status=0&over_flag=1");
}

TEST_F(PersonalCenterServiceTest, CompletionGetsTheConvertedReplyAndRefusalsFail)
{
    auto service = VelmoPersonalCenterService::create();
    base::Value result;
    std::shared_ptr<kd::KDErrorDescription> error;
    auto completion = [&](base::Value const& v) { result = v; };
    auto failure = [&](auto const& e) { error = e; };

    service->getUserGradeInformation({ { "userId", "1" } }, completion, failure);
    transport().respond(200, R"({"status":1,"grade":{"grade":4,"price":9}})");
    base::RunLoop::main().runUntilIdle();
    // The converted grade record reaches completion under items.
    auto grade = result["items"].objectAs<VelmoMyGradeVo>();
    ASSERT_TRUE(grade);
    EXPECT_EQ(grade->grade, 4);

    service->getUserCouponsInformation({}, completion, failure);
    // A 503 goes to failure with the status as errorCode.
    transport().respond(503, "busy");
    base::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, 503);
}

// Keeps the grade record from the latest getMyGradeFinish, replacing any earlier one.
class GradeListener : public VelmoMyGradeServiceDelegate {
public:
    std::shared_ptr<VelmoMyGradeVo> grade;
    void getMyGradeFinish(base::Dictionary const& result) override { grade = result.get("items").objectAs<VelmoMyGradeVo>(); }
};

TEST_F(PersonalCenterServiceTest, MyGradeAsksForTheSignedInUserAndReadsAnyReply)
{
    auto user = std::make_shared<KDUserVo>();
    user->userId = "77";
    // getMyGrade takes the user id from the shared session, so it is set to 77 first.
    VelmoDataModelSingleton::sharedInstance()->session().user = user;
    auto service = VelmoMyGradeService::create();
    auto listener = std::make_shared<GradeListener>();
    service->setDelegate(listener);

    service->getMyGrade();
    auto const& sent = transport().last().request;
    EXPECT_EQ(transport().last().urlText().rfind("http://grade.test/profile/grade?user_id=77", 0), 0u);
    EXPECT_TRUE(sent.cachePolicy.has_value());
    // Even a 500 reply is parsed, and its grade reaches the delegate.
    transport().respond(500, R"({"status":1,"grade":{"grade":2,"price":3}})");
    base::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(listener->grade);
    EXPECT_EQ(listener->grade->grade, 2);

    service->getMyGrade();
    // A non-JSON reply still reaches the delegate, with a zeroed record, and the request leaves
    // the list.
    transport().respond(200, "not json");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(listener->grade->grade, 0);
    EXPECT_EQ(listener->grade->price, 0);
    EXPECT_TRUE(service->requestArray().empty());
}

} // namespace
