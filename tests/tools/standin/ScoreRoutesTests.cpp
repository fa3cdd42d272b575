#include "app/core/AppSecrets.h"
#include "app/orders/services/KDScoreApi.h"
#include "app/orders/services/KDWirelessPointService.h"
#include "app/records/orders/KDPointRuleVo.h"
#include "app/records/orders/KDScoreConsume.h"
#include "app/records/orders/KDScoreExchangeRecordVo.h"
#include "app/records/orders/KDVoucherVo.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/RunLoop.h"
#include "tests/tools/standin/StandinTest.h"
#include "tools/standin/Context.h"

#include <gtest/gtest.h>

namespace {

using app::KDScoreApi;
using app::KDWirelessPointService;

// Every success callback goes through keep. A network error raises heard and errors but leaves
// last unchanged, so after an error ask returns the previous reply; each test therefore checks
// errors is 0 at its end.
class ScoreListener : public app::KDScoreApiDelegate {
public:
    int heard = 0;
    int errors = 0;
    base::Value last;

    void keep(base::Value const& value) { last = value, ++heard; }
    void didNetworkError(base::Dictionary const&) override { ++errors, ++heard; }
    void getScoreOfUserFinish(base::Value const& v) override { keep(v); }
    void scoreVoucherAllFinish(base::Value const& v) override { keep(v); }
    void scoreVoucherRedeemFinish(base::Value const& v) override { keep(v); }
    void scoreExchangeRecordFinish(base::Value const& v) override { keep(v); }
    void billScoreFinish(base::Value const& v) override { keep(v); }
    void awardExchangeRecordAddReceiverInfoFinish(base::Value const& v) override { keep(v); }
    void AwardExchangeRecordDetailFinish(base::Value const& v) override { keep(v); }
    void getScoreAccountFinish(base::Value const& v) override { keep(v); }
};

// The points clients against the stand-in's points service on loopback.
class ScoreStandinTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        api = KDScoreApi::create();
        // The listener member is already built when the fixture is constructed, so it exists
        // before it is set as the delegate here.
        api->setDelegate(listener);
    }
    void TearDown() override
    {
        api.reset();
        StandinTest::TearDown();
    }

    // Sends one request and waits for its reply; the argument the delegate heard.
    base::Value ask(std::function<void(KDScoreApi&)> const& call)
    {
        // Counting against a snapshot, rather than a reset flag, lets the listener live across
        // calls.
        auto before = listener->heard;
        call(*api);
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return listener->heard > before; }, 10.0));
        // After a timeout this is still the previous reply.
        return listener->last;
    }

    std::shared_ptr<KDScoreApi> api;
    std::shared_ptr<ScoreListener> listener = std::make_shared<ScoreListener>();
};

} // namespace

TEST_F(ScoreStandinTest, RedeemingAVoucherSpendsPointsAndListsTheExchange)
{
    auto score = ask([](auto& a) { a.getScoreOfUser({ { "userId", 2001 } }); })["score"].toInt64();
    auto vouchers = ask([](auto& a) { a.voucherAll({}); })["items"];
    ASSERT_FALSE(vouchers.array().empty());
    auto voucher = vouchers.at(0).objectAs<app::KDVoucherVo>();
    ASSERT_TRUE(voucher->image);
    EXPECT_EQ(voucher->image->rfind(servers->context().baseUrl("static"), 0), 0u);

    auto redeemed = ask([&](auto& a) {
        a.voucherRedeem({ { "userId", 2001 }, { "id", voucher->vid }, { "num", 1 }, { "mobile", "13800138000" } });
    });
    EXPECT_EQ(redeemed["status"].toInt(), 1);
    EXPECT_FALSE(redeemed["code"].toText().empty());
    auto after = ask([](auto& a) { a.getScoreOfUser({ { "userId", 2001 } }); })["score"].toInt64();
    // The balance drops by exactly the voucher's points; 500 before and a 100-point voucher must
    // leave 400.
    EXPECT_EQ(after, score - voucher->point_count.toInt64());

    auto exchanges = ask([](auto& a) { a.scoreExchangeRecord({ { "userId", 2001 } }); });
    // The first record must be the redemption just made, so its name equals the voucher's title.
    auto first = exchanges["items"].at(0).objectAs<app::KDScoreExchangeRecordVo>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, voucher->title);
    // One entry of query type 1 is asked for, and it must be the redemption, charged as negative
    // points.
    auto bill = ask([](auto& a) { a.billScore({ { "userId", 2001 }, { "queryType", 1 }, { "pageSize", 1 } }); });
    ASSERT_EQ(bill["items"].count(), 1u);
    EXPECT_EQ(bill["items"].at(0).objectAs<app::KDScoreConsume>()->score.toInt64(), -voucher->point_count.toInt64());
    EXPECT_EQ(listener->errors, 0);
}

