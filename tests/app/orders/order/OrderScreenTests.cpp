/*
 * Drives the order screen end to end over a fake transport, fake payment SDKs and a fake clock.
 * Tests open it on a product, change the quantity, choose or add a receiver, submit and pay. A
 * submit sends the create request; the data in its reply is the order id that the pay request then
 * carries. The pay reply's payment_info goes to the Alipay or WeChat SDK, and the SDK's result
 * replaces the screen with a web page of either the order list or the new order. The fixture
 * counts pay-success notifications, so each test can see whether its road announces the payment.
 */
#include "app/orders/addresses/VelmoAddressListVCL.h"
#include "app/orders/addresses/VelmoPersonalAddressViewCTL.h"
#include "app/orders/order/VelmoPaymentCreateOrderDealCountCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverErrorCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverSetCell.h"
#include "app/web/pages/QNBaseWebVCL.h"
#include "framework/share/KDShareNotifications.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/Url.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/Wechat.h"
#include "platform/sdk/WechatMessages.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tests/app/orders/order/OrderTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

// ret "0" lets the screen go on to pay, and data is the order id the pay request must carry.
constexpr char const* created = R"({"ret":"0","data":"C20231114001","msg":"成功"})";
// A pay reply for the Alipay road; its sign holds +, / and =, which must be percent-encoded in the
// order text.
constexpr char const* payable = R"({"successful":true,"payment_info":{"partner":"2088","seller":"pay@shop.test",)"
                                R"("out_trade_no":"C20231114001","subject":"睡衣","body":"睡衣","total_fee":"29.9",)"
                                R"("notify_url":"https://buy.test/notify","sign":"c2lnbg+/=","sign_type":"RSA"}})";

class OrderScreenTest : public order_testing::OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        // The observer captures this fixture, so it is added after the base setup and counts each
        // pay-success post.
        token = base::NotificationCenter::defaultCenter().addObserver(VelmoPaymentCreateOrderVCL::paySuccessNotification, nullptr,
            [this](base::Notification const&) { ++paidNotices; });
    }
    void TearDown() override
    {
        // Removing the observer before the base teardown keeps a later post from calling into a
        // destroyed fixture.
        base::NotificationCenter::defaultCenter().removeObserver(token);
        OrderTest::TearDown();
    }

    std::shared_ptr<VelmoPaymentCreateOrderDealCountCell> countCell(VelmoPaymentCreateOrderVCL& screen)
    {
        // Row 1 is the count row in every layout.
        return cellAt<VelmoPaymentCreateOrderDealCountCell>(screen, 1);
    }
    // Submits and answers the create request and then the pay request.
    void submitAndPay(VelmoPaymentCreateOrderVCL& screen)
    {
        screen.submitAction();
        answer(created);
        // The create reply alone sends the pay request, with no step by the user between them.
        EXPECT_EQ(lastPath(), std::string(host) + "/orders/credits/pay");
        auto const& fields = transport().last().request.fields;
        std::map<std::string, std::string> form(fields.begin(), fields.end());
        // The pay request names the order by the create reply's data and pays by Alipay unless the
        // channel was changed.
        EXPECT_EQ(form["order_id"], "C20231114001");
        EXPECT_EQ(form["pay_platform"], "app");
        EXPECT_EQ(form["pay_channel"], "alipay");
        EXPECT_EQ(form["user_id"], userId);
        EXPECT_FALSE(form["additional_info"].empty());
        answer(payable);
        // Exactly one payment reached the SDK, so the caller can script its result.
        ASSERT_EQ(sdk::Alipay::shared().payments().size(), 1u);
    }
    std::string topPageUrl()
    {
        auto page = std::dynamic_pointer_cast<QNBaseWebVCL>(navigation->topViewController());
        // Asking for the view loads the page, which sets its original URL; with no web page on
        // top, the result is a marker string that matches no URL.
        if (page)
            page->view(); // loads the page
        return page && page->originalURL() ? page->originalURL()->absoluteString() : "<no page>";
    }
    bool onStack(std::shared_ptr<ui::ViewController> const& screen)
    {
        auto const& stack = navigation->viewControllers();
        return std::find(stack.begin(), stack.end(), screen) != stack.end();
    }

    base::NotificationCenter::Token token {};
    int paidNotices = 0;
};

