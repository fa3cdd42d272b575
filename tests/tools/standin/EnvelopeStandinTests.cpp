#include "app/envelopes/shake/QNHomeModel.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceIds.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CurlTransport.h"
#include "tests/tools/standin/StandinTest.h"
#include "tools/standin/Standin.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>

namespace {

// The shake model against the stand-in envelope server over loopback: the two agree on the
// paths, the query and the request token.
class EnvelopeStandinTest : public StandinTest {
protected:
    void SetUp() override
    {
        // The seed and device id are set before the base SetUp runs, and the model is created only
        // after it.
        seed = 11;
        base::DeviceIds::setOpenUdid("5e1f0c3a9b7d2e4f6a8c0b1d3e5f7a9c1b3d5e7f");
        StandinTest::SetUp();
        model = app::QNHomeModel::create();
    }
    void TearDown() override
    {
        // The model is released before the base TearDown, while everything the base set up still
        // exists.
        model.reset();
        StandinTest::TearDown();
    }

    // Runs one model operation to its answer: the reply, or the error code as {"error": code}.
    base::Value run(void (app::QNHomeModel::*operation)(base::Value const&, app::QNHomeModel::Completion,
                        app::QNHomeModel::Failure),
        base::Value const& params = {})
    {
        std::optional<base::Value> answer;
        ((*model).*operation)(
            params, [&](base::Value const& reply) { answer = reply.isNil() ? base::Value::emptyDictionary() : reply; },
            [&](kd::KDErrorDescription const& error) { answer = base::Dictionary { { "error", error.errorCode } }; });
        // Waits at most 10 s; if no callback fires, the failed expectation is recorded and run
        // returns a nil Value.
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return answer.has_value(); }, 10.0));
        return answer.value_or(base::Value());
    }

    std::shared_ptr<app::QNHomeModel> model;
};

} // namespace

TEST_F(EnvelopeStandinTest, ASignedOutWinIsClaimedAfterTheSmsCheck)
{
    EXPECT_FALSE(run(&app::QNHomeModel::loadUserFendraInformation).contains("error"));
    int const chances = model->totalShake();
    ASSERT_GT(chances, 0);
    EXPECT_TRUE(model->verifySwitch());

    // Stops at the first of these: chances used up, a cash prize won, or a coupon given. Each
    // shake must cost exactly one chance.
    for (int shake = 1; shake <= chances && model->addPriceNotLogin() == 0 && !model->couponItem(); ++shake) {
        EXPECT_FALSE(run(&app::QNHomeModel::loadShakeResultNotLogin).contains("error"));
        EXPECT_EQ(model->totalShake(), chances - shake);
        EXPECT_FALSE(model->isShakingRequest());
    }
    ASSERT_FALSE(model->apikey().value_or("").empty()) << "the seed gives a win";
    int const won = model->addPriceNotLogin();

    model->setCode("000000");
    if (won < 5) {
        // Envelopes under 5 yuan need no SMS check.
        EXPECT_EQ(run(&app::QNHomeModel::loadAddFendraResult)["status"].toInt(), 1);
        EXPECT_EQ(model->totalPrice(), won);
        return;
    }
    EXPECT_EQ(run(&app::QNHomeModel::loadAddFendraResult)["status"].toInt(), -2);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(run(&app::QNHomeModel::loadPushVerifyCode, base::Dictionary { { "mobilenum", "13800138000" } })
                     .contains("error"));
    auto gateway = testing::internal::GetCapturedStderr();
    std::smatch code;
    ASSERT_TRUE(std::regex_search(gateway, code, std::regex("138\\*\\*\\*\\*8000.*?(\\d{6})"))) << gateway;
    model->setCode(code[1].str());
    EXPECT_EQ(run(&app::QNHomeModel::loadAddFendraResult)["status"].toInt(), 1);
    EXPECT_EQ(model->totalPrice(), won);

    // The key claims once; after the refusal the model has no key left to claim with.
    EXPECT_EQ(run(&app::QNHomeModel::loadAddFendraResult)["error"].toInt(), 0);
    // apikey is now empty, so the next claim fails inside the model with errorNoClaimKey.
    EXPECT_FALSE(model->apikey());
    EXPECT_EQ(run(&app::QNHomeModel::loadAddFendraResult)["error"].toInt(), app::QNHomeModel::errorNoClaimKey);
}
