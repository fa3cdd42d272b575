/*
 * Drives the points service against the fake transport of the score fixture. Each test calls one
 * service operation, then checks the request the transport recorded, or feeds it a reply or a
 * connection failure. Callbacks come from completion and failure, which count their calls into an
 * Outcome that the test reads afterwards. An Outcome changes only after a reply or a failure is
 * fed, except when addPoint refuses its parameters. A fresh service is made for each test.
 */
#include "app/orders/services/KDWirelessPointService.h"
#include "app/records/orders/KDPointRuleVo.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Clock.h"
#include "tests/app/orders/services/ScoreTest.h"

using app::KDWirelessPointService;

namespace {

class WirelessPointServiceTest : public orders_testing::ScoreTest {
protected:
    void SetUp() override
    {
        ScoreTest::SetUp();
        // A new service per test, so a base URL changed in one test never reaches the next.
        service = KDWirelessPointService::create();
    }
    void TearDown() override
    {
        // The service is dropped before the base teardown, the reverse of the order used in SetUp.
        service.reset();
        ScoreTest::TearDown();
    }

    // Counters tell a callback that never ran from one that ran twice. result and error keep the
    // last value passed.
    struct Outcome {
        int completions = 0;
        int failures = 0;
        base::Value result;
        std::shared_ptr<kd::KDErrorDescription> error;
    };
    static KDWirelessPointService::Completion completion(Outcome& outcome)
    {
        // Captures the Outcome by reference, so the Outcome must outlive the request until its
        // reply or failure is delivered.
        return [&outcome](base::Value const& result) {
            ++outcome.completions;
            outcome.result = result;
        };
    }
    static KDWirelessPointService::Failure failure(Outcome& outcome)
    {
        return [&outcome](auto const& error) {
            ++outcome.failures;
            outcome.error = error;
        };
    }

