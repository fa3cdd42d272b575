#include "app/account/services/KDPassportApi.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/payment/VelmoPaymentCreateOrderModel.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/orders/VelmoPaymentCreateOrderFinishBVO.h"
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"
#include "app/records/orders/VelmoPaymentProductVo.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/RunLoop.h"
#include "tests/tools/standin/StandinTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The order model against the stand-in's credits-order endpoints, signed in through the
// stand-in passport with the sample user's default address (Beijing): the server works out the
// totals itself and refuses an order whose totals differ from its own.
class OrderStandinTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        std::optional<base::Dictionary> reply;
        ASSERT_TRUE(passportSignIn(reply));
        ASSERT_TRUE(reply);
        app::VelmoDataModelSingleton::sharedInstance()->session().user = app::KDUserVo::convertJSONToUser(base::Value(*reply));
        model = app::VelmoPaymentCreateOrderModel::create();
        bool loaded = false;
        // Both callbacks end the wait, so a failed load does not stall the test for the full ten
        // seconds. Instead it shows up as a missing receiver at the assertion after the wait.
        model->getReceivers(
            {}, [&](base::Value const&) { loaded = true; }, [&](kd::KDErrorDescription const&) { loaded = true; });
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return loaded; }, 10.0));
        ASSERT_TRUE(model->receiver());
    }
    void TearDown() override
    {
        model.reset();
        StandinTest::TearDown();
    }

    // The catalogue's bedding set (P77012): postage paid only in the listed provinces.
    static std::shared_ptr<app::VelmoPaymentProductVo> bedding()
    {
        auto product = std::make_shared<app::VelmoPaymentProductVo>();
        product->sellerId = "S1001";
        product->tradeCode = "T7701";
        product->productId = "P77012";
        product->skuNum = "77012-01";
        product->score = "100";
        product->price = "1990";
        product->title = "南极人 纯棉四件套 1.8米床";
        product->maxBuyLimit = 5;
        product->stockCount = 12;
        product->postType = 1;
        // These are the province codes that pay postage; any other province ships free. Postage is
        // the first piece's fee plus the added fee for each further piece: for 3 pieces that is
        // 1000 + 500 × 2 = 2000.
        product->noFree = "650000,540000,150000";
        product->firstPostPrice = "1000";
        product->addPostPrice = "500";
        return product;
    }

    // Creates the order (and asks for its payment); the completion's result, or the failure's.
    base::Value create()
    {
        bool ended = false;
        // If the ten-second wait runs out, this empty dictionary is returned unchanged. It carries
        // no errorMessage and is not nil, so the callers' checks fail.
        base::Value result = base::Value::emptyDictionary();
        // A refusal from the server comes back through the completion as a dictionary with
        // errorMessage. A successful order comes back as nil. The failure callback is the only one
        // that puts an error code under "failed".
        model->createOrder(
            {}, [&](base::Value const& value) { result = value, ended = true; },
            [&](kd::KDErrorDescription const& error) { result = base::Dictionary { { "failed", error.errorCode } }, ended = true; });
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return ended; }, 10.0));
        return result;
    }

    // A new model is created in each test's setup, so orders and products from one test never
    // reach another.
    std::shared_ptr<app::VelmoPaymentCreateOrderModel> model;
};

TEST_F(OrderStandinTest, TheServerAgreesWithTheAppsTotalsAndPreparesThePayment)
{
    struct Case {
        char const* name;
        char const* province;
        int count;
        char const* total;
        char const* fee;
    };
    // The totals are in fen, the price being 1990. With 3 pieces, 1990 × 3 = 5970. Province 650000
    // is in the bedding's postage list, so its total adds 2000 to make 7970. The fee is the same
    // total in yuan, as it appears in the payment string.
    Case const cases[] = {
        { "a province that pays no postage", "110000", 3, "5970", "59.7" },
        { "a province that pays postage", "650000", 3, "7970", "79.7" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The province is changed on the model's receiver only, so the server never sees it.
        model->setProductVo(bedding());
        model->receiver()->provinceId = c.province;
        model->setProductCount(c.count);
        // This is the total the app works out locally, before anything is sent to the server.
        EXPECT_EQ(model->totalPrice(), c.total);
        if (std::string(c.province) != "110000") {
            // The server goes by the address it keeps (Beijing, no postage): an app that
            // charges postage sends totals the server doesn't agree with.
            auto refused = create();
            ASSERT_TRUE(refused.isDictionary());
            EXPECT_EQ(refused["errorMessage"].toText(), "订单金额有变化，请重新下单");
            continue;
        }
        // The Beijing case sends totals that match the server's, so the order is made and its
        // payment is prepared in the same call.
        auto result = create();
        EXPECT_TRUE(result.isNil()) << result.description();
        ASSERT_TRUE(model->orderFinishBVO());
        EXPECT_TRUE(model->orderFinishBVO()->successful);
        ASSERT_TRUE(model->payFinishBVO());
        ASSERT_TRUE(model->payFinishBVO()->successful);
        ASSERT_TRUE(model->payFinishBVO()->alixPayBVO);
        auto const order = model->payFinishBVO()->alixPayBVO->alixStr();
        // value_or("?") makes a missing order number fail this search instead of matching an empty
        // quoted value.
        EXPECT_NE(order.find("out_trade_no=\"" + model->orderFinishBVO()->orderNo.value_or("?") + "\""), std::string::npos) << order;
        EXPECT_NE(order.find(std::string("total_fee=\"") + c.fee + "\""), std::string::npos) << order;
    }
}

TEST_F(OrderStandinTest, TheServerRefusesOrdersItCannotFill)
{
    struct Case {
        char const* name;
        std::function<void(app::VelmoPaymentProductVo&)> change;
        int count;
        char const* message;
    };
    // The first two cases change what the app charges, so the server's own totals differ from the
    // order's. The third names a SKU the server does not know. The fourth asks for 6 pieces, one
    // more than the bedding's maxBuyLimit of 5.
    Case const cases[] = {
        { "a cheaper price", [](auto& product) { product.price = "100"; }, 1, "订单金额有变化，请重新下单" },
        { "fewer points", [](auto& product) { product.score = "10"; }, 1, "订单金额有变化，请重新下单" },
        { "an unknown SKU", [](auto& product) { product.skuNum = "77012-99"; }, 1, "商品不存在" },
        { "more than the limit", [](auto&) {}, 6, "超出购买数量限制" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto product = bedding();
        // The change is applied to a fresh product, so the cases never affect each other.
        c.change(*product);
        model->setProductVo(product);
        model->setProductCount(c.count);
        auto result = create();
        ASSERT_TRUE(result.isDictionary()) << result.description();
        EXPECT_EQ(result["errorMessage"].toText(), c.message);
    }
}

} // namespace