TEST_F(ScoreStandinTest, AWinTakesItsReceiverByPut)
{
    auto updated = ask([](auto& a) {
        a.awardExchangeRecordAddReceiverInfo({ { "userId", 2002 }, { "recordId", 43 }, { "mobile", "13900139000" },
            { "receiver_postcode", "200030" }, { "receiver_address", "上海市徐汇区漕溪北路88号" }, { "receiver_name", "王小明" } });
    });
    // Here items is a single object, not an array.
    auto record = updated["items"].objectAs<app::KDScoreExchangeRecordVo>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->receiver_name, "王小明");
    // Reading the record again shows the update was stored, not just echoed back.
    auto again = ask([](auto& a) { a.AwardExchangeRecordDetail({ { "userId", 2002 }, { "recordId", 43 } }); });
    EXPECT_EQ(again["items"].objectAs<app::KDScoreExchangeRecordVo>()->receiver_mobile, "13900139000");
    auto accounts = ask([](auto& a) { a.getScoreAccount({ { "pageNum", 1 }, { "pageSize", 20 }, { "type", 0 } }); });
    // The sample's expiry, moved to lie as far from today as from the sample's day.
    auto const expiring = servers->context().data("score")["accounts"]["expiring_time"].text();
    EXPECT_EQ(accounts["expiringTime"].text(), expiring.substr(0, 10));
    EXPECT_EQ(listener->errors, 0);
}

TEST_F(ScoreStandinTest, TheSignedAwardIsCheckedAndGivenOncePerDay)
{
    auto service = KDWirelessPointService::create();
    std::vector<base::Value> replies;
    auto completion = [&replies](base::Value const& reply) { replies.push_back(reply); };
    // An ASSERT inside a lambda returns only from the lambda, so the test goes on after a timeout
    // and then fails on the reply checks.
    auto wait = [&](std::size_t count) {
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return replies.size() == count; }, 10.0));
    };
    // No failure handler is passed, so only replies that reach the completion count toward wait.
    service->getPointRules({ { "product", "mirelle" } }, completion, nullptr);
    wait(1);
    // The caller holds the points service's key: here the app's setting the stand-in checks.
    auto const key = app::AppSecrets::shared().value("pointsApiKey");
    ASSERT_TRUE(key);
    // The same task is sent twice to show the award is given once.
    base::Dictionary const task { { "user_id", 2003 }, { "point_key", "zumira-sign_in" }, { "api_key", *key } };
    service->addPoint(task, completion, nullptr);
    wait(2);
    service->addPoint(task, completion, nullptr);
    wait(3);

    auto rules = replies[0]["items"];
    ASSERT_FALSE(rules.array().empty());
    EXPECT_TRUE(rules.at(0).objectAs<app::KDPointRuleVo>()->title);
    EXPECT_EQ(replies[1]["status"].toInt(), 1);
    EXPECT_EQ(replies[1]["operation_score"].toInt(), 5);
    // The second attempt on the same day gets status 0 and no award.
    EXPECT_EQ(replies[2]["status"].toInt(), 0);
}
