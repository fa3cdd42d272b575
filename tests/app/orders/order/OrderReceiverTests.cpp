#include "app/orders/addresses/VelmoAddressListVCL.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverErrorCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverSetCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverTitleCell.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "platform/ui/Button.h"
#include "tests/app/orders/order/OrderTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

constexpr char const* twoAddresses = R"({"ret":0,"data":[{"id":"20101","receiverName":"王小红","mobile":"13800138000",)"
                                     R"("provinceId":"110000","provinceName":"北京","cityName":"北京市","countyName":"朝阳区",)"
                                     R"("address":"建国路88号","isDefault":1},{"id":"20102","receiverName":"王建国",)"
                                     R"("mobile":"13900139000","provinceId":"330000","provinceName":"浙江","cityName":"杭州市",)"
                                     R"("countyName":"西湖区","address":"文三路478号","isDefault":0}]})";
constexpr char const* secondOnly = R"({"ret":0,"data":[{"id":"20102","receiverName":"王建国","mobile":"13900139000",)"
                                   R"("provinceId":"330000","provinceName":"浙江","cityName":"杭州市","countyName":"西湖区",)"
                                   R"("address":"文三路478号","isDefault":1}]})";

class OrderReceiverTest : public order_testing::OrderTest {
protected:
    // The address list the screen opened on top, its first load answered.
    std::shared_ptr<VelmoAddressListVCL> listOnTop(std::string const& reply, int status = 200)
    {
        clock().advance(1);
        auto list = std::dynamic_pointer_cast<VelmoAddressListVCL>(navigation->topViewController());
        EXPECT_TRUE(list);
        if (!list)
            return nullptr;
        EXPECT_EQ(lastPath(), std::string(host) + "/address");
        answer(reply, status);
        return list;
    }
    // The list's own back button (the bar's first button), as a person presses it.
    void tapBack(VelmoAddressListVCL& list)
    {
        std::shared_ptr<ui::Button> back;
        for (auto const& view : list.kdNavigatorView()->subviews()) {
            if ((back = std::dynamic_pointer_cast<ui::Button>(view)))
                break;
        }
        EXPECT_TRUE(back && testing_support::tap(back));
        clock().advance(1);
    }
    bool readable(std::string const& text)
    {
        auto const texts = testing_support::visibleTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Submitting sends nothing and asks for a receiver.
    void submitAsksForAReceiver()
    {
        auto const sent = transport().requests().size();
        ASSERT_TRUE(testing_support::tapText(VelmoPaymentCreateOrderVCL::submitTitle));
        EXPECT_EQ(transport().requests().size(), sent);
        auto alert = topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->tag(), VelmoPaymentCreateOrderVCL::noReceiverAlertTag);
        tapAlert("取消");
    }
};