TEST_F(OrderScreenTest, TheLimitIsTheStockWhenItHasNoneOrMore)
{
    struct Case {
        int limit;
        int stock;
        int expected;
    };
    // Creating the screen rewrites the product's limit: 0 or below, or above the stock, becomes
    // the stock (0, 10 and -1 of 5 give 5), while 3 of 5 stays 3.
    for (auto const& c : { Case { 0, 5, 5 }, Case { 10, 5, 5 }, Case { 3, 5, 3 }, Case { -1, 5, 5 } }) {
        SCOPED_TRACE(testing::Message() << c.limit << " of " << c.stock);
        auto item = product();
        item->maxBuyLimit = c.limit;
        item->stockCount = c.stock;
        // Only construction is under test here; the screen is never shown.
        auto screen = VelmoPaymentCreateOrderVCL::create(base::Dictionary { { "productVo", base::Value(item) } });
        EXPECT_EQ(item->maxBuyLimit, c.expected);
    }
}

TEST_F(OrderScreenTest, TheStepperKeepsTheQuantityBetweenOneAndTheLimit)
{
    auto item = product();
    item->maxBuyLimit = 2;
    auto screen = open(item);
    auto model = screen->orderModel();
    EXPECT_FALSE(countCell(*screen)->minusButton()->isEnabled());
    // Calling the handler directly, bypassing the disabled button, still leaves the count at one.
    screen->handleMinusBtnAction();
    EXPECT_EQ(model->productCount(), 1);

    ASSERT_TRUE(ui::Input::tap(countCell(*screen)->plusButton()));
    EXPECT_EQ(model->productCount(), 2);
    auto cell = countCell(*screen);
    EXPECT_EQ(cell->countField()->text(), "2");
    EXPECT_TRUE(cell->minusButton()->isEnabled());
    EXPECT_FALSE(cell->plusButton()->isEnabled());
    // Points are 100 a piece; at 19.9 a piece, the totals leave 10 for postage at one piece and 15
    // at two.
    EXPECT_EQ(screen->bottomPriceLabel()->text(), "200积分+54.8元");

    ASSERT_TRUE(ui::Input::tap(cell->minusButton()));
    EXPECT_EQ(model->productCount(), 1);
    EXPECT_EQ(screen->bottomPriceLabel()->text(), "100积分+29.9元");
}

// What the quantity field takes, and what it shows after: the quantity ordered.
TEST_F(OrderScreenTest, TypedQuantities)
{
    struct Case {
        char const* typed;
        int count;
        char const* shown;
        char const* tip;
    };
    Case const cases[] = {
        { "12a", 1, "1", "数量必须为整数" },
        { "0", 1, "1", "数量不能小于1" },
        { "", 1, "1", nullptr },
        { "3", 3, "3", nullptr },
        // Past the limit the limit is ordered, and the field says so.
        { "9", 5, "5", "最多只能买5件商品" },
        // Digits of other scripts pass the digit check but are no number: they read 0. A number
        // past the integer range is held at its end, beyond the limit.
        { "\uff11\uff12", 1, "1", "数量不能小于1" },
        { "123456789012345678901", 5, "5", "最多只能买5件商品" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.typed);
        auto screen = open(product());
        auto field = countCell(*screen)->countField();
        // Replacing range {0, 1} types over the field's one character, the initial 1.
        field->replace({ 0, 1 }, c.typed);
        EXPECT_EQ(screen->orderModel()->productCount(), c.count);
        EXPECT_EQ(field->text(), c.shown);
        // A tip is checked only for rejected input; for an empty field or a valid number none is
        // checked.
        if (c.tip) {
            EXPECT_TRUE(shows(c.tip));
        }
        navigation->popToRootViewController(false);
        // Five seconds pass between cases, so one case's tip is gone before the next screen opens.
        clock().advance(5);
    }
    // Typed key by key, "10" against a limit of 3: the field keeps showing 3.
    auto item = product();
    item->maxBuyLimit = 3;
    auto screen = open(item);
    auto field = countCell(*screen)->countField();
    // type enters one character at a time, so the limit of 3 is applied after each key.
    field->type("10");
    EXPECT_EQ(field->text(), "3");
    EXPECT_EQ(screen->orderModel()->productCount(), 3);
    // Three pieces: 300 points, and 59.7 for the goods plus 20 for postage.
    EXPECT_EQ(screen->bottomPriceLabel()->text(), "300积分+79.7元");
}

