#include "platform/base/Decimal.h"
#include "platform/base/Digest.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/AddressBook.h"
#include "tools/standin/routes/CreditOrders.h"
#include "tools/standin/routes/PassportUsers.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>
#include <utility>

#include <algorithm>
#include <ctime>
#include <optional>
#include <vector>

// The credits-order API and its pay stand-in, on the buy host (HTTPS), from data/payment.json.
//
// A signed-in user ("user_id" with its passport session "access_token") creates orders of the
// sample products, asks for the pay record of an order ("pay_channel" "alipay" or "weixin"),
// lists, reads, cancels, deletes and confirms them. The payment network's server notice
// (/orders/credits/notify, which the console's pay command sends, as Alipay's and WeChat's
// servers would) marks an order paid. The H5 order pages (/h5/order/) sell the same products, in
// the variant "sku_num" names (the product's own by default), to the signed-in buyer, to one of
// the buyer's addresses, and pay through the app's bridge ("ali_pay", "weixin_pay"); the own
// shop's product pages lead there. A page that knows no buyer asks the app to sign the person in.
//
// Orders of every user live in one list (routes/CreditOrders.h), which the servers keep across
// their starts: 待付款 (1), 待发货 (2, paid), 已完成 (4, confirmed), 已取消 (5).

namespace standin {

namespace {

constexpr char const* kPaymentHtml = "text/html; charset=utf-8";

base::Value const& paymentData(Context& context)
{
    return context.data("payment");
}

std::optional<base::Value> productOf(Context& context, std::string const& id)
{
    for (auto const& product : paymentData(context)["products"].array()) {
        if (product["productId"].toText() == id)
            return product;
    }
    return std::nullopt;
}

// Now in the servers' local time, the zone of the machine they run on (the phone's, as the
// program runs them), as their other dates.
std::string paymentTimeText()
{
    std::time_t const seconds = std::time(nullptr);
    std::tm time {};
    localtime_r(&seconds, &time);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &time);
    return text;
}

std::string compactDate()
{
    auto text = paymentTimeText();
    return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
}

// Postage of `count` pieces: none for a free-post product, else the first piece's and each
// further piece's.
base::Decimal postageOf(base::Value const& product, int count)
{
    if (product["postType"].toInt() == 0 || count < 1)
        return {};
    return base::Decimal::fromText(product["firstPostPrice"].toText())
        + base::Decimal::fromText(product["addPostPrice"].toText()) * base::Decimal(count - 1);
}

// Whether the product sells the SKU a request names: its own "skuNum", or one of its "skus"
// ({"skuNum", ...}) for a product sold in several; no SKU named means the product's own.
bool sellsSku(base::Value const& product, std::string const& skuNum)
{
    if (skuNum.empty() || skuNum == product["skuNum"].toText())
        return true;
    auto const& skus = product["skus"];
    if (!skus.isArray())
        return false;
    return std::any_of(skus.array().begin(), skus.array().end(), [&](base::Value const& sku) { return sku["skuNum"].toText() == skuNum; });
}

// The variant a request names: one of the product's "skus" ({"skuNum", "sku1", "sku2"}), else the
// product's own.
base::Value skuOf(base::Value const& product, std::string const& skuNum)
{
    if (auto const& skus = product["skus"]; skus.isArray()) {
        for (auto const& sku : skus.array()) {
            if (sku["skuNum"].toText() == skuNum)
                return sku;
        }
    }
    return product;
}

// A variant as its order shows it: "天蓝色 73cm", or the one name a variant of one property has.
std::string skuText(base::Value const& sku)
{
    auto const second = sku["sku2"].toText();
    return sku["sku1"].toText() + (second.empty() ? "" : " " + second);
}

// Postage of `count` pieces to a province: none for a free-post product, none for a province
// outside a non-empty "noFree" list (the provinces that pay postage), else as postageOf.
std::optional<base::Decimal> postageTo(base::Value const& product, std::string const& provinceId, int count)
{
    if (product["postType"].toInt() == 0)
        return std::nullopt;
    auto const noFree = product["noFree"].toText();
    if (!noFree.empty()) {
        auto const provinces = base::split(noFree, ",");
        if (std::find(provinces.begin(), provinces.end(), provinceId) == provinces.end())
            return std::nullopt;
    }
    return postageOf(product, count);
}

void setState(base::Value& order, char const* state, char const* text)
{
    order.set("orderState", state);
    order.set("stateDesc", text);
}

// The app's own order screen names one of the user's addresses: the postage then goes by its
// province (postageTo). Without one the postage is the product's own.
base::Value makeOrder(Context& context, CreditOrderBook& state, std::string const& user, base::Value const& product, base::Value const& sku, int count,
    base::Dictionary const& receiver, std::optional<base::Decimal> givenPostage = std::nullopt)
{
    auto const price = base::Decimal::fromText(product["price"].toText());
    auto const postage = givenPostage ? *givenPostage : postageOf(product, count);
    base::Value order = base::Dictionary {
        { "orderId", "CR" + compactDate() + std::to_string(1000 + ++state.nextSequence) },
        { "createTime", paymentTimeText() },
        { "cancelTime", "" },
        { "amount", (price * base::Decimal(count) + postage).text() },
        { "score", (base::Decimal::fromText(product["score"].toText()) * base::Decimal(count)).text() },
        { "count", std::to_string(count) },
        { "curPrice", price.text() },
        { "curScore", product["score"].toText() },
        { "productName", product["title"] },
        { "_picture", product["picture"] },
        { "postage", postage.text() },
        { "sellerQq", paymentData(context)["sellerQq"] },
        { "skuDesc", base::Array { base::Dictionary { { "name", "款式" }, { "value", skuText(sku) } } } },
        { "productId", product["productId"] },
        { "_user", user },
    };
    for (auto const& [key, value] : receiver)
        order.set(key, value);
    setState(order, "1", "待付款");
    state.orders.push_back(order);
    return order;
}

base::Value* findOrder(CreditOrderBook& state, std::string const& id, std::optional<std::string> const& user)
{
    for (auto& order : state.orders) {
        if (order["orderId"].toText() == id && (!user || order["_user"].toText() == *user))
            return &order;
    }
    return nullptr;
}

// The pay record of an order, as the pay endpoint and the H5 pay page hand it over. The keys a
// real server sends along ("md5_key", "pub_key", "appkey") carry sample values.
base::Value payRecord(Context& context, base::Value& order, bool weixin)
{
    if (order["orderState"].toText() != "1") {
        bool const paid = order["orderState"].toText() != "5";
        return base::Dictionary { { "successful", false }, { "error_code", paid ? "409" : "410" },
            { "error_msg", paid ? "订单已支付" : "订单已取消" } };
    }
    auto const& data = paymentData(context);
    auto const orderId = order["orderId"].toText();
    auto const notifyUrl = context.baseUrl("buyApi") + "/orders/credits/notify";
    base::Dictionary info;
    if (weixin) {
        auto const prepayId = "wx" + compactDate() + base::md5Hex(orderId).substr(0, 16);
        auto const timestamp = std::to_string(std::time(nullptr));
        auto const nonce = base::md5Hex(orderId + timestamp);
        info = { { "appid", data["weixin"]["appid"] }, { "appkey", "standin-weixin-app-key" }, { "noncestr", nonce },
            { "package", "Sign=WXPay" }, { "partnerid", data["weixin"]["partnerid"] }, { "prepayid", prepayId },
            { "sign", base::sha1Hex(prepayId + nonce + timestamp) }, { "timestamp", timestamp } };
        order.set("_prepayId", prepayId);
    } else {
        auto const fee = yuanOfFen(order["amount"].toText());
        info = { { "partner", data["alipay"]["partner"] }, { "seller", data["alipay"]["seller"] }, { "out_trade_no", orderId },
            { "subject", order["productName"] }, { "body", "款式:" + order["skuDesc"].at(0)["value"].toText() },
            { "total_fee", fee }, { "notify_url", notifyUrl },
            { "sign", base::base64Encode(base::sha1Hex(orderId + fee) + "\r\n" + base::md5Hex(orderId)) }, { "sign_type", "RSA" } };
    }
    order.set("_payChannel", weixin ? "weixin" : "alipay");
    return base::Dictionary { { "successful", true }, { "call_back_url", context.baseUrl("buyApi") + "/h5/order/order.html?order_id=" + orderId },
        { "seller_account_name", data["alipay"]["seller"] }, { "md5_key", "standin-md5-key" }, { "pub_key", "standin-public-key" },
        { "payment_info", info } };
}

// The signed-in user a request names, when its token is that user's session.
std::optional<std::string> paymentUserOf(Context& context, httplib::Request const& request)
{
    auto user = passportUserByToken(context, parameter(request, "access_token"));
    if (!user)
        return std::nullopt;
    auto id = (*user)["id"].toText();
    if (id.empty() || id != parameter(request, "user_id"))
        return std::nullopt;
    return id;
}

base::Value reply(char const* ret, std::string const& message, base::Value data = {})
{
    base::Dictionary body { { "ret", ret } };
    if (!data.isNil())
        body.set("data", std::move(data));
    body.set("msg", message);
    return body;
}

std::string page(std::string const& title, std::string const& body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>"
        + base::escapeMarkup(title) + "</title></head><body>" + body + "</body></html>";
}

// What an H5 order page is asked for: a product in one of its variants, how many, the buyer's
// address when the page names one ("address_id"), and the app's page parameters that name the
// buyer ("mId", the invite code, and "deviceId"), which the pages pass on from link to link.
struct PageOrder {
    base::Value product;
    base::Value sku;
    int count = 1;
    std::string addressId;
    base::Dictionary buyer;
};

std::optional<PageOrder> pageOrderOf(Context& context, httplib::Request const& request)
{
    auto product = productOf(context, parameter(request, "product_id"));
    if (!product || !sellsSku(*product, parameter(request, "sku_num")))
        return std::nullopt;
    return PageOrder { *product, skuOf(*product, parameter(request, "sku_num")), std::max(1, base::Value(parameter(request, "count")).toInt()),
        parameter(request, "address_id"), buyerPageParameters(request) };
}

// The address of one of the H5 order pages for `order`, with `extra` parameters, then the address
// chosen when `withAddress`, then what names the buyer.
std::string pageLink(Context& context, char const* page, PageOrder const& order, base::Dictionary const& extra, bool withAddress)
{
    base::Dictionary query { { "product_id", order.product["productId"].toText() }, { "sku_num", order.sku["skuNum"].toText() },
        { "count", std::to_string(order.count) } };
    for (auto const& [key, value] : extra)
        query.set(key, value);
    if (withAddress && !order.addressId.empty())
        query.set("address_id", order.addressId);
    for (auto const& [key, value] : order.buyer)
        query.set(key, value);
    return context.baseUrl("buyApi") + "/h5/order/" + page + "?" + base::queryString(query);
}

// The buyer of an H5 order page: the account the app's page parameters name (its invite code,
// when that account is signed in on the device named), as the own shop's product page passes
// them on; else the account of the passport session in the phone's cookies, which the page gets
// over HTTPS on the passport's host name (a sign-in the page asked for sets it).
std::optional<std::string> pageBuyerOf(Context& context, httplib::Request const& request)
{
    if (auto user = passportUserOnDevice(context, parameter(request, "mId"), parameter(request, "deviceId")))
        return std::to_string(*user);
    if (auto account = passportUserByToken(context, passportSessionCookie(request)))
        return (*account)["id"].toText();
    return std::nullopt;
}

// The receiver the order page shows: the buyer's address the page names, else (none named, or one
// deleted since) the buyer's default (or first), whose id the page's pay links then carry.
std::optional<base::Value> pageReceiverOf(Context& context, std::string const& user, std::string const& addressId)
{
    if (!addressId.empty()) {
        if (auto address = addressOfUser(context, user, addressId))
            return address;
    }
    return receiverOfUser(context, user);
}

// An address as an order keeps its receiver.
base::Dictionary receiverFields(base::Value const& address)
{
    return { { "receiverName", address["receiverName"] }, { "receiverMobile", address["mobile"] },
        { "receiverAddress", address["provinceName"].toText() + address["cityName"].toText() + address["countyName"].toText() + address["address"].toText() } };
}

// Postage of the order to its receiver's province (postageTo).
base::Decimal pagePostage(PageOrder const& order, base::Value const& receiver)
{
    return postageTo(order.product, receiver["provinceId"].toText(), order.count).value_or(base::Decimal());
}

// The page a buyer the order pages don't know meets: it asks the app to sign the person in (the
// bridge's "login"), after which the app loads this page again, marked "signin=1", in its place.
// It asks by itself once: a page back from a sign-in that still knows no one (the app was signed
// in already, yet sent nothing that names the account) waits for the person's tap instead of
// asking round and round.
std::string signInPage(bool askedBefore)
{
    std::string body = "<h1>请先登录</h1><p id=\"status\">登录后即可下单</p><button id=\"login\" onclick=\"signIn()\">登录</button>"
        + std::string("<script>\nwindow.replies = [];\nvar askedBefore = ") + (askedBefore ? "true" : "false") + ";\n"
        + R"(var bridge = null;
var again = location.href.indexOf('signin=1') < 0 ? location.href + '&signin=1' : location.href;
function signIn() {
    if (!bridge) return;
    bridge.callHandler('login', JSON.stringify({ url: again, isreload: false }), function (reply) { window.replies.push('login:' + reply); });
}
window.onMirelleBridgeReady = function (b) {
    bridge = b;
    if (!askedBefore) signIn();
};
</script>)";
    return page("请先登录", body);
}

