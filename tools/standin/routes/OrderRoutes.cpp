#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

// The H5 order host's pages where the app's order screen goes after a payment: the user's order
// list once an order is paid, and the page of the order just made when its payment failed.

namespace standin {

void addCreditOrderPageRoutes(Server& server, Context&)
{
    auto page = [](std::string const& title, std::string const& body) {
        return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" + title + "</h1>"
            + body + "</body></html>";
    };
    server.Get("/h5/orders/h5/get_order_list", [page](httplib::Request const&, httplib::Response& response) {
        response.set_content(page("我的订单", "<p>付款成功，订单正在处理中</p>"), "text/html; charset=utf-8");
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