// After a failed load the list opens with the "-1" placeholder to mark. Whatever the list does
// then (loads nothing, fails, or loads addresses none of which is tapped), the placeholder it
// hands back is no receiver: the screen still says the addresses didn't load, and no order goes.
TEST_F(OrderReceiverTest, TheListsPlaceholderNeverBecomesTheReceiver)
{
    struct Case {
        char const* name;
        char const* reply;
        int status;
    };
    Case const cases[] = {
        { "the list is empty", R"({"ret":0,"data":[]})", 200 },
        { "the list fails too", "", 500 },
        { "the list holds others", twoAddresses, 200 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = open(product(), "", 500);
        ASSERT_TRUE(testing_support::tapText(VelmoPaymentCreateOrderReceiverErrorCell::buttonTitle));
        auto list = listOnTop(c.reply, c.status);
        ASSERT_TRUE(list);
        tapBack(*list);
        ASSERT_EQ(navigation->topViewController(), screen);
        EXPECT_FALSE(screen->orderModel()->receiver());
        EXPECT_TRUE(readable(VelmoPaymentCreateOrderReceiverErrorCell::buttonTitle)) << ui::describeScreen();
        EXPECT_FALSE(readable("收货人："));
        submitAsksForAReceiver();
        navigation->popToRootViewController(false);
        clock().advance(1);
    }
}

// The receiver chosen in the list may be deleted from there (管理地址, the address, 删除): once
// the list has loaded again without it, the screen no longer names it and picks the default
// address again, as when it opened. A list that couldn't load can't tell: the receiver stays,
// and the server has the last word.
TEST_F(OrderReceiverTest, AReceiverTheListNoLongerHoldsIsDropped)
{
    struct Case {
        char const* name;
        char const* reloaded;
        int status;
        bool dropped;
        char const* receiver; // nullptr: none
    };
    Case const cases[] = {
        { "another address is left", secondOnly, 200, true, "王建国" },
        { "no address is left", R"({"ret":0,"data":[]})", 200, true, nullptr },
        { "the list can't load", "", 500, false, "王小红" },
        { "it is still there", twoAddresses, 200, false, "王小红" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = open(product());
        ASSERT_TRUE(testing_support::tapText(VelmoPaymentCreateOrderReceiverTitleCell::editTitle));
        auto list = listOnTop(twoAddresses);
        ASSERT_TRUE(list);
        // Back from the addresses' own screens, the list loads again.
        list->viewWillAppear(false);
        answer(c.reloaded, c.status);
        clock().advance(3); // a person waits for a toast to go
        tapBack(*list);
        ASSERT_EQ(navigation->topViewController(), screen);
        if (c.dropped) {
            // The screen's own load of the default address.
            EXPECT_EQ(lastQuery()["default"], "1");
            answer(c.reloaded);
        }
        EXPECT_TRUE(transport().pending().empty());
        EXPECT_EQ(readable("王小红"), c.receiver && std::string(c.receiver) == "王小红") << ui::describeScreen();
        if (c.receiver) {
            ASSERT_TRUE(screen->orderModel()->receiver());
            EXPECT_EQ(screen->orderModel()->receiver()->receiverName, c.receiver);
            EXPECT_TRUE(readable(c.receiver)) << ui::describeScreen();
        } else {
            EXPECT_FALSE(screen->orderModel()->receiver());
            EXPECT_TRUE(readable(VelmoPaymentCreateOrderReceiverSetCell::buttonTitle)) << ui::describeScreen();
            submitAsksForAReceiver();
        }
        navigation->popToRootViewController(false);
        clock().advance(1);
    }
}

// A price that reads as no number makes no order: submitting says why and sends nothing. A price
// of 0 is a price.
TEST_F(OrderReceiverTest, AnOrderWithoutARealPriceIsNotSent)
{
    struct Case {
        char const* name;
        std::optional<std::string> price;
        bool sent;
    };
    Case const cases[] = {
        { "no price", std::nullopt, false },
        { "an empty price", "", false },
        { "a price of words", "面议", false },
        { "a price of 0", "0", true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = product();
        item->price = c.price;
        auto screen = open(item);
        auto const sent = transport().requests().size();
        ASSERT_TRUE(testing_support::tapText(VelmoPaymentCreateOrderVCL::submitTitle));
        if (c.sent) {
            EXPECT_EQ(transport().requests().size(), sent + 1);
            EXPECT_EQ(lastPath(), std::string(host) + "/orders/credits/create");
            answer(R"({"ret":"1","msg":"库存不足"})");
        } else {
            EXPECT_EQ(transport().requests().size(), sent);
            auto alert = topAlert();
            ASSERT_TRUE(alert);
            EXPECT_TRUE(alert->findByText(VelmoPaymentCreateOrderModel::priceUnknownMessage));
        }
        tapAlert("确定");
        navigation->popToRootViewController(false);
        clock().advance(1);
    }
}

// The model itself sends no order it can't make, whoever calls it.
TEST_F(OrderReceiverTest, TheModelSendsNoOrderWithoutARealReceiverOrPrice)
{
    struct Case {
        char const* name;
        char const* receiverId; // nullptr: none
        char const* price;
        char const* message;
    };
    Case const cases[] = {
        { "no receiver", nullptr, "1990", VelmoPaymentCreateOrderModel::noReceiverMessage },
        { "the placeholder", "-1", "1990", VelmoPaymentCreateOrderModel::noReceiverMessage },
        { "an address without an id", "", "1990", VelmoPaymentCreateOrderModel::noReceiverMessage },
        { "an address that is gone", "0", "1990", VelmoPaymentCreateOrderModel::noReceiverMessage },
        { "no price", "20101", "", VelmoPaymentCreateOrderModel::priceUnknownMessage },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = VelmoPaymentCreateOrderModel::create();
        auto item = product();
        item->price = c.price;
        model->setProductVo(item);
        if (c.receiverId) {
            auto receiver = std::make_shared<VelmoAddressListVo>();
            receiver->idStr = c.receiverId;
            receiver->receiverName = "王小红";
            model->setReceiver(receiver);
        }
        base::Value result;
        int failures = 0;
        model->createOrder(
            {}, [&result](base::Value const& value) { result = value; }, [&failures](auto const&) { ++failures; });
        EXPECT_TRUE(transport().requests().empty());
        EXPECT_EQ(result["errorMessage"].toText(), c.message);
        EXPECT_EQ(failures, 0);
    }
}

} // namespace