// What an H5 order page sells and to whom; none when the page has answered instead: with no such
// product, or with the sign-in page for a buyer it doesn't know.
std::optional<std::pair<PageOrder, std::string>> pageSaleOf(Context& context, httplib::Request const& request, httplib::Response& response)
{
    auto order = pageOrderOf(context, request);
    if (!order) {
        replyPageMissing(response, "商品不存在");
        return std::nullopt;
    }
    auto buyer = pageBuyerOf(context, request);
    if (!buyer) {
        response.set_content(signInPage(parameter(request, "signin") == "1"), kPaymentHtml);
        return std::nullopt;
    }
    return std::pair { std::move(*order), std::move(*buyer) };
}

// The order page of a product in one of its variants for a signed-in buyer: the receiver (the
// app's address list or form changes it, through the bridge's "set_useraddress"), what it costs
// with postage to the receiver's province, and a link per pay method (pay('alipay') or
// pay('weixin') follows one). Its script asks the app which pay methods it offers and whether
// WeChat is there.
std::string confirmPage(Context& context, PageOrder const& order, std::optional<base::Value> const& receiver)
{
    auto const& product = order.product;
    auto const postage = receiver ? pagePostage(order, *receiver) : base::Decimal();
    auto const amount = base::Decimal::fromText(product["price"].toText()) * base::Decimal(order.count) + postage;
    auto const payLink = [&](char const* channel) {
        auto chosen = order;
        chosen.addressId = receiver ? (*receiver)["id"].toText() : std::string();
        return base::escapeMarkup(pageLink(context, "pay.html", chosen, { { "channel", channel } }, true));
    };
    std::string where;
    if (receiver) {
        auto const fields = receiverFields(*receiver);
        where = "<p id=\"receiver\">收货人：" + base::escapeMarkup(fields["receiverName"].toText()) + " " + base::escapeMarkup(fields["receiverMobile"].toText())
            + "</p><p id=\"address\">收货地址：" + base::escapeMarkup(fields["receiverAddress"].toText()) + "</p><button id=\"chooseAddress\" onclick=\"chooseAddress()\">更换地址</button>";
    } else {
        where = "<p id=\"receiver\">请先添加收货地址</p><button id=\"chooseAddress\" onclick=\"chooseAddress()\">添加收货地址</button>";
    }
    std::string body = "<div id=\"order\"><h1>确认订单</h1>" + where + "<img src=\"" + base::escapeMarkup(context.baseUrl("static") + "/" + product["picture"].toText()) + "\">"
        + "<p>" + base::escapeMarkup(product["title"].toText()) + "</p><p>款式：" + base::escapeMarkup(skuText(order.sku)) + "</p>"
        + "<p>数量：" + std::to_string(order.count) + "</p><p>运费：¥" + yuanOfFen(postage.text()) + "</p><p>合计：¥" + yuanOfFen(amount.text())
        + "</p><p id=\"methods\"></p><ul>" + "<li><a id=\"alipay\" href=\"" + payLink("alipay") + "\">支付宝支付</a></li>" + "<li><a id=\"weixin\" href=\""
        + payLink("weixin") + "\">微信支付</a></li></ul></div>" + "<script>\nwindow.replies = [];\nvar reloadUrl = " + scriptJson(pageLink(context, "confirm.html", order, {}, false))
        + ";\nvar addressId = " + scriptJson(receiver ? (*receiver)["id"] : base::Value("0")) + ";\n"
        + R"(var bridge = null;
function pay(channel) { location.href = document.getElementById(channel).href; }
function chooseAddress() {
    if (!bridge) return;
    bridge.callHandler('set_useraddress', JSON.stringify({ reload_url: reloadUrl, address_id: addressId }), function (reply) {
        window.replies.push('set_useraddress:' + reply);
    });
}
window.onMirelleBridgeReady = function (b) {
    bridge = b;
    bridge.callHandler('get_pay_message', '', function (reply) {
        window.replies.push('get_pay_message:' + reply);
        bridge.callHandler('get_pay_isok', JSON.stringify({ pay_type: 'weixinapp' }), function (ok) {
            window.replies.push('get_pay_isok:' + ok);
            var weixin = JSON.parse(ok).pay_isok === 'true';
            document.getElementById('methods').textContent = weixin ? '可用支付宝或微信支付' : '未安装微信，请用支付宝支付';
        });
    });
};
</script>)";
    return page("确认订单", body);
}