// A product without a limit of its own (none, and no stock to take one from): typed or stepped,
// the quantity stops at the most an order carries instead of wrapping round to a negative one.
TEST_F(OrderScreenTest, WithoutALimitTheQuantityStopsAtTheMostAnOrderCarries)
{
    // mostCount is the int maximum, 2147483647, as the tip below shows.
    constexpr int most = VelmoPaymentCreateOrderDealCountItem::mostCount;
    auto item = product();
    item->maxBuyLimit = 0;
    item->stockCount = 0;
    auto screen = open(item);
    auto model = screen->orderModel();
    auto field = countCell(*screen)->countField();
    // Typing one below the most leaves room for exactly one step of plus.
    field->replace({ 0, 1 }, std::to_string(most - 1));
    EXPECT_TRUE(countCell(*screen)->plusButton()->isEnabled());
    ASSERT_TRUE(ui::Input::tap(countCell(*screen)->plusButton()));
    EXPECT_EQ(model->productCount(), most);
    auto cell = countCell(*screen);
    EXPECT_EQ(cell->countField()->text(), std::to_string(most));
    EXPECT_FALSE(cell->plusButton()->isEnabled());
    EXPECT_TRUE(cell->minusButton()->isEnabled());
    screen->handlePlusBtnAction();
    EXPECT_EQ(model->productCount(), most);
    // 100 points a piece, 19.9 yuan a piece and its postage.
    EXPECT_EQ(screen->bottomPriceLabel()->text(), "214748364700积分+5.34723e+10元");
    screen->submitAction();
    auto const& fields = transport().last().request.fields;
    std::map<std::string, std::string> form(fields.begin(), fields.end());
    EXPECT_EQ(form["count"], std::to_string(most));
    // The form carries exact totals: score is 100 × 2147483647, and amount is the 53472342815.30
    // total (42734924575.30 for the goods plus 10737418240 postage) in hundredths, while the label
    // rounds it to six significant digits.
    EXPECT_EQ(form["score"], "214748364700");
    EXPECT_EQ(form["amount"], "5347234281530");

    // A number typed past it is ordered at it, and the field says so.
    navigation->popToRootViewController(false);
    clock().advance(5);
    screen = open(item);
    field = countCell(*screen)->countField();
    // Eleven digits lie beyond int, yet the count is clamped to the most rather than wrapped.
    field->replace({ 0, 1 }, "99999999999");
    EXPECT_EQ(screen->orderModel()->productCount(), most);
    EXPECT_EQ(field->text(), std::to_string(most));
    EXPECT_TRUE(shows("最多只能买2147483647件商品"));
    EXPECT_FALSE(countCell(*screen)->plusButton()->isEnabled());
}

