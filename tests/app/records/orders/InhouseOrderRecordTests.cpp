/*
 * Checks how in-house order records are built from server replies: list elements, create replies,
 * version six orders, cash coupons and meal suits. Replies come from the in-house fixture's files
 * or from inline JSON. Each record is checked field by field, then round-tripped through the
 * archive helpers, whose texts must match. The version six test also fills each stored property
 * with its sample through the property table, so any property the archive or the copy drops shows
 * up.
 */
#include "app/records/orders/KDOrderV6Vo.h"
#include "app/records/orders/KDOrderVo.h"
#include "app/records/orders/KDPaymentCashCouponVo.h"
#include "app/records/orders/KDPaymentSuitsVo.h"
#include "platform/base/PropertyTable.h"
#include "tests/app/orders/inhouse/InhouseTest.h"
#include "tests/support/ArchiveRoundTrip.h"

using app::KDOrderV6Vo;
using app::KDOrderVo;
using app::KDPaymentCashCouponVo;
using app::KDPaymentSuitsVo;
using testing_support::archiveRoundTrip;
using testing_support::archiveText;

namespace {

class InhouseOrderRecordTest : public orders_testing::InhouseTest { };

TEST_F(InhouseOrderRecordTest, OrderListElementsReadTheirKeys)
{
    auto const reply = fixtureJson("inhouse_orders.json");
    auto const& data = reply["data"].array();
    // The first element is fully filled: numbers keep their fractions, flags read true, and the
    // refund notes come back as a one-item array.
    auto order = KDOrderVo::fromListElement(data[0]);
    EXPECT_EQ(order->orderNo, "201405011000123");
    EXPECT_EQ(order->productName, "海底捞双人套餐");
    EXPECT_EQ(order->imageUrl, "http://img.mirelle.test/deal/123.jpg");
    EXPECT_EQ(order->payment, 0); // JSON null
    EXPECT_EQ(order->couponPrice, 5);
    EXPECT_EQ(order->total, 198.5);
    EXPECT_EQ(order->productPrice, 99.25);
    EXPECT_EQ(order->productNum, 2);
    EXPECT_EQ(order->orderProcess, 3);
    EXPECT_TRUE(order->isRefund);
    EXPECT_TRUE(order->clientMarkUsed);
    EXPECT_EQ(order->dealId, "123");
    EXPECT_EQ(order->shopId, "5521");
    EXPECT_EQ(order->refundDescription, base::Value(base::Array { "a" }));
    EXPECT_EQ(order->msg, std::nullopt);

    // A sparse element with only blank refund notes gives nil notes, and its missing deal id gives
    // none rather than empty text.
    auto sparse = KDOrderVo::fromListElement(data[1]);
    EXPECT_TRUE(sparse->refundDescription.isNil()) << "only blank notes";
    EXPECT_EQ(sparse->total, 32);
    EXPECT_EQ(sparse->dealId, std::nullopt);
    EXPECT_FALSE(sparse->isRefund);

    auto restored = archiveRoundTrip(order);
    ASSERT_TRUE(restored);
    EXPECT_EQ(archiveText(restored), archiveText(order));
}

TEST_F(InhouseOrderRecordTest, CreateRepliesFillTheOrderFromItsInfo)
{
    auto reply = base::parseJson(R"({"successful": 1, "order_info": {"subject": "必胜客 欢乐套餐", "out_trade_no": "T88",
        "order_no": "201406010088", "url": "http://m.mirelle.test/pay/88", "total_fee": "88.80"}})");
    // Fields come from order_info. total_fee arrives as the text 88.80 and is read as a number,
    // hence the double comparison.
    auto order = KDOrderVo::fromCreateReply(*reply);
    EXPECT_EQ(order->productName, "必胜客 欢乐套餐");
    EXPECT_EQ(order->siteOrderNO, "T88");
    EXPECT_EQ(order->orderNo, "201406010088");
    EXPECT_EQ(order->url, "http://m.mirelle.test/pay/88");
    EXPECT_DOUBLE_EQ(order->total, 88.8);

    // An empty reply leaves every field at its default, so its archive equals that of a new order.
    auto empty = KDOrderVo::fromCreateReply(base::Value::emptyDictionary());
    EXPECT_EQ(archiveText(empty), archiveText(std::make_shared<KDOrderVo>()));
}

