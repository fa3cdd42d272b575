#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/NavigationController.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include "platform/base/PercentEncoding.h"

#include <ostream>

namespace mirelle {

namespace {

// How the person ends the payment waiting in the Alipay or WeChat app.
enum class Ending {
    Paid,
    Cancelled,
    Failed,
};

// The text between `name="` and the next quote of an Alipay order text.
std::string orderField(std::string const& orderText, std::string const& name)
{
    auto const mark = name + "=\"";
    auto start = orderText.find(mark);
    if (start == std::string::npos)
        return {};
    start += mark.size();
    return orderText.substr(start, orderText.find('"', start) - start);
}

// The payment network tells the merchant's server (the stand-in's buy host) that the order is
// paid, as Alipay's and WeChat's servers do before the app hears of it.
void noticePaid(Console& console, base::Dictionary fields)
{
    auto url = net::Url::parse(kd::HostTable::shared().baseUrl("buyApi") + "/orders/credits/notify");
    if (!url)
        return;
    auto request = net::FormRequest::create(url);
    request->setMethod("POST");
    fields.set("trade_status", "TRADE_SUCCESS");
    for (auto const& [key, value] : fields)
        request->setField(key, value);
    request->startSynchronous();
    console.out() << "the order's server was told: " << (request->responseText() == "success" ? "paid" : "no such unpaid order") << '\n';
}

// The app hands a payment over once its order request has come back; the settle step after
// the pay button has waited for that.
bool endPayment(Console& console, Ending ending)
{
    auto& alipay = sdk::Alipay::shared();
    if (alipay.unansweredCount() > 0) {
        auto const& payment = alipay.payments()[alipay.payments().size() - alipay.unansweredCount()];
        if (ending == Ending::Paid)
            noticePaid(console, { { "out_trade_no", orderField(payment.orderText, "out_trade_no") } });
        static char const* const results[] = {
            R"({"ResultStatus":"9000","memo":"支付成功"})",
            R"({"ResultStatus":"6001","memo":"用户中途取消"})",
            R"({"ResultStatus":"4000","memo":"订单支付失败"})",
        };
        alipay.scriptResult(results[static_cast<int>(ending)]);
        console.out() << "Alipay returns to the app: " << results[static_cast<int>(ending)] << '\n';
        return true;
    }
    if (sdk::Wechat::unansweredCount() > 0 && !sdk::Wechat::sentPayments().empty()) {
        if (ending == Ending::Paid)
            noticePaid(console, { { "prepay_id", sdk::Wechat::sentPayments().back().prepayId } });
        auto const url = ending == Ending::Paid ? sdk::Wechat::payReplyUrl(sdk::WechatErrorCode::success)
            : ending == Ending::Cancelled       ? sdk::Wechat::payReplyUrl(sdk::WechatErrorCode::userCancel, "用户取消")
                                                : sdk::Wechat::payReplyUrl(sdk::WechatErrorCode::common, "支付失败");
        sdk::Wechat::scriptReply(url);
        console.out() << "WeChat returns to the app: " << url << '\n';
        return true;
    }
    return console.fail("no payment is waiting in Alipay or WeChat (an order page's pay button starts one)");
}

// Opens the buy host's H5 pay page of a new order in the interaction page, as the mobile site's
// order pages do: "order P77031 alipay 2".
bool openOrderPage(Console& console, Console::Line const& line)
{
    if (line.arguments.size() < 2 || (line.arguments[1] != "alipay" && line.arguments[1] != "weixin"))
        return console.fail("usage: order PRODUCT alipay|weixin [COUNT] (products: P77012, P77031, P77058)");
    auto const count = line.arguments.size() > 2 ? line.arguments[2] : std::string("1");
    auto url = net::Url::parse(kd::HostTable::shared().baseUrl("buyApi") + "/h5/order/pay.html?"
        + base::queryString({ { "product_id", line.arguments[0] }, { "count", count }, { "channel", line.arguments[1] } }));
    auto navigation = app::QNForwardSingleton::sharedInstance()->navigationController();
    auto top = navigation ? navigation->topViewController() : nullptr;
    if (!url || !top)
        return console.fail("order: no page to open it from");
    base::Dictionary params { { "url", base::Value(std::static_pointer_cast<base::Object>(url)) },
        { app::VelmoForwardSegue::routeKey, "KDBWebViewCTL@QNInteractionWapWebVCL" }, { "title", "订单支付" } };
    if (!app::VelmoForwardSegue::ForwardTo(base::Value(params), top))
        return console.fail("order: the interaction page could not be opened");
    console.out() << "opened " << url->absoluteString() << '\n';
    return true;
}

} // namespace

void addPayCommands(Console& console)
{
    console.addCommand({ "order", "order PRODUCT alipay|weixin [COUNT]", "open the H5 pay page of a new order of a stand-in product", openOrderPage });
    console.addCommand({ "pay", "pay", "pay the payment waiting in Alipay or WeChat (the order is marked paid)",
        [](Console& c, Console::Line const&) { return endPayment(c, Ending::Paid); } });
    console.addCommand({ "cancel", "cancel", "leave the payment waiting in Alipay or WeChat",
        [](Console& c, Console::Line const&) { return endPayment(c, Ending::Cancelled); } });
    console.addCommand({ "fail", "fail", "let the payment waiting in Alipay or WeChat fail",
        [](Console& c, Console::Line const&) { return endPayment(c, Ending::Failed); } });
}

} // namespace mirelle