TEST_F(OrderScreenTest, WithoutAReceiverSubmittingAsksForOne)
{
    auto screen = open(product(), noAddresses);
    auto const sent = transport().requests().size();
    // With no receiver, submitting sends nothing and asks for one instead.
    screen->submitAction();
    EXPECT_EQ(transport().requests().size(), sent);
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), VelmoPaymentCreateOrderVCL::noReceiverAlertTag);
    EXPECT_TRUE(alert->findByText("请设置收货人信息，以便将商品邮寄给你"));
    tapAlert("取消");
    EXPECT_EQ(navigation->topViewController(), screen);

    screen->submitAction();
    tapAlert("确定");
    // Confirming opens the address form in style 2, holding this screen as its list.
    auto form = std::dynamic_pointer_cast<VelmoPersonalAddressViewCTL>(navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->addressStyle(), 2);
    EXPECT_EQ(form->addressListVCL(), screen);

    // After a failed load the list opens instead, marking no address.
    navigation->popToRootViewController(false);
    screen = open(product(), "", 500);
    // The failed load puts the error row where the receiver lines would be.
    auto error = cellAt<VelmoPaymentCreateOrderReceiverErrorCell>(*screen, 3);
    ASSERT_TRUE(error);
    ASSERT_TRUE(ui::Input::tap(error->button()));
    clock().advance(1);
    auto list = std::dynamic_pointer_cast<VelmoAddressListVCL>(navigation->topViewController());
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->addressVo());
    // The list opens on the -1 placeholder rather than on any real address.
    EXPECT_EQ(list->addressVo()->idStr, "-1");
}

TEST_F(OrderScreenTest, AnAddressChosenInTheListBecomesTheReceiver)
{
    auto screen = open(product());
    // The list opens holding the current receiver, the very same object.
    screen->receiverAction();
    clock().advance(1);
    auto list = std::dynamic_pointer_cast<VelmoAddressListVCL>(navigation->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->addressVo(), screen->orderModel()->receiver());
    auto chosen = std::make_shared<VelmoAddressListVo>();
    chosen->idStr = "20102";
    chosen->receiverName = "王建国";
    chosen->provinceId = "330000";
    // The list's callback is called directly with a new address; the screen takes that object
    // itself as the receiver and rebuilds the name row from it.
    list->addressListCallBack()(chosen);
    EXPECT_EQ(screen->orderModel()->receiver(), chosen);
    auto const& rows = screen->orderModel()->items();
    auto line = rows[3].objectAs<VelmoPaymentCreateOrderReceiverItem>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "王建国");
}

