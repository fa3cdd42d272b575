#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/CreditOrders.h"
#include "tools/standin/routes/PassportUsers.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

// The H5 order host's order lists: the one the app's order screen goes to after a payment (and
// the page of the order just made when its payment failed), and the personal centre's 我的订单.
//
// The pages are plain HTTP and the passport's session cookie is HTTPS-only, so they get no token.
// The list after a payment has nothing else to go by: the stand-in serves one phone, and that
// list shows the credits orders made on it. 我的订单 comes with the app's page parameters,
// among them the user's invite code ("mId") and the device ("deviceId"): it shows the orders of
// the account with that invite code when that account is signed in on that device, since an
// invite code alone is no proof (the app puts it in every link it shares).

namespace standin {

namespace {

std::string orderListPage(std::string const& title, std::string const& body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" + title + "</h1>" + body
        + "</body></html>";
}

// One order of the list: its picture, product, variant and count, number, amount and state, and
// its receiver when it has one.
std::string orderItem(std::string const& picture, std::string const& title, std::string const& style, std::string const& number,
    std::string const& amount, std::string const& state, std::string const& receiver = {})
{
    auto e = [](std::string const& text) { return base::escapeMarkup(text); };
    return "<li><img src=\"" + e(picture) + "\"><p>" + e(title) + "</p>" + (style.empty() ? "" : "<p>" + e(style) + "</p>") + "<p>订单号 "
        + e(number) + " · ¥" + e(amount) + " · " + e(state) + "</p>" + (receiver.empty() ? "" : "<p>收货人：" + e(receiver) + "</p>") + "</li>";
}

// The account's orders, newest first: those placed on these servers in the state their payment
// left them, then the ones the sample data gives the account (data/centre.json "orders").
std::string accountOrdersHtml(Context& context, std::string const& user)
{
    std::string list;
    for (auto const& order : creditOrdersOf(context, user)) {
        auto const style = "款式：" + order["skuDesc"].at(0)["value"].toText() + " × " + order["count"].toText();
        auto const receiver = base::trim(order["receiverName"].toText() + " " + order["receiverAddress"].toText());
        list += orderItem(order["imagesUrl"].toText(), order["productName"].toText(), style, order["orderId"].toText(),
            yuanOfFen(order["amount"].toText()), order["stateDesc"].toText(), receiver);
    }
    auto const pictures = context.baseUrl("static") + "/";
    for (auto const& order : context.data("centre")["orders"][user].array()) {
        list += orderItem(pictures + order["picture"].toText(), order["title"].toText(), {}, order["id"].toText(), order["price"].toText(),
            order["state"].toText());
    }
    return list.empty() ? "<p id=\"empty\">您还没有订单</p>" : "<ul>" + list + "</ul>";
}

} // namespace

void addCreditOrderPageRoutes(Server& server, Context& context)
{
    auto const html = "text/html; charset=utf-8";
    server.Get("/h5/orders/h5/get_order_list", [&context, html](httplib::Request const&, httplib::Response& response) {
        response.set_content(orderListPage("我的订单", creditOrderListHtml(context)), html);
    });
    server.Get("/h5/orders/h5_mr/get_order_list", [&context, html](httplib::Request const& request, httplib::Response& response) {
        auto const user = passportUserOnDevice(context, parameter(request, "mId"), parameter(request, "deviceId"));
        auto const body = user ? accountOrdersHtml(context, std::to_string(*user)) : "<p id=\"signin\">请先登录后查看订单</p>";
        response.set_content(orderListPage("我的订单", body), html);
    });
    server.Get("/h5/orders/h5/get_order_detail", [html](httplib::Request const& request, httplib::Response& response) {
        // The id is shown as text: only its digits and letters reach the page.
        std::string shown;
        for (char c : parameter(request, "order_id")) {
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                shown += c;
        }
        response.set_content(orderListPage("订单详情", "<p>订单号 " + shown + "</p><p>等待付款</p>"), html);
    });
}

} // namespace standin