// The pay page of a new order: it hands the order's pay record to the app at once and shows how
// the payment ended.
std::string payPage(base::Value const& order, base::Value const& record, bool weixin)
{
    auto const id = order["orderId"].toText();
    std::string body = "<h1>订单支付</h1><p>订单号 " + base::escapeMarkup(id) + "</p><p>" + base::escapeMarkup(order["productName"].toText())
        + "</p><p>应付：¥" + yuanOfFen(order["amount"].toText()) + "</p><p id=\"status\">" + (weixin ? "正在打开微信…" : "正在打开支付宝…")
        + "</p><p><a href=\"order.html?order_id=" + base::escapeMarkup(id) + "\">查看订单</a></p>"
        + "<script>\nwindow.replies = [];\nvar payRecord = " + scriptJson(record) + ";\nvar handler = '" + (weixin ? "weixin_pay" : "ali_pay") + "';\n"
        + R"(window.onMirelleBridgeReady = function (bridge) {
    bridge.callHandler(handler, JSON.stringify(payRecord), function (reply) {
        window.replies.push(handler + ':' + reply);
        var paid = JSON.parse(reply).status === 'success';
        document.getElementById('status').textContent = paid ? '支付成功' : '支付失败';
        document.title = paid ? '支付成功' : '支付失败';
    });
    document.title = document.getElementById('status').textContent;
};
</script>)";
    return page("订单支付", body);
}

