#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/CreditOrders.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

// The H5 order host's pages where the app's order screen goes after a payment: the order list
// once an order is paid, and the page of the order just made when its payment failed.
//
// The pages are plain HTTP and the passport's session cookie is HTTPS-only, so they can't tell
// who asks: the stand-in serves one phone, and its list shows the credits orders made on it.

namespace standin {

void addCreditOrderPageRoutes(Server& server, Context& context)
{
    auto page = [](std::string const& title, std::string const& body) {
        return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" + title + "</h1>"
            + body + "</body></html>";
    };
    server.Get("/h5/orders/h5/get_order_list", [page, &context](httplib::Request const&, httplib::Response& response) {
        response.set_content(page("我的订单", creditOrderListHtml(context)), "text/html; charset=utf-8");
    });
    server.Get("/h5/orders/h5/get_order_detail", [page](httplib::Request const& request, httplib::Response& response) {
        // The id is shown as text: only its digits and letters reach the page.
        std::string shown;
        for (char c : parameter(request, "order_id")) {
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                shown += c;
        }
        response.set_content(page("订单详情", "<p>订单号 " + shown + "</p><p>等待付款</p>"), "text/html; charset=utf-8");
    });
}

} // namespace standin
