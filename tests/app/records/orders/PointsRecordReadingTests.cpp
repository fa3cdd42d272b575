/*
 * Checks the point-mall records: exchange records from a list element or a detail reply, vouchers,
 * score history rows, score accounts, and point rules. Each record is built by a static reader
 * from one JSON element of a fixture. The point rule is also archived and copied, to show that
 * both give a separate object with the same fields.
 */
#include "app/records/orders/KDPointRuleVo.h"
#include "app/records/orders/KDScoreConsume.h"
#include "app/records/orders/KDScoreExchangeRecordVo.h"
#include "app/records/orders/KDVoucherVo.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/TestFixture.h"

using namespace app;

namespace {

class PointsRecordTest : public testing_support::MirelleTest {
protected:
    // A file that cannot be read or parsed gives one failed expectation and a nil `Value`, so
    // later indexing sees nil rather than crashing.
    static base::Value fixture(std::string const& name)
    {
        auto text = base::FileManager::readText(fixturePath("orders/" + name).string());
        auto value = text ? base::parseJson(*text) : std::nullopt;
        EXPECT_TRUE(value) << name;
        return value.value_or(base::Value());
    }
};

TEST_F(PointsRecordTest, ExchangeListElements)
{
    auto const list = fixture("exchange_records.json");
    auto const& objects = list["objects"].array();
    // List elements carry the summary fields; `use_status` is an integer and `recordId` is text.
    auto first = KDScoreExchangeRecordVo::fromListElement(objects[0]);
    EXPECT_EQ(first->recordId, "42");
    EXPECT_EQ(first->consumer_points, "1000");
    EXPECT_EQ(first->use_status, 0);
    // A draw time the element does not give reads as `nullopt`, not as an empty string.
    EXPECT_EQ(first->draw_time, std::nullopt);
    EXPECT_EQ(first->name, "10元话费充值卡");
    EXPECT_EQ(first->resource_uri, "/integral/api/pointmall/PointMallExchangeRecord/42/");
    EXPECT_EQ(first->createTime, "2014-12-01 10:20:30");

    auto second = KDScoreExchangeRecordVo::fromListElement(objects[1]);
    EXPECT_EQ(second->recordId, "43");
    EXPECT_EQ(second->use_status, 2);
    EXPECT_EQ(second->source, "lottery");
    EXPECT_EQ(second->send_type, "entity");
    // The list carries no detail fields.
    EXPECT_EQ(second->description, std::nullopt);
}

TEST_F(PointsRecordTest, ExchangeDetailWithAndWithoutReceiver)
{
    auto detail = fixture("exchange_detail.json");
    // The detail reader takes the whole reply object, not an element of `objects`.
    auto record = KDScoreExchangeRecordVo::fromDetail(detail);
    EXPECT_EQ(record->recordId, "43");
    EXPECT_EQ(record->consumer_points, "200");
    EXPECT_EQ(record->use_status, 1);
    // One field reads as `nullopt` and another as `""`, so the reader keeps the difference between
    // a missing value and an empty one.
    EXPECT_EQ(record->card_number, std::nullopt);
    EXPECT_EQ(record->voucher_code, "");
    EXPECT_EQ(record->instructions, "填写收货地址后7个工作日内发货");
    EXPECT_EQ(record->mobile, "13800138000");
    EXPECT_EQ(record->receiver_name, "王小明");
    EXPECT_EQ(record->receiver_address, "上海市徐汇区漕溪北路88号");
    EXPECT_EQ(record->receiver_postcode, "200030");
    EXPECT_EQ(record->delivery_notes, "工作日送货");
    EXPECT_EQ(record->receiver_mobile, "13900139000");
    // The receiver fields are copied out of the `receiver_info` dictionary, which is also kept
    // whole.
    EXPECT_EQ(record->receiver_info["receiver_name"].text(), "王小明");

    auto bare = detail.dictionary();
    // An empty `receiver_info` must still give a dictionary, but every receiver field then reads
    // as `nullopt`.
    bare.set("receiver_info", base::Value::emptyDictionary());
    auto withoutReceiver = KDScoreExchangeRecordVo::fromDetail(base::Value(bare));
    EXPECT_TRUE(withoutReceiver->receiver_info.isDictionary());
    for (auto const* field : { &withoutReceiver->receiver_name, &withoutReceiver->receiver_address,
             &withoutReceiver->receiver_postcode, &withoutReceiver->delivery_notes, &withoutReceiver->receiver_mobile })
        EXPECT_EQ(*field, std::nullopt);
}

TEST_F(PointsRecordTest, VouchersPointsRowsAndAccounts)
{
    auto vouchers = fixture("vouchers.json");
    // Numeric voucher fields are kept as `Value` and read through `toInt`.
    auto voucher = KDVoucherVo::fromElement(vouchers.array()[0]);
    EXPECT_EQ(voucher->vid.toInt(), 7);
    EXPECT_EQ(voucher->title, "满100减10元券");
    EXPECT_EQ(voucher->max_count.toInt(), 5);
    EXPECT_EQ(voucher->point_count.toInt(), 500);
    EXPECT_EQ(voucher->voucher_effective_time, "2014-12-01");
    auto second = KDVoucherVo::fromElement(vouchers.array()[1]);
    // A limit missing from the element is nil, not 0.
    EXPECT_TRUE(second->max_count.isNil());
    EXPECT_EQ(second->description, std::nullopt);

    auto const bill = fixture("score_rows.json");
    auto const& rows = bill["score_histories"].array();
    // History rows come from the `score_histories` array; the sign-in row carries a task key and
    // the exchange row carries none.
    auto sign = KDScoreConsume::convertToSpendScoreVo(rows[0]);
    EXPECT_EQ(sign->userId.toInt(), 1001);
    EXPECT_EQ(sign->createAt, "2014-12-02 08:00:01");
    EXPECT_EQ(sign->ruleId, "sign_in");
    EXPECT_EQ(sign->spendId.toInt(), 901);
    EXPECT_EQ(sign->title, "签到");
    EXPECT_EQ(sign->todayTaskKey, "zumira-sign_in");
    auto exchange = KDScoreConsume::convertToSpendScoreVo(rows[1]);
    EXPECT_EQ(exchange->score.toInt(), -1000);
    EXPECT_EQ(exchange->todayTaskKey, std::nullopt);

    auto const reply = fixture("score_accounts.json");
    auto const& accounts = reply["score_accounts"].array();
    EXPECT_EQ(KDScoreConsume::convertToScoreAccount(accounts[0])->expireDate, "2015-01-31");
    // The second account's expiry is expected to be `""`, not `nullopt`.
    EXPECT_EQ(KDScoreConsume::convertToScoreAccount(accounts[1])->expireDate, "");
}

TEST_F(PointsRecordTest, PointRulesArchiveAndCopy)
{
    auto rule = KDPointRuleVo::fromRule(fixture("point_rules.json").array()[1]);
    EXPECT_EQ(rule->pointRuleId.toInt(), 2);
    EXPECT_EQ(rule->pointRuleScore.toInt(), 20);
    EXPECT_EQ(rule->pointRuleKey, "invite");

    // The archive text must name each of the five fields as a quoted key.
    auto text = testing_support::archiveText(base::Value(rule));
    for (auto const* key : { "pointRuleId", "pointRuleScore", "pointRuleDescription", "pointRuleKey", "title" })
        EXPECT_NE(text.find(std::string("\"") + key + "\""), std::string::npos) << key;
    // Both the archive round trip and `copyRecordAs` must give a different object (the pointers
    // differ) with the same field values.
    for (auto const& again : { testing_support::archiveRoundTrip(rule), base::copyRecordAs<KDPointRuleVo>(*rule) }) {
        ASSERT_TRUE(again);
        EXPECT_NE(again, rule);
        EXPECT_EQ(again->pointRuleId.toInt(), 2);
        EXPECT_EQ(again->pointRuleScore.toInt(), 20);
        EXPECT_EQ(again->pointRuleDescription, "邀请好友注册可得20积分");
        EXPECT_EQ(again->pointRuleKey, "invite");
        EXPECT_EQ(again->title, "邀请好友");
    }
}

} // namespace
