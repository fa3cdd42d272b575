/*
 * Serves the in-house order queries from the "inhouse" data of the Context, reached through data()
 * on each request. The handlers keep no state between requests. Each reply is either a slice of
 * that data picked by a query parameter or, for the pay result, built from the parameters alone.
 */
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

namespace standin {

namespace {

// Shorthand for the "inhouse" data used by every route below.
base::Value const& data(Context& context)
{
    return context.data("inhouse");
}

// The order with its picture on the static host.
base::Value withPicture(base::Value const& order, Context& context)
{
    // Works on a copy of the order's dictionary. Its img file name is replaced by a full address
    // under "/orders/" on the static host.
    auto dictionary = order.dictionary();
    dictionary.set("img", context.baseUrl("static") + "/orders/" + order["img"].toText());
    return dictionary;
}

} // namespace

// The in-house order service's queries that carry no token: the packages of a deal, the valid
// coupons, a coupon code's check, a pay result and the orders bought with a phone number.
void addInhousePaymentRoutes(Server& server, Context& context)
{
    server.Get("/channel-zhigou-api/get-packages.json", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const& packages = data(context)["packages"];
        // An unknown deal, or one whose entry is not an array, falls back to the "default" package
        // list.
        auto const& ofDeal = packages[parameter(request, "deal_id")];
        replyJson(response, ofDeal.isArray() ? ofDeal : packages["default"]);
    });
    server.Get("/coupons-api/get-valid-coupons.json", [&context](httplib::Request const& request, httplib::Response& response) {
        // An empty product_id answers 400 with no coupons. Any other id gets the same coupon list.
        if (parameter(request, "product_id").empty())
            return replyJson(response, base::Dictionary { { "coupons", base::Array {} }, { "msg", "缺少商品" } }, 400);
        replyJson(response, base::Dictionary { { "coupons", data(context)["coupons"] }, { "select_type", 1 } });
    });
    server.Get("/activity/check", [&context](httplib::Request const& request, httplib::Response& response) {
        // A code whose entry is not a dictionary is invalid. Otherwise the entry is sent as the
        // reply just as it is.
        auto const& coupon = data(context)["couponCodes"][parameter(request, "qcode")];
        if (!coupon.isDictionary())
            return replyJson(response, base::Dictionary { { "status", 0 }, { "msg", "券码无效或已使用" } });
        replyJson(response, coupon);
    });
    server.Get("/orders/get_client_pay_result_desc", [](httplib::Request const& request, httplib::Response& response) {
        // Only value "9000" counts as paid. The order number is echoed back either way.
        bool paid = parameter(request, "value") == "9000";
        replyJson(response, base::Dictionary {
                                { "order_no", parameter(request, "order_no") },
                                { "status", paid ? 1 : 0 },
                                { "desc", paid ? "支付成功，请留意短信中的消费码" : "支付未完成，请重新支付" },
                            });
    });
    server.Get("/dostra/getordersbynum.json", [&context](httplib::Request const& request, httplib::Response& response) {
        base::Array orders;
        auto const phone = parameter(request, "phone_number");
        // Only page 1 has results, and any other page_no returns an empty list. Orders match on
        // the exact mobile text.
        if (parameter(request, "page_no") == "1") {
            for (auto const& order : data(context)["phoneOrders"].array()) {
                if (order["mobile"].toText() == phone)
                    orders.push_back(withPicture(order, context));
            }
        }
        // successful is sent as the text "1", not as a number.
        replyJson(response, base::Dictionary { { "successful", "1" }, { "data", std::move(orders) } });
    });
}

} // namespace standin
