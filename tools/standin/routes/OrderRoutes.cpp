#include "platform/base/Decimal.h"
#include "platform/base/Digest.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/AddressBook.h"
#include "tools/standin/routes/PassportUsers.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

#include <algorithm>
#include <optional>
#include <vector>

// The credits-order API: orders of the products of data/orders.json, kept in memory per user.
// The server is the authority on money: a create request names the product, the SKU, the count
// and the address, and the server works out the unit price, the postage (by the province of the
// user's address) and the totals itself; a request whose amount or points differ from the
// server's is refused. Every request names the user ("user_id") and carries the passport session
// token ("access_token"). Money is decimal text in fen, computed exactly.
//
// The H5 order host serves the order list and an order's detail page, where the app goes after
// a payment.

namespace standin {

namespace {

constexpr char const* refusedSignIn = "401";
constexpr char const* badRequest = "2";
constexpr char const* unknownProduct = "3";
constexpr char const* amountChanged = "4";
constexpr char const* unknownOrder = "5";
// The stand-in's own signing key for the payment parameters it hands out.
constexpr char const* signingKey = "standin-order-signing";

struct Order {
    std::string orderNo;
    std::string productName;
    std::string imageUrl;
    std::string skuDesc;
    std::string curPrice;
    std::string count;
    std::string postage;
    std::string amount;
    std::string score;
    std::string receiverName;
    std::string receiverMobile;
    std::string receiverAddress;
    std::string createTime;
    // "0" waiting for payment, "2" received, "9" cancelled; nothing here reports a payment.
    std::string orderState = "0";
    bool deleted = false;
};

struct OrderState {
    std::vector<Order> orders;
};

base::Value reply(char const* ret, base::Value data = {}, std::string const& message = {})
{
    base::Dictionary body;
    body.set("ret", ret);
    if (!data.isNil())
        body.set("data", std::move(data));
    body.set("msg", message.empty() ? std::string(std::string_view(ret) == "0" ? "成功" : "失败") : message);
    return body;
}

std::optional<std::string> userOf(Context& context, httplib::Request const& request)
{
    auto user = passportUserByToken(context, parameter(request, "access_token"));
    if (!user)
        return std::nullopt;
    auto id = (*user)["id"].toText();
    if (id.empty() || id != parameter(request, "user_id"))
        return std::nullopt;
    return id;
}

std::optional<base::Value> productById(Context& context, std::string const& id)
{
    for (auto const& product : context.data("orders")["products"].array()) {
        if (product["productId"].toText() == id)
            return product;
    }
    return std::nullopt;
}

std::optional<base::Value> skuOf(base::Value const& product, std::string const& skuNum)
{
    for (auto const& sku : product["skus"].array()) {
        if (sku["skuNum"].toText() == skuNum)
            return sku;
    }
    return std::nullopt;
}

// The postage rule: none for postType 0, none for a province outside a non-empty noFree list,
// else the first piece's postage plus the additional postage for each further piece.
std::optional<base::Decimal> postageOf(base::Value const& product, std::string const& provinceId, int count)
{
    if (product["postType"].toInt() == 0)
        return std::nullopt;
    auto const noFree = product["noFree"].toText();
    if (!noFree.empty()) {
        auto const provinces = base::split(noFree, ",");
        if (std::find(provinces.begin(), provinces.end(), provinceId) == provinces.end())
            return std::nullopt;
    }
    auto postage = base::Decimal::fromText(product["firstPostPrice"].toText());
    if (count >= 2)
        postage = postage + base::Decimal::fromText(product["addPostPrice"].toText()) * base::Decimal(count - 1);
    return postage;
}

std::optional<int> countOf(std::string const& text)
{
    if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(text);
}

std::string orderNumber(Context& context)
{
    return "C" + std::to_string(context.randomBetween(100000000LL, 999999999LL));
}

base::Value orderRecord(Order const& order)
{
    return base::Dictionary {
        { "orderId", order.orderNo },
        { "createTime", order.createTime },
        { "orderState", order.orderState },
        { "stateDesc", order.orderState == "2" ? "已收货" : order.orderState == "9" ? "已取消"
                                                                                    : "待付款" },
        { "amount", order.amount },
        { "score", order.score },
        { "count", order.count },
        { "curPrice", order.curPrice },
        { "productName", order.productName },
        { "imagesUrl", order.imageUrl },
        { "receiverName", order.receiverName },
        { "receiverMobile", order.receiverMobile },
        { "receiverAddress", order.receiverAddress },
        { "postage", order.postage },
        { "skuDesc", base::Array { base::Dictionary { { "name", "款式" }, { "value", order.skuDesc } } } },
    };
}

// The payment parameters of an order for the channel ("alipay" or "weixin").
base::Value payment(Context& context, Order const& order, std::string const& channel)
{
    auto const yuan = (base::Decimal::fromText(order.amount) * base::Decimal::fromText("0.01")).text();
    auto const notify = context.baseUrl("buyApi") + "/orders/credits/notify";
    base::Dictionary info;
    if (channel == "weixin") {
        auto const timestamp = std::to_string(context.randomBetween(1700000000LL, 1800000000LL));
        info = {
            { "appid", "wx-standin" },
            { "appkey", "standin" },
            { "noncestr", base::md5Hex(order.orderNo + timestamp).substr(0, 16) },
            { "package", "Sign=WXPay" },
            { "partnerid", "1900000109" },
            { "prepayid", "wx" + order.orderNo },
            { "timestamp", timestamp },
        };
        info.set("sign", base::md5Hex(order.orderNo + timestamp + signingKey));
    } else {
        info = {
            { "partner", "2088101568358171" },
            { "seller", "pay@mirelle.example" },
            { "out_trade_no", order.orderNo },
            { "subject", order.productName },
            { "body", order.productName + " ×" + order.count },
            { "total_fee", yuan },
            { "notify_url", notify },
            { "sign_type", "RSA" },
        };
        // Signatures in the wild are Base64: the app must encode + / = before it sends them on.
        info.set("sign", base::md5Hex(order.orderNo + yuan + signingKey) + "+/=");
    }
    return base::Dictionary {
        { "successful", true },
        { "call_back_url", notify },
        { "seller_account_name", "pay@mirelle.example" },
        { "payment_info", std::move(info) },
    };
}

using Handler = std::function<base::Value(OrderState&, httplib::Request const&)>;

} // namespace

void addCreditOrderRoutes(Server& server, Context& context)
{
    auto route = [&context](Handler handler) {
        return [&context, handler](httplib::Request const& request, httplib::Response& response) {
            auto user = userOf(context, request);
            if (!user) {
                replyJson(response, reply(refusedSignIn, {}, "请先登录"));
                return;
            }
            replyJson(response, context.withUser<OrderState>(*user, [&](OrderState& state) { return handler(state, request); }));
        };
    };

    server.Post("/orders/credits/create", [&context](httplib::Request const& request, httplib::Response& response) {
        auto user = userOf(context, request);
        if (!user)
            return replyJson(response, reply(refusedSignIn, {}, "请先登录"));
        auto product = productById(context, parameter(request, "product_id"));
        auto sku = product ? skuOf(*product, parameter(request, "sku_num")) : std::nullopt;
        if (!product || !sku)
            return replyJson(response, reply(unknownProduct, {}, "商品不存在或已下架"));
        auto count = countOf(parameter(request, "count"));
        int const stock = (*product)["stockCount"].toInt();
        int const limit = (*product)["maxBuyLimit"].toInt();
        if (!count || *count < 1)
            return replyJson(response, reply(badRequest, {}, "购买数量有误"));
        if (*count > stock || (limit >= 1 && *count > limit))
            return replyJson(response, reply(badRequest, {}, "超出购买数量限制"));
        auto address = addressOfUser(context, *user, parameter(request, "address_id"));
        if (!address)
            return replyJson(response, reply(badRequest, {}, "收货地址不存在"));

        auto const unitText = (*sku)["price"].isNil() ? (*product)["price"].toText() : (*sku)["price"].toText();
        auto const unit = base::Decimal::fromText(unitText);
        auto const postage = postageOf(*product, (*address)["provinceId"].toText(), *count);
        auto amount = unit * base::Decimal(*count);
        if (postage)
            amount = amount + *postage;
        auto const score = base::Decimal::fromText((*product)["score"].toText()) * base::Decimal(*count);
        if (!(base::Decimal::fromText(parameter(request, "amount")) == amount)
            || !(base::Decimal::fromText(parameter(request, "score")) == score))
            return replyJson(response, reply(amountChanged, {}, "订单金额有变化，请重新下单"));

        Order order;
        order.orderNo = orderNumber(context);
        order.productName = (*product)["title"].toText();
        order.imageUrl = context.baseUrl("static") + "/" + (*product)["imageUrl"].toText();
        order.skuDesc = base::trim((*sku)["sku1"].toText() + " " + (*sku)["sku2"].toText());
        order.curPrice = unit.text();
        order.count = std::to_string(*count);
        order.postage = postage ? postage->text() : "0";
        order.amount = amount.text();
        order.score = score.text();
        order.receiverName = (*address)["receiverName"].toText();
        order.receiverMobile = (*address)["mobile"].toText();
        order.receiverAddress = (*address)["provinceName"].toText() + (*address)["cityName"].toText()
            + (*address)["countyName"].toText() + (*address)["address"].toText();
        order.createTime = "2026-12-13 10:00:00";
        auto const orderNo = order.orderNo;
        context.withUser<OrderState>(*user, [&](OrderState& state) { state.orders.push_back(std::move(order)); });
        replyJson(response, reply("0", orderNo));
    });

    server.Post("/orders/credits/pay", route([&context](OrderState& state, httplib::Request const& request) -> base::Value {
        auto const id = parameter(request, "order_id");
        auto found = std::find_if(state.orders.begin(), state.orders.end(), [&](Order const& o) { return o.orderNo == id && !o.deleted; });
        if (found == state.orders.end())
            return base::Dictionary { { "successful", false }, { "error_code", unknownOrder }, { "error_msg", "订单不存在" } };
        if (found->orderState != "0")
            return base::Dictionary { { "successful", false }, { "error_code", badRequest }, { "error_msg", "订单已付款或已取消" } };
        return payment(context, *found, parameter(request, "pay_channel"));
    }));

    server.Get("/orders/credits/detail", route([](OrderState& state, httplib::Request const& request) -> base::Value {
        auto const id = parameter(request, "order_id");
        for (auto const& order : state.orders) {
            if (order.orderNo == id && !order.deleted)
                return reply("0", orderRecord(order));
        }
        return reply(unknownOrder, base::Value::emptyDictionary(), "订单不存在");
    }));

    server.Get("/orders/credits/query", route([](OrderState& state, httplib::Request const&) -> base::Value {
        base::Array list;
        for (auto it = state.orders.rbegin(); it != state.orders.rend(); ++it) {
            if (!it->deleted)
                list.push_back(orderRecord(*it));
        }
        auto body = reply("0", std::move(list));
        body.set("pageCount", 1);
        return body;
    }));

    auto change = [route](char const* path, std::function<void(Order&)> apply) {
        return std::make_pair(path, route([apply](OrderState& state, httplib::Request const& request) -> base::Value {
            auto const id = parameter(request, "order_id");
            for (auto& order : state.orders) {
                if (order.orderNo == id && !order.deleted) {
                    apply(order);
                    return reply("0");
                }
            }
            return reply(unknownOrder, {}, "订单不存在");
        }));
    };
    for (auto const& [path, handler] : {
             change("/orders/credits/cancel", [](Order& order) { order.orderState = "9"; }),
             change("/orders/credits/delete", [](Order& order) { order.deleted = true; }),
             change("/orders/credits/confirm", [](Order& order) { order.orderState = "2"; }),
         })
        server.Post(path, handler);
}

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
        auto const id = parameter(request, "order_id");
        // The id is shown as text: only digits and letters of it reach the page.
        std::string shown;
        for (char c : id) {
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                shown += c;
        }
        response.set_content(page("订单详情", "<p>订单号 " + shown + "</p><p>等待付款</p>"), "text/html; charset=utf-8");
    });
}

} // namespace standin
