/*
 * Checks how the in-house payment records read a server reply and turn it into what the pay
 * channels take. One group covers the order string for the Alipay channel. Another covers the
 * tenpay gate page. A third covers the UnionPay XML document. Records come from JSON fixtures
 * through `fromReply`, or are built directly, and the test then reads their fields and their
 * derived strings.
 */
#include "app/records/orders/KDPaymentParamResultVo.h"
#include "app/records/orders/KDUnionPayVo.h"
#include "app/records/orders/PaymentXml.h"
#include "platform/net/Url.h"
#include "tests/app/orders/inhouse/InhouseTest.h"

using app::KDPaymentParamResultVo;
using app::KDUnionPayVo;

namespace {

class InhousePaymentParamRecordTest : public orders_testing::InhouseTest { };

TEST_F(InhousePaymentParamRecordTest, AlipayRepliesGiveTheOrderString)
{
    auto pay = KDPaymentParamResultVo::fromReply(fixtureJson("inhouse_pay_alipay.json"));
    EXPECT_EQ(pay->callBackUrl, "http://m.mirelle.test/pay/back");
    EXPECT_EQ(pay->md5Key, "k9Wq2xVb7Tz4");
    EXPECT_EQ(pay->sellerAccountName, "pay@mirelle.test");
    EXPECT_EQ(pay->pubKey, "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQC");
    EXPECT_EQ(pay->notifyUrl, "http://api.mirelle.test/orders/notify");
    EXPECT_EQ(pay->sellerid, std::nullopt);
    // The sign loses its CR LF and is escaped; the values the server signed go as they are.
    EXPECT_EQ(pay->alixStr(),
        R"(partner="2088101122136241"&seller="pay@mirelle.test"&out_trade_no="T201406010088")"
        R"(&subject="必胜客 欢乐套餐 & 饮料"&body="2份 <双人>"&total_fee="88.80")"
        R"(&notify_url="http://api.mirelle.test/orders/notify"&sign="ab%2Bcd%2Fef%3D%3D"&sign_type="RSA")");
    // `encodeString` keeps only letters, digits and `~-_.`; it percent-encodes every other
    // character, and a non-ASCII character becomes its UTF-8 bytes (the last character turns into
    // three `%XX` groups).
    EXPECT_EQ(KDPaymentParamResultVo::encodeString("a b\"!*'();:@&=+$,/?%#[]~-_.支"),
        "a%20b%22%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D~-_.%E6%94%AF");
    // A fresh record still yields all nine keys in the same order, each with an empty quoted
    // value, so the string never drops a key.
    EXPECT_EQ(std::make_shared<KDPaymentParamResultVo>()->alixStr(),
        R"(partner=""&seller=""&out_trade_no=""&subject=""&body=""&total_fee=""&notify_url=""&sign=""&sign_type="")");
    // The text form of the record must not contain the md5 key that was read from the reply.
    EXPECT_EQ(base::describeProperties(*pay).find("k9Wq2xVb7Tz4"), std::string::npos) << "the signing key is a secret";
}

TEST_F(InhousePaymentParamRecordTest, CallBackAndNotifyAddresses)
{
    struct Case {
        char const* reply;
        char const* callBack;
        char const* notify;
    };
    Case const cases[] = {
        { R"({"call_back_url": "http://m.mirelle.test/back", "payment_info": {"notify_url": "http://n.test/n"}})",
            "http://m.mirelle.test/back", "http://n.test/n" },
        { R"({"call_back_url": "http://m.mirelle.test/back?a=1?b", "payment_info": {"notify_url": "http://n.test/n", "token_id": "T1"}})",
            "http://m.mirelle.test/back", "http://n.test/n" },
        { R"({"payment_info": {"notify_url": "http://n.test/n", "token_id": "T1", "bargainor_id": "B1"}})", nullptr,
            "tenpayfendra://payresult?result=${result}&retcode=${retcode}&retmsg=${retmsg}&sp_data=${sp_data}" },
        { R"({"call_back_url": null, "payment_info": null})", nullptr, nullptr },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.reply);
        auto pay = KDPaymentParamResultVo::fromReply(*base::parseJson(c.reply));
        EXPECT_EQ(pay->callBackUrl, c.callBack ? std::optional<std::string>(c.callBack) : std::nullopt);
        EXPECT_EQ(pay->notifyUrl, c.notify ? std::optional<std::string>(c.notify) : std::nullopt);
    }
}

TEST_F(InhousePaymentParamRecordTest, TenPayPageOnlyOnAnHttpsGate)
{
    KDPaymentParamResultVo pay;
    // The `&` and `=` in the token must be escaped so they stay inside the `token_id` query value.
    pay.tokenId = "4a5b&x=1";
    auto page = pay.tenPayWapUrl("https://wap.tenpay.test");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->absoluteString(), "https://wap.tenpay.test/cgi-bin/wappayv2.0/wappay_gate.cgi?token_id=4a5b%26x%3D1");
    // A gate that is not https gives no page at all.
    EXPECT_FALSE(pay.tenPayWapUrl("http://wap.tenpay.test"));
}

TEST_F(InhousePaymentParamRecordTest, UnionPayDocumentEscapesEveryValue)
{
    auto pay = KDUnionPayVo::fromReply(fixtureJson("inhouse_pay_unionpay.json"));
    EXPECT_EQ(pay->resultURL, "http://api.mirelle.test/unionpay/result");
    EXPECT_EQ(pay->spId, "0001");
    EXPECT_EQ(pay->sysProvider, "mirelle");
    EXPECT_EQ(pay->xmlData, std::nullopt);
    // With no `xmlData`, `toXmlString` builds the document from the record's fields.
    EXPECT_EQ(pay->toXmlString(), fixtureText("inhouse_unionpay.xml"));

    pay->xmlData = R"(<?xml version="1.0"?><cupMobile application="All"/>)";
    // Once `xmlData` is set, it is returned as it stands and the fields are ignored.
    EXPECT_EQ(pay->toXmlString(), *pay->xmlData);

    auto empty = KDUnionPayVo::fromReply(*base::parseJson(R"({"payment_info": null})"));
    // A null `payment_info` still gives the full element skeleton, with empty attributes and
    // texts.
    EXPECT_EQ(empty->toXmlString(),
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><cupMobile version="" application="All">)"
        R"(<transaction type=""><submitTime></submitTime><order id=""></order><transAmount></transAmount>)"
        R"(<terminal id=""/><merchant name="" country="" id=""/></transaction><senderSignature></senderSignature></cupMobile>)");
}

} // namespace