    std::shared_ptr<KDWirelessPointService> service;
};

TEST_F(WirelessPointServiceTest, EachOperationAsksItsUrl)
{
    using Operation = void (KDWirelessPointService::*)(base::Dictionary const&, KDWirelessPointService::Completion,
        KDWirelessPointService::Failure);
    struct Case {
        Operation operation;
        base::Dictionary params;
        char const* url;
    };
    // Parameters are query-encoded, so user_id 1&x=2 becomes 1%26x%3D2. getPointsByInviter forces
    // format=json: it overwrites xml in its own place, or appends format after the caller's keys
    // when absent.
    Case const cases[] = {
        { &KDWirelessPointService::getPointRules, { { "product", "mirelle" } }, "https://points.test/integral/rule?product=mirelle" },
        { &KDWirelessPointService::getUserPoint, { { "user_id", "1&x=2" } }, "https://points.test/integral/user?user_id=1%26x%3D2" },
        { &KDWirelessPointService::getTodayTasks, { { "user_id", 1001 } }, "https://points.test/integral/today?user_id=1001" },
        { &KDWirelessPointService::getPointsByInviter, { { "format", "xml" }, { "inviter_uid", 1001 } },
            "https://points.test/integral/invite_award?format=json&inviter_uid=1001" },
        { &KDWirelessPointService::getPointsByInviter, { { "inviter_uid", 1001 } },
            "https://points.test/integral/invite_award?inviter_uid=1001&format=json" },
    };
    for (auto const& c : cases) {
        (service.get()->*c.operation)(c.params, nullptr, nullptr);
        EXPECT_EQ(lastUrl(), c.url);
        auto const& sent = transport().last().request;
        EXPECT_EQ(sent.method, "GET");
        // Two client certificates from the shipped bundle go with each request to the configured
        // host, and no User-Agent header is set.
        EXPECT_EQ(sent.certificates.size(), 2u);
        EXPECT_FALSE(transport().last().header("User-Agent"));
    }
}

TEST_F(WirelessPointServiceTest, CertificatesGoOnlyToTheConfiguredHosts)
{
    // Only the base host changes, so the path stays /integral/user. With empty parameters no query
    // string is added.
    service->setBaseUrlString("https://elsewhere.test");
    service->getUserPoint({}, nullptr, nullptr);
    EXPECT_EQ(lastUrl(), "https://elsewhere.test/integral/user");
    // A host outside the configured ones gets no client certificates.
    EXPECT_TRUE(transport().last().request.certificates.empty());
}

TEST_F(WirelessPointServiceTest, AddingPointsIsSignedWithTheCallersKeyWhichGoesAlong)
{
    // Clock times .251 and .254 fall in the same hundredth, so both requests carry timestamp
    // 1418432400.25 and an identical sign. At .26 both the timestamp and the sign change.
    clock().setNow(1418432400.251);
    base::Dictionary const params { { "user_id", 1001 }, { "point_key", "zumira-sign_in" }, { "api_key", "caller-key" } };
    service->addPoint(params, nullptr, nullptr);
    clock().setNow(1418432400.254);
    service->addPoint(params, nullptr, nullptr);
    ASSERT_EQ(transport().requests().size(), 2u);
    // MD5 of "caller-keypoint_keyzumira-sign_inuser_id10011418432400.25", in upper case.
    auto const expected = "https://points.test/integral/pointv2?user_id=1001&point_key=zumira-sign_in&api_key=caller-key"
                          "&sign=956F8B961E2A9FEE6C7425FCB37316D4&timestamp=1418432400.25";
    EXPECT_EQ(transport().requests()[0].urlText(), expected);
    EXPECT_EQ(transport().requests()[1].urlText(), expected);

    clock().setNow(1418432400.26);
    service->addPoint(params, nullptr, nullptr);
    EXPECT_EQ(lastUrl().find("956F8B961E2A9FEE6C7425FCB37316D4"), std::string::npos);
    EXPECT_NE(lastUrl().find("&timestamp=1418432400.26"), std::string::npos);
}

TEST_F(WirelessPointServiceTest, AddingPointsWithoutWhatItSignsSendsNothing)
{
    Outcome outcome;
    // Each call lacks one of point_key, api_key or user_id. The failure runs without any request
    // and without a reply, so all three failures are counted at once.
    service->addPoint({ { "user_id", 1001 }, { "api_key", "caller-key" } }, completion(outcome), failure(outcome));
    service->addPoint({ { "user_id", 1001 }, { "point_key", "invite" } }, completion(outcome), failure(outcome));
    service->addPoint({ { "point_key", "invite" }, { "api_key", "caller-key" } }, completion(outcome), failure(outcome));
    EXPECT_TRUE(transport().requests().empty());
    EXPECT_EQ(outcome.failures, 3);
    EXPECT_EQ(outcome.completions, 0);
}

TEST_F(WirelessPointServiceTest, Replies)
{
    struct Case {
        bool rules;
        int status;
        char const* body;
        std::size_t rulesRead; // for rules
        bool nil;
    };
    // rulesRead counts the items parsed, including the sparse {"id": 2}. A 404 still completes,
    // with no items. A non-JSON body still yields a dictionary, and a 500 for the user point
    // yields nil; none of these reach the failure callback.
    Case const cases[] = {
        { true, 200, R"([{"id": 1, "score": 5, "key": "zumira-sign_in", "title": "每日签到"}, {"id": 2}])", 2, false },
        { true, 200, "[]", 0, false },
        { true, 404, R"([{"id": 1}])", 0, false },
        { false, 200, R"({"score": 1280})", 0, false },
        { false, 200, "not json", 0, false },
        { false, 500, R"({"score": 1280})", 0, true },
    };
    for (auto const& c : cases) {
        Outcome outcome;
        if (c.rules)
            service->getPointRules({}, completion(outcome), failure(outcome));
        else
            service->getUserPoint({ { "user_id", 1 } }, completion(outcome), failure(outcome));
        // The fed reply goes to the request just made, and both callbacks run before answer
        // returns.
        answer(c.status, c.body);
        ASSERT_EQ(outcome.completions, 1) << c.body;
        EXPECT_EQ(outcome.failures, 0);
        if (c.rules) {
            ASSERT_EQ(outcome.result["items"].array().size(), c.rulesRead) << c.body;
            if (c.rulesRead) {
                EXPECT_EQ(outcome.result["items"].array()[0].objectAs<app::KDPointRuleVo>()->title, "每日签到");
            }
        } else if (c.nil) {
            EXPECT_TRUE(outcome.result.isNil());
        } else {
            EXPECT_TRUE(outcome.result.isDictionary()) << c.body;
        }
    }
    // Each answered request is removed from the service's list, so none remain after the loop.
    EXPECT_EQ(service->requestArray().size(), 0u);
}

TEST_F(WirelessPointServiceTest, ConnectionFailuresReachTheFailure)
{
    Outcome outcome;
    service->getTodayTasks({}, completion(outcome), failure(outcome));
    // fail reports whether a request was pending. The failure callback runs only once the run loop
    // is driven.
    ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::Timeout));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(outcome.completions, 0);
    ASSERT_EQ(outcome.failures, 1);
    // A timeout reaches the failure callback with error code 0.
    EXPECT_EQ(outcome.error->errorCode, 0);
}

} // namespace
