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
#include "tools/standin/Standin.h"
#include "tools/standin/routes/CreditOrders.h"

#include "platform/base/PercentEncoding.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace mirelle {

namespace {

// The embedded stand-in servers, which made the prepay ids WeChat is handed (null: none).
standin::Standin* s_paymentServers = nullptr;

// How the person ends the payment waiting in the Alipay or WeChat app.
enum class Ending {
    Paid,
    Cancelled,
    Failed,
};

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

// A payment handed to Alipay or WeChat that has not come back yet.
struct WaitingPayment {
    bool alipay = true;
    std::uint64_t arrival = 0;
    // Alipay's order number ("CR202603011001"), else WeChat's prepay id ("wx2026..."): WeChat's
    // request names no order.
    std::string key;

    std::string name() const
    {
        if (alipay)
            return "order " + key;
        auto const order = prepayOrder(key);
        return "WeChat payment " + key + (order ? " (order " + order->orderId + ")" : std::string());
    }
};

// The payments waiting, the one handed over last at the end.
std::vector<WaitingPayment> waitingPayments()
{
    std::vector<WaitingPayment> found;
    auto const& alipay = sdk::Alipay::shared();
    auto const alipayWaiting = alipay.waitingArrivals();
    for (auto const& payment : alipay.payments()) {
        if (payment.arrival && std::ranges::find(alipayWaiting, payment.arrival) != alipayWaiting.end())
            found.push_back({ true, payment.arrival, alipayOrderField(payment.orderText, "out_trade_no") });
    }
    auto const wechatWaiting = sdk::Wechat::waitingArrivals();
    for (std::size_t index = 0; index < sdk::Wechat::sentPayments().size(); ++index) {
        auto const arrival = sdk::Wechat::paymentArrival(index);
        if (arrival && std::ranges::find(wechatWaiting, arrival) != wechatWaiting.end())
            found.push_back({ false, arrival, sdk::Wechat::sentPayments()[index].prepayId });
    }
    std::ranges::sort(found, {}, &WaitingPayment::arrival);
    return found;
}

// Ends the payment handed over last, which Alipay or WeChat shows in front (over the page that
// handed it over); an older one, whose page may be gone, waits on. The app hands a payment over once its order request has come back; the
// settle step after the pay button has waited for that.
bool endPayment(Console& console, Ending ending)
{
    auto waiting = waitingPayments();
    if (waiting.empty())
        return console.fail("no payment is waiting in Alipay or WeChat (an order page's pay button starts one)");
    auto const payment = waiting.back();
    waiting.pop_back();
    static char const* const endings[] = { "paid", "left unpaid", "failed" };
    console.out() << payment.name() << (payment.alipay ? " in Alipay: " : " in WeChat: ") << endings[static_cast<int>(ending)] << '\n';
    for (auto const& older : waiting)
        console.out() << "(" << older.name() << " still waits in " << (older.alipay ? "Alipay" : "WeChat") << ")\n";
    if (ending == Ending::Paid)
        noticePaid(console, { { payment.alipay ? "out_trade_no" : "prepay_id", payment.key } });
    if (payment.alipay) {
        auto& alipay = sdk::Alipay::shared();
        static char const* const results[] = {
            R"({"ResultStatus":"9000","memo":"支付成功"})",
            R"({"ResultStatus":"6001","memo":"用户中途取消"})",
            R"({"ResultStatus":"4000","memo":"订单支付失败"})",
        };
        alipay.scriptResultFor(payment.arrival, results[static_cast<int>(ending)]);
        console.out() << "Alipay returns to the app: " << results[static_cast<int>(ending)] << '\n';
        return true;
    }
    auto const url = ending == Ending::Paid ? sdk::Wechat::payReplyUrl(sdk::WechatErrorCode::success)
        : ending == Ending::Cancelled       ? sdk::Wechat::payReplyUrl(sdk::WechatErrorCode::userCancel, "用户取消")
                                            : sdk::Wechat::payReplyUrl(sdk::WechatErrorCode::common, "支付失败");
    sdk::Wechat::scriptReplyFor(payment.arrival, url);
    console.out() << "WeChat returns to the app: " << url << '\n';
    return true;
}

// Opens the buy host's H5 pay page of a new order in the interaction page, as the mobile site's
// order pages do: "order P77031 alipay 2".
bool openOrderPage(Console& console, Console::Line const& line)
{
    if (line.arguments.size() < 2 || (line.arguments[1] != "alipay" && line.arguments[1] != "weixin"))
        return console.fail("usage: order PRODUCT alipay|weixin [COUNT] (products: P77012, P77031, P77058)");
    auto const count = line.arguments.size() > 2 ? line.arguments[2] : std::string("1");
    auto const pieces = wholeNumber(count);
    if (line.arguments.size() > 3 || !pieces || *pieces < 1 || *pieces > 99)
        return console.fail("order: how many? (COUNT: 1 to 99, not \"" + count + "\")");
    if (auto why = openingRefusal(); !why.empty())
        return console.fail(why);
    auto url = net::Url::parse(kd::HostTable::shared().baseUrl("buyApi") + "/h5/order/pay.html?"
        + base::queryString({ { "product_id", line.arguments[0] }, { "count", count }, { "channel", line.arguments[1] } }));
    auto top = pageToOpenFrom();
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

void setPaymentServers(standin::Standin* servers)
{
    s_paymentServers = servers;
}

std::optional<PrepayOrder> prepayOrder(std::string const& prepayId)
{
    if (!s_paymentServers || prepayId.empty())
        return std::nullopt;
    auto& context = s_paymentServers->context();
    return standin::withCreditOrders(context, [&](standin::CreditOrderBook& book) -> std::optional<PrepayOrder> {
        for (auto const& order : book.orders) {
            if (order["_prepayId"].toText() == prepayId)
                return PrepayOrder { order["orderId"].toText(), order["productName"].toText(), standin::yuanOfFen(order["amount"].toText()) };
        }
        return std::nullopt;
    });
}

std::string alipayOrderField(std::string const& orderText, std::string const& name)
{
    auto const mark = name + "=\"";
    auto start = orderText.find(mark);
    if (start == std::string::npos)
        return {};
    start += mark.size();
    return orderText.substr(start, orderText.find('"', start) - start);
}

void addPayCommands(Console& console)
{
    console.addCommand(Console::touching({ "order", "order PRODUCT alipay|weixin [COUNT]", "open the H5 pay page of a new order of a stand-in product", openOrderPage }));
    console.addCommand({ "pay", "pay", "pay the payment handed to Alipay or WeChat last (the order is marked paid)",
        [](Console& c, Console::Line const&) { return endPayment(c, Ending::Paid); } });
    console.addCommand({ "cancel", "cancel", "leave the payment handed to Alipay or WeChat last unpaid",
        [](Console& c, Console::Line const&) { return endPayment(c, Ending::Cancelled); } });
    console.addCommand({ "fail", "fail", "let the payment handed to Alipay or WeChat last fail",
        [](Console& c, Console::Line const&) { return endPayment(c, Ending::Failed); } });
}

} // namespace mirelle