TEST_F(OrderScreenTest, RefusedRequestsShowTheServersMessage)
{
    struct Case {
        char const* name;
        char const* createReply;
        char const* payReply; // nullptr: no pay request may follow
        char const* message;
    };
    // A create reply whose ret is not 0 stops before pay and shows msg, or a fixed server-error
    // text when msg is missing; a pay reply with successful false shows error_msg.
    Case const cases[] = {
        { "create refused", R"({"ret":"3","msg":"商品已下架"})", nullptr, "商品已下架" },
        { "create refused without a message", R"({"ret":"3"})", nullptr, "服务器错误" },
        { "pay refused", created, R"({"successful":false,"error_msg":"订单已关闭"})", "订单已关闭" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = open(product());
        screen->submitAction();
        answer(c.createReply);
        if (c.payReply)
            answer(c.payReply);
        // In every case, no request is left waiting.
        EXPECT_TRUE(transport().pending().empty());
        auto alert = topAlert();
        ASSERT_TRUE(alert);
        EXPECT_TRUE(alert->findByText("提示"));
        EXPECT_TRUE(alert->findByText(c.message));
        tapAlert("确定");
        EXPECT_TRUE(sdk::Alipay::shared().payments().empty());
        EXPECT_EQ(navigation->topViewController(), screen);
        navigation->popToRootViewController(false);
    }
}

TEST_F(OrderScreenTest, APaidOrderOpensTheOrderListAndAnnouncesThePayment)
{
    auto screen = open(product());
    submitAndPay(*screen);
    // The sign's +, / and = are percent-encoded inside the quoted sign value of the order text.
    EXPECT_NE(sdk::Alipay::shared().payments()[0].orderText.find("sign=\"c2lnbg%2B%2F%3D\""), std::string::npos);
    sdk::Alipay::shared().scriptResult(R"({"ResultStatus":"9000","memo":""})");
    // The SDK's result arrives through the run loop, and the second that follows lets the screen
    // move on to the order list.
    base::RunLoop::main().runUntilIdle();
    clock().advance(1);
    EXPECT_EQ(paidNotices, 1);
    EXPECT_TRUE(topAlert() && topAlert()->findByText("付款成功"));
    EXPECT_EQ(topPageUrl(), std::string(h5Host) + "/orders/h5/get_order_list");
    // The order screen is taken off the stack, not left beneath the page.
    EXPECT_FALSE(onStack(screen));
}

TEST_F(OrderScreenTest, AFailedPaymentOpensTheNewOrder)
{
    auto screen = open(product());
    submitAndPay(*screen);
    sdk::Alipay::shared().scriptResult(R"({"ResultStatus":"6001","memo":"用户中途取消"})");
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(shows("用户中途取消"));
    clock().advance(1);
    EXPECT_EQ(paidNotices, 0);
    // An unfinished payment opens the detail page of the order that was created, named by the
    // create reply's id.
    EXPECT_EQ(topPageUrl(), std::string(h5Host) + "/orders/h5/get_order_detail?order_id=C20231114001");
    EXPECT_FALSE(onStack(screen));
}

TEST_F(OrderScreenTest, RepliesForAClosedScreenAreDropped)
{
    auto screen = open(product());
    screen->submitAction();
    // The create request is still pending when the screen is popped and released.
    navigation->popToRootViewController(false);
    clock().advance(1);
    // Once the last strong reference is dropped, the weak pointer expires, so the pending request
    // does not keep the screen alive.
    std::weak_ptr<VelmoPaymentCreateOrderVCL> weak = screen;
    screen.reset();
    EXPECT_TRUE(weak.expired());
    auto const sent = transport().requests().size();
    // Its reply then goes nowhere: no pay request follows and no alert shows.
    transport().respond(200, created);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(transport().requests().size(), sent);
    EXPECT_FALSE(topAlert());
}

} // namespace

namespace {

// A pay reply for the WeChat road, whose payment_info holds the fields the WeChat SDK is given.
constexpr char const* weixinPayable = R"({"successful":true,"payment_info":{"appid":"wx0a1b2c3d4e5f6071","noncestr":"e7d161ac",)"
                                      R"("package":"Sign=WXPay","partnerid":"1900000109","prepayid":"wx2014111016395",)"
                                      R"("sign":"7ffecb60","timestamp":"1415609990"}})";

// The WeChat road: without WeChat the screen asks for it and stays; with it, a paid order opens
// the order list but posts no payment notification (only the Alipay road does).
TEST_F(OrderScreenTest, TheWeixinRoad)
{
    // The app id is registered once for both cases; only the installed flag changes between them.
    sdk::Wechat::registerApp("wx0a1b2c3d4e5f6071");
    for (bool installed : { false, true }) {
        SCOPED_TRACE(installed ? "WeChat installed" : "no WeChat");
        sdk::Wechat::setInstalled(installed);
        auto screen = open(product());
        // Choosing the weixin channel before submitting makes the pay request send pay_channel
        // weixin.
        screen->orderModel()->setPayChannel("weixin");
        screen->submitAction();
        answer(created);
        auto const& fields = transport().last().request.fields;
        EXPECT_EQ((std::map<std::string, std::string>(fields.begin(), fields.end())["pay_channel"]), "weixin");
        answer(weixinPayable);
        // Without the client installed, the pay reply only raises the install alert, and the
        // screen stays on top.
        if (!installed) {
            auto alert = topAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->tag(), VelmoPaymentCreateOrderVCL::noWeixinAlertTag);
            EXPECT_TRUE(alert->findByText("您还没有安装微信的客户端，请先装。"));
            tapAlert("确定");
            EXPECT_EQ(navigation->topViewController(), screen);
            navigation->popToRootViewController(false);
            continue;
        }
        ASSERT_EQ(sdk::Wechat::sentPayments().size(), 1u);
        auto response = std::make_shared<sdk::WechatPayResponse>();
        response->errCode = sdk::WechatErrorCode::success;
        // The WeChat result reaches the screen as a notification that carries the response under
        // resp.
        base::NotificationCenter::defaultCenter().post(kd::KDBAppWeixinDidResponseNotification, nullptr,
            base::Dictionary { { "resp", std::static_pointer_cast<base::Object>(response) } });
        clock().advance(1);
        EXPECT_TRUE(topAlert() && topAlert()->findByText("付款成功"));
        EXPECT_EQ(paidNotices, 0);
        EXPECT_EQ(topPageUrl(), std::string(h5Host) + "/orders/h5/get_order_list");
    }
}