TEST_F(InhouseOrderRecordTest, VersionSixOrdersTakeTheKeysThatNameFields)
{
    auto const reply = fixtureJson("inhouse_orders_v6.json");
    auto const& data = reply["data"].array();
    auto order = KDOrderV6Vo::fromDictionary(data[0]);
    EXPECT_EQ(order->orderNo, "V6-20140601-88");
    // Status and pay method are derived from the stored keys; data[1] shows a second status, 5.
    EXPECT_EQ(order->clientOrderStatusV6(), 3);
    EXPECT_EQ(order->payMethodFlag(), 7);
    EXPECT_EQ(order->shopId, "9001");
    EXPECT_EQ(order->total, base::Value(88.8));
    EXPECT_EQ(order->lotteriesUrl, "http://m.mirelle.test/lottery/88");
    EXPECT_TRUE(order->subOrders.isArray()) << "kept as the server sent it";
    EXPECT_EQ(order->supplier, std::nullopt);
    // Keys that are not fields read as nil rather than failing.
    EXPECT_TRUE(base::valueForKey(*order, "notAField").isNil());
    EXPECT_EQ(KDOrderV6Vo::fromDictionary(data[1])->clientOrderStatusV6(), 5);

    // Every stored field survives the archive and the copy.
    for (auto const& property : base::PropertyTable::forClass("KDOrderV6Vo")->all())
        property.set(*order, property.sample());
    // Each property now holds its sample, such as 样例 for lotteriesUrl, so the two texts differ
    // only if the archive drops a property.
    auto restored = archiveRoundTrip(order);
    ASSERT_TRUE(restored);
    EXPECT_EQ(archiveText(restored), archiveText(order));
    EXPECT_EQ(restored->lotteriesUrl, "样例");
    auto copy = base::copyRecordAs(*order);
    ASSERT_TRUE(copy);
    // copyRecordAs makes a new object, not the same pointer, with equal archived fields.
    EXPECT_NE(copy, order);
    EXPECT_EQ(archiveText(copy), archiveText(order));
}

TEST_F(InhouseOrderRecordTest, CouponsReadByTheApiAndByTheService)
{
    auto coupon = base::parseJson(R"({"status": 1, "save_on": 10.5, "couponNo": "CP-7788", "start_time": "2014-05-01 10:00:00",
        "end_date": "2014-06-01", "type": 2, "msg": "满100可用", "scope_desc": "全场通用", "select_type": 3,
        "sendChannel": 4, "limit_des": "每单限用一张"})");
    // The API reader takes couponNo and cuts start_time to its date part, 2014-05-01 here.
    auto fromApi = KDPaymentCashCouponVo::fromPaymentApi(*coupon);
    ASSERT_TRUE(fromApi);
    EXPECT_EQ(fromApi->couponNumber, "CP-7788");
    EXPECT_EQ(fromApi->startDate, "2014-05-01");
    EXPECT_EQ(fromApi->limitDes, "每单限用一张");
    EXPECT_EQ(fromApi->couponState, 1);
    EXPECT_EQ(fromApi->price, 10.5);
    EXPECT_EQ(fromApi->couponType, 2);
    EXPECT_EQ(fromApi->selectType, 3);
    EXPECT_EQ(fromApi->sendChannel, 4);
    EXPECT_EQ(fromApi->endDate, "2014-06-01");
    EXPECT_EQ(fromApi->scopeDesc, "全场通用");

    // The service reader takes the coupon number but reads no start date or limit text.
    auto fromService = KDPaymentCashCouponVo::fromPaymentService(*coupon);
    ASSERT_TRUE(fromService);
    EXPECT_EQ(fromService->couponNumber, "CP-7788");
    EXPECT_EQ(fromService->startDate, std::nullopt);
    EXPECT_EQ(fromService->limitDes, std::nullopt);

    // Once present, coupon_no wins over couponNo. A missing start_time gives an empty start date
    // rather than none.
    coupon->mutableDictionary().set("coupon_no", "CP-0001");
    coupon->mutableDictionary().remove("start_time");
    auto preferred = KDPaymentCashCouponVo::fromPaymentApi(*coupon);
    EXPECT_EQ(preferred->couponNumber, "CP-0001");
    EXPECT_EQ(preferred->startDate, "");

    // Empty input yields no coupon and an empty list. The service list reader returns one coupon
    // per element.
    EXPECT_FALSE(KDPaymentCashCouponVo::fromPaymentApi({}));
    EXPECT_FALSE(KDPaymentCashCouponVo::fromPaymentService({}));
    EXPECT_TRUE(KDPaymentCashCouponVo::listFromPaymentApi({}).empty());
    EXPECT_EQ(KDPaymentCashCouponVo::listFromPaymentService(base::Array { *coupon, *coupon }).size(), 2u);
}

TEST_F(InhouseOrderRecordTest, SuitsKeepNumericIdsAsTextAndArchiveUnderTheReplyKey)
{
    auto suits = KDPaymentSuitsVo::listFromReply(
        *base::parseJson(R"([{"name": "单人餐", "price": 49, "mis_suit_id": 7}, {"name": "双人餐", "price": "89.5", "mis_suit_id": "S-2"}])"));
    ASSERT_EQ(suits.size(), 2u);
    auto first = suits[0].objectAs<KDPaymentSuitsVo>();
    // A numeric mis_suit_id of 7 becomes the text "7", while price stays as sent: a number here,
    // and the text 89.5 in the second suit.
    EXPECT_EQ(first->misSuitId, "7");
    EXPECT_EQ(first->price, base::Value(49));
    EXPECT_EQ(suits[1].objectAs<KDPaymentSuitsVo>()->misSuitId, "S-2");

    // The archive key is the reply's mis_suit_id, not the field name.
    EXPECT_NE(archiveText(first).find(R"("mis_suit_id")"), std::string::npos);
    auto restored = archiveRoundTrip(first);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->misSuitId, "7");
    EXPECT_EQ(restored->name, "单人餐");
}

} // namespace
