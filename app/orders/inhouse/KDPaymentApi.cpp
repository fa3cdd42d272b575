/*
 * Builds and sends the in-house order, coupon and payment requests, mostly on the company API
 * host. Each operation turns the caller's dictionary into a query or form fields and makes the
 * request through makeRequest. makeRequest tags the request with its service code and keeps the
 * caller's parameters as service data, which the reply reader uses later. Requests whose URL
 * inhouse_params::exposesToken flags are not sent; refuse reports them to the delegate as a
 * network error instead. The order list and detail operations read the shared URL cache before
 * sending, so a cached page reaches the delegate or the caller ahead of the reply.
 */
#include "app/orders/inhouse/KDPaymentApi.h"

#include "app/core/AppSecrets.h"
#include "app/orders/inhouse/InhouseOrderParams.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Digest.h"
#include "platform/base/PercentEncoding.h"
#include "platform/net/Url.h"

namespace app {

using inhouse_params::present;
using inhouse_params::printed;
using inhouse_params::textOrEmpty;

namespace {

// The settings name of the device sign's prefix, a text shared with the server.
constexpr char const* deviceSignPrefixSetting = "deviceSignPrefix";

// Copies a parameter into the form only when present reports it, so absent keys add no empty
// field. The value is passed as it is, unlike the queries, which take printed texts.
void setPresent(kd::KDASIFormDataRequest& request, base::Dictionary const& params, char const* key)
{
    if (present(params, key))
        request.setField(key, params.get(key));
}

// Joins the texts with the separator between them and none at the ends. Empty values still take
// their slot, so {"a", "", "b"} with "|" gives "a||b", and an empty list gives an empty text.
std::string joined(std::initializer_list<std::string> values, std::string_view separator)
{
    std::string text;
    bool first = true;
    for (auto const& value : values) {
        if (!first)
            text += separator;
        text += value;
        first = false;
    }
    return text;
}

// The text stored in the shared URL cache under the key, or an empty text when nothing is stored;
// callers treat an empty text as a cache miss.
std::string cachedText(std::string const& key)
{
    auto data = kd::KDURLCache::sharedCache()->dataForURL(key);
    return data ? std::string(data->begin(), data->end()) : std::string();
}

} // namespace

// Constructs through the protected constructor, so each client is owned by a shared pointer, as
// the shared_from_this in requestFinished requires. The base URL is the host table's "companyApi"
// entry.
std::shared_ptr<KDPaymentApi> KDPaymentApi::create()
{
    std::shared_ptr<KDPaymentApi> api(new KDPaymentApi);
    api->setBaseUrl(kd::HostTable::shared().baseUrl("companyApi"));
    return api;
}

// Looked up in the host table on each call rather than kept, so a changed table applies to the
// next web payment.
std::string KDPaymentApi::alipayWapGateway()
{
    return kd::HostTable::shared().baseUrl("alipayWapGateway");
}

std::string KDPaymentApi::tenPayWapGate()
{
    return kd::HostTable::shared().baseUrl("tenpayWapGate");
}

// Returns nullopt when the setting is missing, and then addNoLoginParams sends no sign. Otherwise
// the result is the MD5 hex of the prefix followed by the Base64 of the MAC text twice; an empty
// MAC text still gives a sign, of the prefix alone.
std::optional<std::string> KDPaymentApi::deviceSign(std::string const& macAddress)
{
    auto prefix = AppSecrets::shared().value(deviceSignPrefixSetting);
    if (!prefix)
        return std::nullopt;
    auto encoded = base::base64Encode(macAddress);
    return base::md5Hex(*prefix + encoded + encoded);
}

// Works on a copy and leaves the caller's dictionary untouched. "device_id" and "mac" always take
// the MAC text, overwriting any given ones, and become empty when the address can't be read.
base::Dictionary KDPaymentApi::addNoLoginParams(base::Dictionary const& params)
{
    base::Dictionary extended = params;
    auto mac = kd::macAddressString().value_or("");
    extended.set("device_id", mac);
    extended.set("mac", mac);
    // The sign is added only for a caller with neither "userId" nor "user_id", and only when
    // deviceSign yields one.
    if (!present(params, "userId") && !present(params, "user_id")) {
        if (auto sign = deviceSign(mac))
            extended.set("device_id_sign", *sign);
    }
    return extended;
}

// Every request is made here. The service code routes the reply in dispatch, and the service data
// is what dispatch later reads as the request's parameters, such as page numbers. The URL text
// stored as user info becomes the cache key, so sending and storing use the same text. The
// delegate link back to this client is weak.
KDPaymentApi::RequestPtr KDPaymentApi::makeRequest(int code, std::string const& url, char const* method,
    base::Value serviceData)
{
    auto request = kd::KDASIFormDataRequest::create(net::Url::parse(url));
    request->setDelegate(base::weakFrom(this));
    request->setServiceMethodFlag(code);
    request->setMethod(method);
    request->setAllowsCompressedResponse(true);
    request->setServiceData(std::move(serviceData));
    request->setUserInfo(base::Value(url));
    return request;
}

// Prefers the URL text that makeRequest kept as user info. The request's own URL is the fallback,
// and a request with neither gives an empty key.
std::string KDPaymentApi::cacheKey(net::FormRequest const& request)
{
    if (request.userInfo().isText())
        return request.userInfo().text();
    return request.url() ? request.url()->absoluteString() : std::string();
}

// Callers must check for null: a refused request has already been reported through refuse and must
// not be sent.
KDPaymentApi::RequestPtr KDPaymentApi::get(int code, std::string const& path, base::Dictionary const& query,
    base::Value serviceData)
{
    auto url = base::appendQuery(m_baseUrl + path, query);
    // Checked on the full URL with its query before any request exists, so a refused call never
    // reaches the network.
    if (inhouse_params::exposesToken(url, query)) {
        refuse(code, serviceData, "the user's token would travel in the clear");
        return nullptr;
    }
    return makeRequest(code, url, "GET", std::move(serviceData));
}

// Reports an unsent request as a network error, and does nothing when there is no delegate. A
// request with an empty URL is built only to carry the service code and parameters, so the
// delegate sees the same "request" and "error" shape as for a failed send. The error description's
// message is replaced by the reason.
void KDPaymentApi::refuse(int code, base::Value const& params, char const* why)
{
    auto delegate = this->delegate();
    if (!delegate)
        return;
    auto request = makeRequest(code, {}, "GET", params);
    auto error = getErrorDescription(request);
    error->errorMessage = why;
    delegate->didNetworkError(base::Dictionary {
        { "serviceMethod", code },
        { "request", base::Value(std::static_pointer_cast<base::Object>(request)) },
        { "error", base::Value(std::static_pointer_cast<base::Object>(error)) },
    });
}

// With no "_karvo_mobile_url", the path goes on baseUrl: "/create.json" gives baseUrl +
// "/orders/v2/create.json". Otherwise orderBaseOf, given the host table's base URLs, decides the
// base and the mobile path is appended, as in base + "/create". A nullopt from orderBaseOf makes
// the caller refuse the request.
std::optional<std::string> KDPaymentApi::orderV2Url(base::Dictionary const& params, char const* mobilePath,
    char const* path)
{
    if (!present(params, "_karvo_mobile_url"))
        return m_baseUrl + "/orders/v2" + path;
    auto base = inhouse_params::orderBaseOf(m_baseUrl, params.get("_karvo_mobile_url").toText(), kd::HostTable::shared().baseUrls());
    if (!base)
        return std::nullopt;
    return *base + mobilePath;
}

// Only a delegate that is a KDPaymentApiDelegate hears of the cache. A cached reply whose "data"
// is a non-empty array goes out as orders under "items"; any other cached reply, such as one with
// an empty list, goes out whole under "error".
void KDPaymentApi::preloadFirstPage(std::string const& key, bool loadingWhenEmpty)
{
    auto delegate = this->delegate();
    auto* listener = dynamic_cast<KDPaymentApiDelegate*>(delegate.get());
    if (!listener)
        return;
    auto text = cachedText(key);
    // Nothing is cached, so the loading state is shown only when the caller asks for it, and the
    // request's reply will bring the page.
    if (text.empty()) {
        if (loadingWhenEmpty)
            listener->showOrderLoading();
        return;
    }
    auto cached = responseJsonValue(base::Data(text.begin(), text.end()));
    auto const& data = cached["data"];
    if (data.isArray() && !data.array().empty())
        listener->preLoadItems(base::Dictionary { { "items", convertJsonToOrders(cached) } });
    else
        listener->preLoadItems(base::Dictionary { { "error", cached } });
}

void KDPaymentApi::getPayResult(base::Dictionary const& params)
{
    // Both values are sent as printed texts, and the whole parameter dictionary is kept as service
    // data.
    base::Dictionary query { { "value", printed(params, "value") }, { "order_no", printed(params, "order_no") } };
    if (auto request = get(getPayResultMethod, "/orders/get_client_pay_result_desc", query, params))
        send(request);
}

void KDPaymentApi::getPaymentSuits(base::Dictionary const& params)
{
    base::Dictionary query { { "deal_id", printed(params, "deal_id") } };
    // "product_id" and "select_type" are sent together or not at all: one without the other sends
    // neither.
    if (present(params, "product_id") && present(params, "select_type")) {
        query.set("product_id", printed(params, "product_id"));
        query.set("select_type", printed(params, "select_type"));
    }
    if (auto request = get(getPaymentSuitsMethod, "/channel-zhigou-api/get-packages.json", query, params))
        send(request);
}

void KDPaymentApi::getValidCoupons(base::Dictionary const& params)
{
    base::Dictionary query {
        { "user_id", printed(params, "userId") },
        { "product_id", printed(params, "productId") },
        { "mac", printed(params, "mac") },
        { "client_sign", printed(params, "clientSign") },
        { "page_no", printed(params, "pageNum") },
        { "page_size", printed(params, "pageSize") },
        { "select_type", printed(params, "selectType") },
    };
    // Pairs of query name and parameter key, sent only when the key is present. The names differ
    // from the keys except for "mobile" and "device_id".
    std::pair<char const*, char const*> const optional[] = {
        { "total_price", "totalPrice" },
        { "mobile", "mobile" },
        { "device_id", "device_id" },
        { "has_zhi", "hasZhi" },
    };
    for (auto const& [name, key] : optional) {
        if (present(params, key))
            query.set(name, printed(params, key));
    }
    if (auto request = get(getValidCouponsMethod, "/coupons-api/get-valid-coupons.json", query, params))
        send(request);
}

// Fields are added in this order: the core order fields, the client information text from
// clientInfo, the package and type fields, the translated pay method, the shop and SKU fields, and
// client_pay_type. client_pay_type is set from whatever translatePayMethod gives, even when no
// "pay_method" was passed.
void KDPaymentApi::createOrderV2(base::Dictionary const& params)
{
    auto url = orderV2Url(params, "/create", "/create.json");
    // A refused order reaches the delegate as a network error under createOrderMethod, and nothing
    // is sent.
    if (!url)
        return refuse(createOrderMethod, params, "the order address is not on the company host");
    auto request = makeRequest(createOrderMethod, *url, "POST", params);
    for (char const* key : { "user_id", "access_token", "product_id", "count", "total_price", "mobile", "coupon_code",
             "additional_info", "device_id", "mac" })
        setPresent(*request, params, key);
    request->setField("client_info", inhouse_params::clientInfo(params));
    for (char const* key : { "product_package_id", "support_type", "select_type" })
        setPresent(*request, params, key);
    // Translated with withPayMethodTen false, unlike getPaymentParamsV2. Its pay method becomes a
    // field only when the caller gave one.
    auto pay = inhouse_params::translatePayMethod(params.get("pay_method"), /*withPayMethodTen=*/false);
    if (present(params, "pay_method"))
        request->setField("pay_method", pay.payMethod);
    for (char const* key : { "dealSrcId", "shopId", "orderNo", "skuNum", "zero_price_remark" })
        setPresent(*request, params, key);
    request->setField("client_pay_type", pay.clientPayType);
    send(request);
}

void KDPaymentApi::createOrder(base::Dictionary const& params)
{
    // Works on addNoLoginParams' copy, so the device fields and, for a caller without a user id,
    // the device sign come from there. deal_id, count and total_price are set whether or not they
    // were given.
    auto extended = addNoLoginParams(params);
    auto request = makeRequest(createOrderMethod, m_baseUrl + "/orders/create", "POST", extended);
    for (char const* key : { "deal_id", "count", "total_price" })
        request->setField(key, extended.get(key));
    for (char const* key : { "user_id", "login_token", "access_token", "device_id", "mac", "device_id_sign" })
        setPresent(*request, extended, key);
    setPresent(*request, params, "product_package_id");
    request->setField("device_id", extended.get("device_id"));
    request->setField("address_phone_num", extended.get("address_phone_num"));
    request->setField("coupon_code", textOrEmpty(extended, "coupon_code"));
    // The sign is the MD5 hex of twelve slots joined by "|", four of them always empty. With user
    // "u7", descriptions reading 3, 2 and 40, no login token, phone 555 and no coupon or extra
    // info, the text is "u7|3|2|40|||555|||||".
    auto signedText = joined({ textOrEmpty(extended, "user_id"), extended.get("deal_id").description(),
                                 extended.get("count").description(), extended.get("total_price").description(),
                                 textOrEmpty(extended, "login_token"), "", extended.get("address_phone_num").description(),
                                 "", "", "", textOrEmpty(extended, "coupon_code"), textOrEmpty(extended, "additional_info") },
        "|");
    request->setField("sign", base::md5Hex(signedText));
    request->setField("additional_info", textOrEmpty(extended, "additional_info"));
    // NOTE: a given "madAddress" is what the server reads as the device id.
    if (present(extended, "madAddress"))
        request->setField("device_id", extended.get("madAddress"));
    // Five parts joined by "|_|", with "2" fixed second and "0" when "orderFrom" is absent. If
    // partner reads p, currVer reads 5.1, orderFrom is absent and cityId is "10", the text is
    // "p|_|2|_|5.1|_|0|_|10".
    request->setField("client_info",
        joined({ extended.get("partner").description(), "2", extended.get("currVer").description(),
                   present(extended, "orderFrom") ? extended.get("orderFrom").description() : "0",
                   textOrEmpty(extended, "cityId") },
            "|_|"));
    send(request);
}

void KDPaymentApi::getOrders(base::Dictionary const& params)
{
    auto extended = addNoLoginParams(params);
    base::Dictionary query {
        { "page", printed(extended, "pageNum") },
        { "pageSize", printed(extended, "pageSize") },
        { "status", printed(extended, "status") },
        { "client_sign", printed(extended, "client_sign") },
    };
    if (present(extended, "orderNo"))
        query.set("orderNo", printed(extended, "orderNo"));
    if (present(params, "client_mark_used"))
        query.set("client_mark_used", printed(params, "client_mark_used"));
    // With "userId", "token" is sent when present, otherwise "access_token". Without "userId",
    // neither is sent, and the device sign, when addNoLoginParams added one, is what goes with the
    // device fields.
    if (present(extended, "userId")) {
        query.set("userId", printed(extended, "userId"));
        if (present(extended, "token"))
            query.set("token", printed(extended, "token"));
        else
            query.set("access_token", printed(extended, "access_token"));
    }
    if (present(extended, "device_id_sign"))
        query.set("device_id_sign", printed(extended, "device_id_sign"));
    // The service data is the extended copy, so dispatch finds "pageNum" there when deciding
    // whether to cache the reply.
    auto request = get(getOrdersMethod, "/orders/detail", query, extended);
    if (!request)
        return;
    // Page 1 shows the cached page, or the loading state when none is cached; later pages only
    // show loading. Both happen before send, so they reach the delegate ahead of the reply.
    if (extended.get("pageNum").toInt() == 1) {
        preloadFirstPage(cacheKey(*request), /*loadingWhenEmpty=*/true);
    } else if (auto* listener = dynamic_cast<KDPaymentApiDelegate*>(delegate().get())) {
        listener->showOrderLoading();
    }
    send(request);
}

// Unlike getOrders, hands the cached first page back to the caller as an {"items", "hasNext"}
// value instead of through the delegate. The value is nil for a later page, a cleared cache, a
// miss or a refused request.
base::Value KDPaymentApi::getOrdersV6(base::Dictionary const& params)
{
    auto query = params;
    // "needClear" is taken out so it is not sent in the URL, and the result of removing it decides
    // whether the cached first page is dropped.
    bool clear = query.remove("needClear");
    auto url = wrapperUrlForRequestMethodGet(m_baseUrl + "/orders/v6/get_order_list", query);
    auto urlText = url ? url->absoluteString() : std::string();
    if (inhouse_params::exposesToken(urlText, query)) {
        refuse(getOrdersV6Method, query, "the user's token would travel in the clear");
        return {};
    }
    // The URL text checked above is the one the request uses, so it is also the key dispatch
    // stores the reply under; the removal and read below act on that same entry.
    auto request = makeRequest(getOrdersV6Method, urlText, "GET", query);
    base::Value cached;
    if (query.get("page").toInt() == 1) {
        if (clear) {
            // The stored first page is dropped, from disk too, before sending, so nothing is
            // returned and later reads miss until dispatch stores a fresh reply.
            kd::KDURLCache::sharedCache()->removeURL(urlText, /*fromDisk=*/true);
        } else if (auto text = cachedText(urlText); !text.empty()) {
            cached = orderV6Page(responseJsonValue(base::Data(text.begin(), text.end())));
        }
    }
    send(request);
    return cached;
}

// Reads the cache whatever the parameters are, not only for a first page, and returns the cached
// {"item"} or nil. The request is sent in every case except a refusal.
base::Value KDPaymentApi::getOrderDetail(base::Dictionary const& params)
{
    auto url = wrapperUrlForRequestMethodGet(m_baseUrl + "/orders/detail", params);
    auto urlText = url ? url->absoluteString() : std::string();
    if (inhouse_params::exposesToken(urlText, params)) {
        refuse(getOrderDetailMethod, params, "the user's token would travel in the clear");
        return {};
    }
    auto request = makeRequest(getOrderDetailMethod, urlText, "GET", params);
    base::Value cached;
    if (auto text = cachedText(urlText); !text.empty())
        cached = getOrderDetailResult(responseJsonValue(base::Data(text.begin(), text.end())));
    send(request);
    return cached;
}

// Uses the same path as getCouponIntro but a different service code, so dispatch reads this reply
// as a cash coupon rather than by its "result".
void KDPaymentApi::getCouponCode(base::Dictionary const& params)
{
    base::Dictionary query {
        { "user_id", printed(params, "user_id") },
        { "device_id", printed(params, "device_id") },
        { "qcode", printed(params, "qcode") },
        { "product_id", printed(params, "product_id") },
    };
    std::pair<char const*, char const*> const optional[] = {
        { "total_price", "total_price" },
        { "select_type", "selectType" },
        { "mobile", "mobile" },
        { "has_zhi", "hasZhi" },
    };
    for (auto const& [name, key] : optional) {
        if (present(params, key))
            query.set(name, printed(params, key));
    }
    if (auto request = get(getCouponCodeMethod, "/activity/check", query, params))
        send(request);
}

void KDPaymentApi::getCouponIntro(base::Dictionary const& params)
{
    base::Dictionary query {
        { "user_id", printed(params, "user_id") },
        { "device_id", printed(params, "device_id") },
        { "qcode", printed(params, "qcode") },
        { "product_id", printed(params, "product_id") },
    };
    if (auto request = get(getCouponIntroMethod, "/activity/check", query, params))
        send(request);
}

void KDPaymentApi::getHistoryDealOrder(base::Dictionary const& params)
{
    // The query name "code" takes the parameter "coder".
    base::Dictionary query {
        { "phone_number", printed(params, "phone_number") },
        { "code", printed(params, "coder") },
        { "page_size", printed(params, "page_size") },
        { "page_no", printed(params, "page_no") },
    };
    auto request = get(getHistoryDealOrderMethod, "/dostra/getordersbynum.json", query, params);
    if (!request)
        return;
    // Works like getOrders, except that an empty cache on page 1 shows no loading state.
    if (params.get("page_no").toInt() == 1) {
        preloadFirstPage(cacheKey(*request), /*loadingWhenEmpty=*/false);
    } else if (auto* listener = dynamic_cast<KDPaymentApiDelegate*>(delegate().get())) {
        listener->showOrderLoading();
    }
    send(request);
}

void KDPaymentApi::refundOrder(base::Dictionary const& params)
{
    // The device fields come from addNoLoginParams. Any key missing from the copy, refund details
    // included, is left out of the form.
    auto extended = addNoLoginParams(params);
    auto request = makeRequest(refundOrderMethod, m_baseUrl + "/refund_request/receive.json", "POST", extended);
    for (char const* key : { "user_id", "access_token", "device_id", "mac", "device_id_sign", "order_no", "reason",
             "bank_card_number", "bank_name" })
        setPresent(*request, extended, key);
    send(request);
}

void KDPaymentApi::getPaymentParamsV2(base::Dictionary const& params)
{
    // Translated with withPayMethodTen true. pay.code is both the request's service code and the
    // code a refusal reports, so dispatch reads the reply by the method translatePayMethod chose.
    auto pay = inhouse_params::translatePayMethod(params.get("pay_method"), /*withPayMethodTen=*/true);
    auto url = orderV2Url(params, "/pay", "/pay.json");
    if (!url)
        return refuse(pay.code, params, "the pay address is not on the company host");
    auto request = makeRequest(pay.code, *url, "POST", params);
    // Only the server pay adds additional_info, set to the en0IpAddress text.
    if (pay.code == serverPayMethod)
        request->setField("additional_info", kd::en0IpAddress());
    request->setField("order_no", params.get("order_no"));
    request->setField("pay_method", pay.payMethod);
    request->setField("user_id", params.get("user_id"));
    request->setField("access_token", params.get("access_token"));
    request->setField("client_pay_type", pay.clientPayType);
    send(request);
}

void KDPaymentApi::getPaymentParams(base::Dictionary const& params)
{
    auto extended = addNoLoginParams(params);
    auto pay = inhouse_params::translatePayMethod(extended.get("pay_method"), /*withPayMethodTen=*/false);
    auto request = makeRequest(pay.code, m_baseUrl + "/orders/pay", "POST", extended);
    request->setField("order_no", extended.get("order_no"));
    request->setField("pay_method", pay.payMethod);
    setPresent(*request, extended, "login_token");
    request->setField("source", extended.get("source"));
    // Signs order_no|pay method|login_token|user_id. With order "A1", a pay method description
    // reading 2, no login token and user "u7", the text is "A1|2||u7".
    auto signedText = joined({ extended.get("order_no").description(), pay.payMethod.description(),
                                 textOrEmpty(extended, "login_token"), textOrEmpty(extended, "user_id") },
        "|");
    request->setField("sign", base::md5Hex(signedText));
    for (char const* key : { "user_id", "access_token", "device_id", "mac", "device_id_sign" })
        setPresent(*request, extended, key);
    request->setField("client_pay_type", pay.clientPayType);
    send(request);
}

void KDPaymentApi::deleteOrder(base::Dictionary const& params)
{
    base::Dictionary query {
        { "order_no", printed(params, "order_no") },
        { "user_id", printed(params, "user_id") },
        { "token", printed(params, "token") },
    };
    if (auto request = get(deleteOrderMethod, "/movies/inquire", query, params))
        send(request);
}

void KDPaymentApi::setOrderUsed(base::Dictionary const& params)
{
    base::Dictionary query {
        { "order_no", printed(params, "orderNo") },
        { "user_id", printed(params, "userId") },
        { "access_token", printed(params, "access_token") },
    };
    if (auto request = get(setOrderUsedMethod, "/orders/set_used.json", query, params))
        send(request);
}

void KDPaymentApi::deleteOrderV55(base::Dictionary const& params)
{
    base::Dictionary query {
        { "order_no", printed(params, "orderNo") },
        { "user_id", printed(params, "userId") },
        { "access_token", printed(params, "access_token") },
    };
    if (auto request = get(deleteOrderV55Method, "/orders/delete.json", query, params))
        send(request);
}

void KDPaymentApi::uploadPayResult(base::Dictionary const& params)
{
    // wrapperPostRequest puts the parameters into the POST request, and the same dictionary is
    // also the service data.
    auto request = makeRequest(uploadPayResultMethod, m_baseUrl + "/orders/receive_pay_info.json", "POST", params);
    wrapperPostRequest(params, request);
    send(request);
}

void KDPaymentApi::getPayMethodByDealId(base::Dictionary const& params)
{
    // The parameters go into the URL through wrapperUrlForRequestMethodGet even though the method
    // is POST, so the token check covers them the same way as for a GET.
    auto url = wrapperUrlForRequestMethodGet(m_baseUrl + "/orders/v6/get_paymethod_by_dealid", params);
    auto urlText = url ? url->absoluteString() : std::string();
    if (inhouse_params::exposesToken(urlText, params))
        return refuse(getPayMethodByDealIdMethod, params, "the user's token would travel in the clear");
    send(makeRequest(getPayMethodByDealIdMethod, urlText, "POST", params));
}

void KDPaymentApi::getWapPaymentParams(base::Dictionary const& fields)
{
    // Posts to the Alipay web gateway rather than baseUrl, with no service data. dispatch reads
    // its reply under alipayWapGatewayMethod from the raw text, not as JSON.
    auto request = makeRequest(alipayWapGatewayMethod, alipayWapGateway() + "/service/rest.htm", "POST", {});
    wrapperPostRequest(fields, request);
    send(request);
}

} // namespace app
