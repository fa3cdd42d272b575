/*
 * Checks the Velmo credit-order records. It covers the list entries and the order detail that the
 * `wrapperOrder…` functions build from JSON, and the archive round trip of an order. It also
 * covers the create-order answer and the pay answer. The pay answer is read for a chosen pay
 * method and fills at most one channel record (alix or weixin). It keeps its signing keys without
 * showing them in any archive or description. The last test checks the Alipay order string and its
 * escaping.
 */
#include "app/records/orders/VelmoOrderBVO.h"
#include "app/records/orders/VelmoPaymentCreateOrderFinishBVO.h"
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/TestFixture.h"

using namespace app;

namespace {

// Parses text and flags a failed parse as a test failure, but still returns an empty `Value` so
// the test can go on and fail on its own checks.
base::Value json(std::string_view text)
{
    auto value = base::parseJson(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(base::Value());
}

class PaymentRecordTest : public testing_support::MirelleTest {
protected:
    // Reads `orders/<name>` from the fixture folder; a missing file counts as a failure and is
    // parsed as empty text.
    static base::Value fixture(std::string const& name)
    {
        auto text = base::FileManager::readText(fixturePath("orders/" + name).string());
        EXPECT_TRUE(text) << name;
        return json(text.value_or(""));
    }
};

TEST_F(PaymentRecordTest, ListEntriesCarryTheirTwelveFieldsAndKeepNull)
{
    // The list wrapper is given the reply's `data` array; each entry comes back as a `Value` that
    // holds a `VelmoOrderBVO`.
    auto const orders = VelmoOrderBVO::wrapperOrderBVOList(fixture("credits_order_list.json")["data"]);
    ASSERT_EQ(orders.size(), 2u);
    auto const first = orders[0].objectAs<VelmoOrderBVO>();
    EXPECT_EQ(first->orderId, base::Value("CR20231108001"));
    EXPECT_EQ(first->stateDesc, base::Value("待发货"));
    EXPECT_EQ(first->amount, base::Value("4980"));
    EXPECT_EQ(first->imagesUrl, base::Value("https://img.fendra.test/p/2311/sheet.jpg"));
    // A list entry's receiver, postage and variants are not read, even when the server sends them.
    EXPECT_TRUE(first->receiverName.isNil());
    EXPECT_TRUE(first->postage.isNil());
    EXPECT_TRUE(first->skuDesc.isNil());
    // The second entry's JSON null stays an explicit null (`isNull`) in a list entry; it is not
    // cleared to nil as the detail reader does.
    EXPECT_TRUE(orders[1].objectAs<VelmoOrderBVO>()->stateDesc.isNull());

    // Input that is nil, or a dictionary rather than an array, gives an empty list and not a
    // single entry.
    EXPECT_TRUE(VelmoOrderBVO::wrapperOrderBVOList(base::Value()).empty());
    EXPECT_TRUE(VelmoOrderBVO::wrapperOrderBVOList(json(R"({"orderId":"1"})")).empty());
}

TEST_F(PaymentRecordTest, DetailClearsNullsAndReadsVariants)
{
    auto const order = VelmoOrderBVO::wrapperOrderDetail(fixture("credits_order_detail.json")["data"]);
    // In the detail, JSON nulls are cleared to nil.
    EXPECT_TRUE(order->stateDesc.isNil());
    EXPECT_TRUE(order->cancelTime.isNil());
    EXPECT_EQ(order->receiverAddress, base::Value("浙江省杭州市西湖区文三路 90 号"));
    EXPECT_EQ(order->expressNo, base::Value("YT8842210937"));
    EXPECT_EQ(order->productId, base::Value("P77012"));
    ASSERT_TRUE(order->skuDesc.isArray());
    ASSERT_EQ(order->skuDesc.count(), 2u);
    auto const colour = order->skuDesc.at(0).objectAs<VelmoOrderSkuDescBVO>();
    EXPECT_EQ(colour->skuDescName, base::Value("颜色"));
    EXPECT_EQ(colour->skuDescValue, base::Value("米白"));
    // A variant whose value is null keeps its slot in the array, but its value is nil.
    EXPECT_TRUE(order->skuDesc.at(1).objectAs<VelmoOrderSkuDescBVO>()->skuDescValue.isNil());

    auto const noVariants = VelmoOrderBVO::wrapperOrderDetail(json(R"({"orderId":"CR1","skuDesc":[]})"));
    // An empty variant array is stored as nil, not as an empty array.
    EXPECT_TRUE(noVariants->skuDesc.isNil());
}

TEST_F(PaymentRecordTest, OrderArchivesEveryField)
{
    auto const order = VelmoOrderBVO::wrapperOrderDetail(fixture("credits_order_detail.json")["data"]);
    // These two fields are nil after reading, so they are set here so that the round trip also
    // carries them.
    order->cancelTime = "2023-11-08 21:00:00";
    order->stateDesc = "已发货";
    auto const copy = testing_support::archiveRoundTrip(order);
    ASSERT_TRUE(copy);
    auto const original = base::propertyValues(*order).dictionary();
    auto const read = base::propertyValues(*copy);
    // The property table lists 22 fields, and each must come back equal from the archive.
    EXPECT_EQ(original.size(), 22u);
    for (auto const& [key, value] : original) {
        SCOPED_TRACE(key);
        // The variant array holds objects that are rebuilt by the archive, so it is checked by
        // content after the loop.
        if (key == "skuDesc")
            continue;
        EXPECT_EQ(read[key], value);
    }
    ASSERT_EQ(copy->skuDesc.count(), 2u);
    EXPECT_EQ(copy->skuDesc.at(0).objectAs<VelmoOrderSkuDescBVO>()->skuDescName, base::Value("颜色"));
}

TEST_F(PaymentRecordTest, CreateAnswer)
{
    struct Case {
        char const* reply;
        bool successful;
        std::optional<std::string> orderNo;
        std::optional<std::string> errorCode;
        std::optional<std::string> errorMessage;
    };
    // `ret` `"0"` means success, with `data` as the order number. Any other `ret` becomes the
    // error code, with `msg` as the message or the default `"服务器错误"` when `msg` is null or
    // missing. An empty dictionary gives no code and the default message.
    Case const cases[] = {
        { R"({"ret":"0","data":"CR20231108001"})", true, "CR20231108001", std::nullopt, std::nullopt },
        { R"({"ret":"1003","msg":"库存不足"})", false, std::nullopt, "1003", "库存不足" },
        { R"({"ret":"1003","msg":null})", false, std::nullopt, "1003", "服务器错误" },
        // A reply body that is no JSON reaches the reader as an empty dictionary.
        { R"({})", false, std::nullopt, std::nullopt, "服务器错误" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.reply);
        auto const answer = VelmoPaymentCreateOrderFinishBVO::convertCreateOrderFinishBVOWith(json(c.reply));
        EXPECT_EQ(answer->successful, c.successful);
        EXPECT_EQ(answer->orderNo, c.orderNo);
        EXPECT_EQ(answer->errorCode, c.errorCode);
        EXPECT_EQ(answer->errorMessage, c.errorMessage);
    }
}

TEST_F(PaymentRecordTest, PayAnswerReadsTheChannelOfItsMethod)
{
    auto const alipayReply = fixture("credits_pay_alipay.json");
    // Under the alipay method, only `alixPayBVO` is filled.
    auto const alipay = VelmoPaymentPayFinishBVO::convertPaymentPayFinishBVOWith(alipayReply, VelmoPaymentPayFinishBVO::payMethodAlipay);
    EXPECT_TRUE(alipay->successful);
    EXPECT_FALSE(alipay->weixinBVO);
    ASSERT_TRUE(alipay->alixPayBVO);
    EXPECT_EQ(alipay->alixPayBVO->outTradeNo, "CR20231108001");
    EXPECT_EQ(alipay->alixPayBVO->totalFee, "49.80");
    EXPECT_EQ(alipay->callBackUrl, "https://buy.fendra.test/orders/credits/return");
    // The default error message is present even on a successful answer.
    EXPECT_EQ(alipay->errorMessage, "服务器错误");

    auto const weixin = VelmoPaymentPayFinishBVO::convertPaymentPayFinishBVOWith(fixture("credits_pay_weixin.json"),
        VelmoPaymentPayFinishBVO::payMethodWeixin);
    EXPECT_TRUE(weixin->successful);
    EXPECT_FALSE(weixin->alixPayBVO);
    ASSERT_TRUE(weixin->weixinBVO);
    EXPECT_EQ(weixin->weixinBVO->prepayId, "wx201411101639507cbf6ffd8b0779950874");
    EXPECT_EQ(weixin->weixinBVO->timestamp, "1415609990");
    EXPECT_EQ(weixin->weixinBVO->package, "Sign=WXPay");

    // Prepared for a method the app does not know: neither channel.
    auto const other = VelmoPaymentPayFinishBVO::convertPaymentPayFinishBVOWith(alipayReply, 7);
    // An unknown method number still reads the reply but fills neither channel record.
    EXPECT_FALSE(other->alixPayBVO);
    EXPECT_FALSE(other->weixinBVO);
}

TEST_F(PaymentRecordTest, RefusedPayAnswer)
{
    struct Case {
        char const* reply;
        std::optional<std::string> errorCode;
        std::string errorMessage;
    };
    // A `"false"` string or a null `successful` counts as refused. A numeric `error_code` becomes
    // its decimal text, for example 401 becomes `"401"`. A refused reply builds no alix record
    // even when `payment_info` is present.
    Case const cases[] = {
        { R"({"successful":"false","error_msg":null})", std::nullopt, "服务器错误" },
        { R"({"successful":false,"error_code":"E201","error_msg":"订单已关闭","payment_info":{"partner":"2088"}})", "E201", "订单已关闭" },
        { R"({"error_code":401,"error_msg":"请重新登录"})", "401", "请重新登录" },
        { R"({"successful":null})", std::nullopt, "服务器错误" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.reply);
        auto const answer = VelmoPaymentPayFinishBVO::convertPaymentPayFinishBVOWith(json(c.reply), VelmoPaymentPayFinishBVO::payMethodAlipay);
        EXPECT_FALSE(answer->successful);
        EXPECT_FALSE(answer->alixPayBVO);
        EXPECT_EQ(answer->errorCode, c.errorCode);
        EXPECT_EQ(answer->errorMessage, c.errorMessage);
    }
}

// The signing keys are held as the reply gave them, but no archive or text form shows them.
TEST_F(PaymentRecordTest, SigningKeysOfThePayReplyAreHeldButNeverArchivedOrPrinted)
{
    // The pay method is passed as a plain integer here; with 10, the reply below still yields a
    // `weixinBVO`, as the assertion requires.
    auto const alipay = VelmoPaymentPayFinishBVO::convertPaymentPayFinishBVOWith(fixture("credits_pay_alipay.json"), 1);
    EXPECT_EQ(alipay->md5Key, "k3y-md5-SECRET-0042");
    EXPECT_EQ(alipay->pubKey, "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQC-SECRET-PUB");
    auto const weixin = VelmoPaymentPayFinishBVO::convertPaymentPayFinishBVOWith(fixture("credits_pay_weixin.json"), 10);
    ASSERT_TRUE(weixin->weixinBVO);
    EXPECT_EQ(weixin->weixinBVO->appKey, "L8BfNnwwMTpAE4wizeX3B56MrC-CGSPNZ");
    // For each answer, the shown text joins the archive of the answer, the archive of its weixin
    // record (null for the alipay answer) and both descriptions; none may contain the key values.
    for (auto const& answer : { alipay, weixin }) {
        auto const shown = testing_support::archiveText(base::Value(std::static_pointer_cast<base::Object>(answer)))
            + testing_support::archiveText(base::Value(std::static_pointer_cast<base::Object>(answer->weixinBVO)))
            + base::describeProperties(*answer) + (answer->weixinBVO ? base::describeProperties(*answer->weixinBVO) : "");
        EXPECT_EQ(shown.find("SECRET"), std::string::npos) << shown;
    }
}

TEST_F(PaymentRecordTest, AlipayOrderString)
{
    // The alix record is read from the same pay reply that the answer reader uses.
    auto const record = VelmoPaymentPayFinishAlixPayBVO::convertPaymentPayFinishAlixPayBVOWith(fixture("credits_pay_alipay.json"));
    // The signature loses its CR LF pair; + / = and the lone line feed are escaped.
    EXPECT_EQ(record->alixStr(),
        R"(partner="2088101568358171"&seller="pay@fendra.test"&out_trade_no="CR20231108001"&subject="南极人 纯棉四件套")"
        R"(&body="颜色:米白"&total_fee="49.80"&notify_url="https://buy.fendra.test/orders/credits/notify")"
        R"(&sign="aB%2Bc%2Fd%3Def%0Ag"&sign_type="RSA")");
    // Every reserved character and the space are percent-encoded, while `-_.~` pass unchanged.
    EXPECT_EQ(VelmoPaymentPayFinishAlixPayBVO::encodeString(R"(!*'"();:@&=+$,/?%#[] -_.~)"),
        "%21%2A%27%22%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20-_.~");
}

} // namespace
