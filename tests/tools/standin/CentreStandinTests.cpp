#include "app/account/centre/KDFeedBackApi.h"
#include "app/account/services/VelmoPersonalCenterService.h"
#include "app/core/AppSecrets.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/RunLoop.h"
#include "tests/tools/standin/StandinTest.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// The personal centre's clients against the stand-in over loopback: the feedback key agrees
// with the server's salt, and the account figures come back readable.
class CentreStandinTest : public StandinTest {
protected:
    // Records the outcome of one feedback send; `reply` and `failed` are the two conditions the
    // run loop waits on.
    struct Listener : app::KDFeedBackApiDelegate {
        std::optional<base::Dictionary> reply;
        bool failed = false;
        void feedbackV2Finish(base::Dictionary const& result) override { reply = result; }
        void didNetworkError(base::Dictionary const&) override { failed = true; }
    };

    base::Dictionary sendFeedback(std::string content)
    {
        // Held here for the whole wait, so the delegate the API calls back exists until the send
        // has ended.
        auto listener = std::make_shared<Listener>();
        auto api = app::KDFeedBackApi::create();
        api->setBaseUrlFeedBackV2(kd::HostTable::shared().baseUrl("api") + "/user/feedback");
        api->setDelegate(std::static_pointer_cast<app::KDFeedBackApiDelegate>(listener));
        // Device details passed inside the request dictionary under "headervo".
        auto header = std::make_shared<kd::KDLogAnalysisBaseHeader>();
        header->phoneModel = "iPhone";
        header->appName = "fendra";
        header->networkStatus = 2;
        EXPECT_TRUE(api->feedbackV2(base::Dictionary { { "contact", "13800138000" }, { "content", std::move(content) },
            { "platform", "iPhone" }, { "version", "1.1.0" }, { "product", "fendra" },
            { "headervo", base::Value(std::static_pointer_cast<base::Object>(header)) } }));
        // Ten seconds at most; after a failure or a timeout the returned dictionary is empty and
        // its status reads as whatever an empty dictionary gives.
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return listener->reply || listener->failed; }, 10.0));
        return listener->reply.value_or(base::Dictionary {});
    }
};

} // namespace

TEST_F(CentreStandinTest, FeedbackIsTakenWithTheRightKeyOnly)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(sendFeedback("希望多些红包").get("status").toInt(), 0);
    // The accepted content shows up in standard error during the send.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("希望多些红包"), std::string::npos);
    // A 201-character content gets status 2 instead of 0.
    EXPECT_EQ(sendFeedback(std::string(201, 'a')).get("status").toInt(), 2);

    ::setenv("MIRELLE_SECRET_FEEDBACK_SALT", "another1", 1);
    // Makes the app pick up the salt now set in the environment, so its key no longer agrees with
    // the server's and the send gets status 1.
    app::AppSecrets::resetForTesting();
    EXPECT_EQ(sendFeedback("希望多些红包").get("status").toInt(), 1);
    ::unsetenv("MIRELLE_SECRET_FEEDBACK_SALT");
}

TEST_F(CentreStandinTest, GradeAndPointsCome)
{
    auto service = app::VelmoPersonalCenterService::create();
    std::optional<base::Value> grade;
    // The failure callback sets `grade` to nil, so the wait ends on a failure too and the record
    // check below is what reports it.
    service->getUserGradeInformation(
        base::Dictionary { { "userId", "20001" } },
        [&](base::Value const& reply) { grade = reply; }, [&](auto const&) { grade = base::Value(); });
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return grade.has_value(); }, 10.0));
    auto record = (*grade)["items"].objectAs<app::VelmoMyGradeVo>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->grade, 2);
    EXPECT_EQ(record->price, 168);
    std::optional<base::Value> points;
    service->getUserScoreAccountsInformation(
        base::Dictionary { { "pageNum", "1" }, { "pageSize", "20" }, { "type", "0" } },
        [&](base::Value const& reply) { points = reply; }, [&](auto const&) { points = base::Value(); });
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return points.has_value(); }, 10.0));
    // The score is compared as text.
    EXPECT_EQ((*points)["score"].toText(), "1260");
    EXPECT_EQ((*points)["items"].count(), 3u);
}