std::string orderPage(base::Value const& order)
{
    std::string body = "<h1>订单详情</h1><p>订单号 " + base::escapeMarkup(order["orderId"].toText()) + "</p><p>"
        + base::escapeMarkup(order["productName"].toText()) + "</p><p>实付：¥" + yuanOfFen(order["amount"].toText()) + "</p><p id=\"state\">"
        + base::escapeMarkup(order["stateDesc"].toText()) + "</p>";
    return page("订单详情", body);
}

} // namespace

void addPaymentRoutes(Server& server, Context& context)
{
    // Every order in one place: the server notice names an order, not a user.
    auto withOrders = [&context](auto use) { return withCreditOrders(context, use); };
    auto signedIn = [&context, withOrders](auto handler) {
        return [&context, withOrders, handler](httplib::Request const& request, httplib::Response& response) {
            auto user = paymentUserOf(context, request);
            if (!user) {
                replyJson(response, reply("401", "请先登录"));
                return;
            }
            replyJson(response, withOrders([&](CreditOrderBook& state) { return handler(state, *user, request); }));
        };
    };

    // A refusal of the orders API: its "ret" and "msg", as the pay record's and the notice's
    // own below.
    auto const refusedOrder = [](httplib::Request const&, httplib::Response& response, std::string const& message) { replyJson(response, reply("413", message)); };
    server.refusing(refusedOrder);

    // The server is the authority on money: for an order to one of the user's addresses it works
    // out the postage (by the address's province) and the totals itself, and refuses an order
    // whose amount or points differ from its own.
    server.Post("/orders/credits/create", [&context, withOrders](httplib::Request const& request, httplib::Response& response) {
        auto user = paymentUserOf(context, request);
        if (!user)
            return replyJson(response, reply("401", "请先登录"));
        // Looked up before the orders are: the address book keeps its own state.
        std::optional<base::Value> address;
        if (auto const id = parameter(request, "address_id"); !id.empty()) {
            address = addressOfUser(context, *user, id);
            if (!address)
                return replyJson(response, reply("1004", "收货地址不存在"));
        }
        replyJson(response, withOrders([&](CreditOrderBook& state) {
            auto product = productOf(context, parameter(request, "product_id"));
            if (!product || !sellsSku(*product, parameter(request, "sku_num")))
                return reply("1001", "商品不存在");
            int const count = base::Value(parameter(request, "count")).toInt();
            if (count < 1 || count > (*product)["stockCount"].toInt())
                return reply("1003", "库存不足");
            int const limit = static_cast<int>((*product)["maxBuyLimit"].toInt());
            if (limit >= 1 && count > limit)
                return reply("1003", "超出购买数量限制");
            if (!address) {
                if (parameter(request, "receiver_name").empty() || parameter(request, "receiver_address").empty())
                    return reply("1004", "请填写收货地址");
                base::Dictionary receiver { { "receiverName", parameter(request, "receiver_name") },
                    { "receiverAddress", parameter(request, "receiver_address") }, { "receiverMobile", "" } };
                auto order = makeOrder(context, state, *user, *product, skuOf(*product, parameter(request, "sku_num")), count, receiver);
                return reply("0", "成功", order["orderId"]);
            }
            auto const postage = postageTo(*product, (*address)["provinceId"].toText(), count).value_or(base::Decimal());
            auto const amount = base::Decimal::fromText((*product)["price"].toText()) * base::Decimal(count) + postage;
            auto const score = base::Decimal::fromText((*product)["score"].toText()) * base::Decimal(count);
            if (!(base::Decimal::fromText(parameter(request, "amount")) == amount) || !(base::Decimal::fromText(parameter(request, "score")) == score))
                return reply("1005", "订单金额有变化，请重新下单");
            auto order = makeOrder(context, state, *user, *product, skuOf(*product, parameter(request, "sku_num")), count, receiverFields(*address), postage);
            return reply("0", "成功", order["orderId"]);
        }));
    });
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const& message) {
        replyJson(response, base::Dictionary { { "successful", false }, { "error_code", "413" }, { "error_msg", message } });
    });
    server.Post("/orders/credits/pay", signedIn([&context](CreditOrderBook& state, std::string const& user, httplib::Request const& request) {
        auto* order = findOrder(state, parameter(request, "order_id"), user);
        if (!order)
            return base::Value(base::Dictionary { { "successful", false }, { "error_code", "404" }, { "error_msg", "订单不存在" } });
        return payRecord(context, *order, parameter(request, "pay_channel") == "weixin");
    }));
    server.refusing(refusedOrder);
    server.Get("/orders/credits/detail", signedIn([&context](CreditOrderBook& state, std::string const& user, httplib::Request const& request) {
        auto* order = findOrder(state, parameter(request, "order_id"), user);
        return reply("0", "成功", order ? publicCreditOrder(context, *order) : base::Value::emptyDictionary());
    }));
    server.Get("/orders/credits/query", signedIn([&context](CreditOrderBook& state, std::string const& user, httplib::Request const& request) {
        constexpr int pageSize = 10;
        int const pageNumber = std::max(1, base::Value(parameter(request, "page")).toInt());
        auto const mine = creditOrdersOf(context, state, user);
        int const pageCount = static_cast<int>((mine.size() + pageSize - 1) / pageSize);
        base::Array shown;
        for (std::size_t i = static_cast<std::size_t>((pageNumber - 1) * pageSize); i < mine.size() && shown.size() < pageSize; ++i)
            shown.push_back(mine[i]);
        auto body = reply("0", "成功", std::move(shown));
        body.set("pageCount", pageCount);
        return body;
    }));
    server.Post("/orders/credits/cancel", signedIn([](CreditOrderBook& state, std::string const& user, httplib::Request const& request) {
        auto* order = findOrder(state, parameter(request, "order_id"), user);
        if (!order)
            return reply("3", "订单不存在");
        if ((*order)["orderState"].toText() != "1")
            return reply("4", "订单已支付，不能取消");
        setState(*order, "5", "已取消");
        order->set("cancelTime", paymentTimeText());
        return reply("0", "成功");
    }));
    server.Post("/orders/credits/delete", signedIn([](CreditOrderBook& state, std::string const& user, httplib::Request const& request) {
        auto* order = findOrder(state, parameter(request, "order_id"), user);
        if (!order)
            return reply("3", "订单不存在");
        auto const stage = (*order)["orderState"].toText();
        if (stage != "4" && stage != "5")
            return reply("4", "订单未完成，不能删除");
        state.orders.erase(state.orders.begin() + (order - state.orders.data()));
        return reply("0", "成功");
    }));
    server.Post("/orders/credits/confirm", signedIn([](CreditOrderBook& state, std::string const& user, httplib::Request const& request) {
        auto* order = findOrder(state, parameter(request, "order_id"), user);
        if (!order)
            return reply("3", "订单不存在");
        if ((*order)["orderState"].toText() != "2")
            return reply("4", "订单未发货");
        setState(*order, "4", "已完成");
        return reply("0", "成功");
    }));
    // The payment network's notice: Alipay names the order ("out_trade_no"), WeChat its prepay id.
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const&) { response.set_content("fail", "text/plain; charset=utf-8"); });
    server.Post("/orders/credits/notify", [withOrders](httplib::Request const& request, httplib::Response& response) {
        bool const paid = withOrders([&](CreditOrderBook& state) {
            if (parameter(request, "trade_status") != "TRADE_SUCCESS")
                return false;
            auto const orderId = parameter(request, "out_trade_no");
            auto const prepayId = parameter(request, "prepay_id");
            for (auto& order : state.orders) {
                bool const named = (!orderId.empty() && order["orderId"].toText() == orderId)
                    || (!prepayId.empty() && order["_prepayId"].toText() == prepayId);
                if (named && order["orderState"].toText() == "1") {
                    setState(order, "2", "待发货");
                    return true;
                }
            }
            return false;
        });
        response.set_content(paid ? "success" : "fail", "text/plain; charset=utf-8");
    });

    server.Get("/h5/order/", [&context](httplib::Request const&, httplib::Response& response) {
        std::string body = "<h1>积分商城</h1><ul>";
        for (auto const& product : paymentData(context)["products"].array()) {
            body += "<li><a href=\"confirm.html?product_id=" + product["productId"].toText() + "\">" + base::escapeMarkup(product["title"].toText())
                + " ¥" + yuanOfFen(product["price"].toText()) + "</a></li>";
        }
        response.set_content(page("积分商城", body + "</ul>"), kPaymentHtml);
    });
    server.Get("/h5/order/confirm.html", [&context](httplib::Request const& request, httplib::Response& response) {
        auto sale = pageSaleOf(context, request, response);
        if (!sale)
            return;
        auto const& order = sale->first;
        auto const& buyer = sale->second;
        response.set_content(confirmPage(context, order, pageReceiverOf(context, buyer, order.addressId)), kPaymentHtml);
    });
    // The order is made for the buyer, to the receiver the order page showed.
    server.Get("/h5/order/pay.html", [&context, withOrders](httplib::Request const& request, httplib::Response& response) {
        auto sale = pageSaleOf(context, request, response);
        if (!sale)
            return;
        auto const& order = sale->first;
        auto const& buyer = sale->second;
        // Looked up before the orders are: the address book keeps its own state. An address the
        // page names that the buyer has deleted since is refused, as the create route refuses it,
        // rather than swapped for another the person never chose.
        auto const refused = [&](char const* why) {
            auto const back = base::escapeMarkup(pageLink(context, "confirm.html", order, {}, false));
            response.set_content(page(why, "<p id=\"status\">" + std::string(why) + "</p><p><a id=\"back\" href=\"" + back + "\">返回确认订单</a></p>"), kPaymentHtml);
        };
        auto receiver = order.addressId.empty() ? receiverOfUser(context, buyer) : addressOfUser(context, buyer, order.addressId);
        if (!receiver)
            return refused(order.addressId.empty() ? "请先添加收货地址" : "收货地址不存在");
        bool const weixin = parameter(request, "channel") == "weixin";
        auto text = withOrders([&](CreditOrderBook& state) {
            auto made = makeOrder(context, state, buyer, order.product, order.sku, order.count, receiverFields(*receiver), pagePostage(order, *receiver));
            auto* kept = findOrder(state, made["orderId"].toText(), std::nullopt);
            auto record = payRecord(context, *kept, weixin);
            return payPage(*kept, record, weixin);
        });
        response.set_content(text, kPaymentHtml);
    });
    server.Get("/h5/order/order.html", [withOrders](httplib::Request const& request, httplib::Response& response) {
        auto text = withOrders([&](CreditOrderBook& state) -> std::optional<std::string> {
            auto* order = findOrder(state, parameter(request, "order_id"), std::nullopt);
            if (!order)
                return std::nullopt;
            return orderPage(*order);
        });
        if (!text) {
            response.status = 404;
            response.set_content(page("订单不存在", "<p>订单不存在</p>"), kPaymentHtml);
            return;
        }
        response.set_content(*text, kPaymentHtml);
    });
}

} // namespace standin