// A new account's road: submitting without a receiver, the prompt's "确定" opens the address
// form; once it is saved the addresses load again and the receiver is the one the loaded list
// gives (its default, else its first). A list that holds no address at all leaves the saved one
// as the receiver, when the server named its id (an order never names an address the server
// doesn't know); a list that fails to load leaves the rows as they were, with the load error.
TEST_F(OrderScreenTest, AnAddressSavedFromTheSubmitPromptIsReloadedWithTheList)
{
    constexpr char const* saved = R"({"id":"20102","receiverName":"张三丰","mobile":"13712345678","postCode":"518057",)"
                                  R"("provinceId":"110000","provinceName":"北京","cityId":"110100","cityName":"北京市",)"
                                  R"("countyId":"110101","countyName":"东城区","address":"科技园南区1号","isDefault":0})";
    // The add reply either names the saved address under data or carries no data at all; listingIt
    // is a list holding that same address.
    std::string const withId = std::string(R"({"ret":0,"msg":"成功","data":)") + saved + "}";
    std::string const withoutId = R"({"ret":0,"msg":"成功"})";
    std::string const listingIt = std::string(R"({"ret":0,"data":[)") + saved + "]}";
    struct Case {
        char const* name;
        std::string added;
        int status;
        std::string addresses;
        char const* receiverId; // nullptr: no receiver
        char const* receiverName; // without a receiver: the row that shows in its place
    };
    // Compare the two "holds none" cases: when the add reply names the id, address 20102 becomes
    // the receiver; without the id, no receiver is set and the set-address row shows.
    Case const cases[] = {
        { "the list holds another default", withId, 200, oneAddress, "20101", "王小红" },
        { "the list holds it", withId, 200, listingIt, "20102", "张三丰" },
        { "the list holds none", withId, 200, noAddresses, "20102", "张三丰" },
        { "the list fails to load", withId, 500, "", nullptr, VelmoPaymentCreateOrderReceiverErrorCell::buttonTitle },
        { "no id, the list holds it", withoutId, 200, listingIt, "20102", "张三丰" },
        { "no id, the list holds another default", withoutId, 200, oneAddress, "20101", "王小红" },
        { "no id, the list holds none", withoutId, 200, noAddresses, nullptr, VelmoPaymentCreateOrderReceiverSetCell::buttonTitle },
        { "no id, the list fails to load", withoutId, 500, "", nullptr, VelmoPaymentCreateOrderReceiverErrorCell::buttonTitle },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening with no addresses makes the submit button raise the receiver prompt.
        auto screen = open(product(), noAddresses);
        ASSERT_TRUE(testing_support::tapText(VelmoPaymentCreateOrderVCL::submitTitle));
        tapAlert("确定");
        clock().advance(1);
        auto form = std::dynamic_pointer_cast<VelmoPersonalAddressViewCTL>(navigation->topViewController());
        ASSERT_TRUE(form);
        settle();
        form->nameTextField()->setText("张三丰");
        form->phoneTextField()->setText("13712345678");
        form->zipcodeTextField()->setText("518057");
        form->addressTextField()->setText("科技园南区1号");
        // The text fields are set directly, while the province is chosen by tapping its field and
        // then the confirm button once the keyboard is down.
        ASSERT_TRUE(testing_support::tap(form->provinceTextField()));
        clock().advance(1); // the keyboard goes down
        ASSERT_TRUE(testing_support::tapText("确定"));
        ASSERT_TRUE(testing_support::tap(form->editOrSaveButton()));
        EXPECT_EQ(lastPath(), std::string(host) + "/address/add");
        // Saving posts to /address/add, and the add reply is followed straight away by a reload of
        // the addresses.
        answer(c.added);
        EXPECT_EQ(lastPath(), std::string(host) + "/address");
        answer(c.addresses, c.status);
        clock().advance(1);
        ASSERT_EQ(navigation->topViewController(), screen);
        auto const texts = testing_support::visibleTexts();
        // texts is read before submitting, so the checks see the rows rather than the alert.
        auto const showsText = [&texts](char const* text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
        auto const sent = transport().requests().size();
        ASSERT_TRUE(testing_support::tapText(VelmoPaymentCreateOrderVCL::submitTitle));
        if (!c.receiverId) {
            // Told why nothing went: the row in the receiver's place, and submitting asks for one.
            EXPECT_TRUE(showsText(c.receiverName)) << ui::describeScreen();
            EXPECT_EQ(transport().requests().size(), sent);
            EXPECT_TRUE(topAlert() && topAlert()->tag() == VelmoPaymentCreateOrderVCL::noReceiverAlertTag);
            tapAlert("取消");
        } else {
            EXPECT_TRUE(showsText(c.receiverName)) << ui::describeScreen();
            EXPECT_FALSE(shows(VelmoPaymentCreateOrderReceiverSetCell::buttonTitle));
            ASSERT_EQ(transport().requests().size(), sent + 1);
            EXPECT_EQ(lastPath(), std::string(host) + "/orders/credits/create");
            auto const& fields = transport().last().request.fields;
            std::map<std::string, std::string> const sentForm(fields.begin(), fields.end());
            // The create form names the receiver's id and name, so the expected values show which
            // address became the receiver.
            EXPECT_EQ(sentForm.at("address_id"), c.receiverId);
            EXPECT_EQ(sentForm.at("receiver_name"), c.receiverName);
            // A refusal ends the order, so the loop can move on without paying.
            answer(R"({"ret":"1","msg":"库存不足"})");
            clock().advance(1);
            tapAlert("确定");
        }
        navigation->popToRootViewController(false);
        clock().advance(1);
    }
}

// An address added in the form that the missing receiver opened becomes the receiver once the
// addresses are loaded again.
TEST_F(OrderScreenTest, AnAddressAddedFromTheScreenBecomesTheReceiver)
{
    auto screen = open(product(), noAddresses);
    // With no address at all, the receiver action opens the form directly instead of the list.
    screen->receiverAction();
    clock().advance(1);
    auto form = std::dynamic_pointer_cast<VelmoPersonalAddressViewCTL>(navigation->topViewController());
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->addAddressallBack());
    // The screen is put back on top before the callback fires, as it would be after a save.
    navigation->popToViewController(screen, false);
    // The callback's argument is empty, so the receiver can only come from the reload.
    form->addAddressallBack()({});
    // The screen shows the loading text until the reload is answered.
    EXPECT_TRUE(shows("正在加载"));
    EXPECT_EQ(lastPath(), std::string(host) + "/address");
    answer(oneAddress);
    EXPECT_FALSE(shows("正在加载"));
    ASSERT_TRUE(screen->orderModel()->receiver());
    EXPECT_EQ(screen->orderModel()->receiver()->receiverName, "王小红");
    // Twelve rows: the full layout with a receiver.
    EXPECT_EQ(rowClasses(*screen).size(), 12u);
}

} // namespace
