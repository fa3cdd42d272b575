#pragma once

#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDBaseNetworkDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

struct KDOrderV6Vo;
struct KDOrderVo;
struct KDPaymentCashCouponVo;
struct KDPaymentParamResultVo;
struct KDUnionPayVo;

// The listener of a KDPaymentApi. A request's reply reaches the ...Finish operation of its code
// (KDPaymentApi::Method) once; a reply outside 2xx, a failed connection and a refused request
// reach only didNetworkError. preLoadItems and showOrderLoading come while a list request is
// being made, before its reply.
class KDPaymentApiDelegate : public kd::KDBaseNetworkDelegate {
public:
    virtual void getOrdersFinish(base::Value const&) { }
    virtual void createOrderFinish(base::Value const&) { }
    virtual void getOrderDetailFinish(base::Value const&) { }
    virtual void getCouponCodeFinish(base::Value const&) { }
    virtual void getCouponIntroFinish(base::Value const&) { }
    virtual void getPaymentParamsFinish(base::Value const&) { }
    virtual void deleteOrderFinish(base::Value const&) { }
    virtual void refundOrderFinish(base::Value const&) { }
    virtual void getPayResultFinish(base::Value const&) { }
    virtual void getPaymentSuitsFinish(base::Value const&) { }
    virtual void getValidCouponsFinish(base::Value const&) { }
    virtual void setOrderUsedFinish(base::Value const&) { }
    virtual void deleteOrderV55Finish(base::Value const&) { }
    virtual void uploadPayResultFinish(base::Value const&) { }
    virtual void getPayMethodByDealIdFinish(base::Value const&) { }
    // A cached first page: {"items": orders} or {"error": the cached reply}.
    virtual void preLoadItems(base::Value const&) { }
    virtual void showOrderLoading() { }
};

// The delegate-style client of the in-house orders, coupons and payments on the company API
// host. Each operation takes the caller's parameters; the request carries its service code and
// the reply is read by that code. The first pages of the order lists and the order detail are
// kept in the shared URL cache and handed out while the request is made.
//
// Values are encoded one by one into queries. A request that would put one of the user's tokens
// in the query of a plain-http URL is not sent, nor one to a "_karvo_mobile_url" that is neither
// on the company host nor an https address of a server the app's host table names: the delegate
// hears didNetworkError with an "error". The Alipay web payment
// (pay method 5) posts its order to the Alipay web gateway and hands back the gateway's pay page,
// only over https; the device sign's prefix is the setting "deviceSignPrefix".
//
// Made with create(), used on the main thread; the delegate is held weakly. Releasing the client
// cancels what it has in flight.
class KDPaymentApi : public kd::KDBaseNetworkApi {
    BASE_CLASS(KDPaymentApi)
public:
    enum Method : int {
        getHistoryDealOrderMethod = 10014,
        createOrderMethod = 10017,
        getOrdersMethod = 10018,
        getOrdersV6Method = 10019,
        getOrderDetailMethod = 10020,
        getCouponCodeMethod = 10021,
        getCouponIntroMethod = 10022,
        alipayMethod = 10023,
        unionPayMethod = 10024,
        alipayWapMethod = 10025,
        alipayWapGatewayMethod = 10026,
        tenPayMethod = 10027,
        serverPayMethod = 10028,
        deleteOrderMethod = 10029,
        refundOrderMethod = 10030,
        getPayResultMethod = 10031,
        getPaymentSuitsMethod = 10032,
        getValidCouponsMethod = 10033,
        setOrderUsedMethod = 10034,
        deleteOrderV55Method = 10035,
        uploadPayResultMethod = 10036,
        getPayMethodByDealIdMethod = 10037,
    };

    // baseUrl is the company API host's base URL.
    static std::shared_ptr<KDPaymentApi> create();

    std::string const& baseUrl() const { return m_baseUrl; }
    void setBaseUrl(std::string url) { m_baseUrl = std::move(url); }
    // The Alipay web gateway and the TenPay web gate, from the host table.
    static std::string alipayWapGateway();
    static std::string tenPayWapGate();

    // GET /orders/get_client_pay_result_desc: "value", "order_no".
    void getPayResult(base::Dictionary const& params);
    // GET /channel-zhigou-api/get-packages.json: "deal_id", and "product_id" with "select_type"
    // when both are given.
    void getPaymentSuits(base::Dictionary const& params);
    // GET /coupons-api/get-valid-coupons.json: "userId", "productId", "mac", "clientSign",
    // "pageNum", "pageSize", "selectType", and when given "totalPrice", "mobile", "device_id",
    // "hasZhi".
    void getValidCoupons(base::Dictionary const& params);
    // POST <"_karvo_mobile_url">/create, or /orders/v2/create.json: the order with its client
    // information ("partner", "currVer", "orderFrom", "cityId", "dealVoFrom", "zeroPay").
    void createOrderV2(base::Dictionary const& params);
    // POST /orders/create with the device fields and the sign; needs "deal_id", "count",
    // "total_price" and "address_phone_num".
    void createOrder(base::Dictionary const& params);
    // GET /orders/detail: a page ("pageNum", "pageSize", "status", ...) of the user's orders.
    void getOrders(base::Dictionary const& params);
    // GET /orders/v6/get_order_list with the parameters but "needClear"; the cached first page
    // ({"items", "hasNext"}) or nil. "needClear" drops the cached first page.
    base::Value getOrdersV6(base::Dictionary const& params);
    // GET /orders/detail with the parameters; the cached detail ({"item"}) or nil.
    base::Value getOrderDetail(base::Dictionary const& params);
    // GET /activity/check: a coupon code ("qcode") for a product, and its introduction.
    void getCouponCode(base::Dictionary const& params);
    void getCouponIntro(base::Dictionary const& params);
    // GET /dostra/getordersbynum.json: the orders of a phone number ("phone_number", "coder",
    // "page_size", "page_no").
    void getHistoryDealOrder(base::Dictionary const& params);
    // POST /refund_request/receive.json.
    void refundOrder(base::Dictionary const& params);
    // POST <"_karvo_mobile_url">/pay, or /orders/v2/pay.json: "order_no", "pay_method", "user_id",
    // "access_token".
    void getPaymentParamsV2(base::Dictionary const& params);
    // POST /orders/pay with the device fields and the sign.
    void getPaymentParams(base::Dictionary const& params);
    // GET /movies/inquire: "order_no", "user_id", "token".
    void deleteOrder(base::Dictionary const& params);
    // GET /orders/set_used.json and /orders/delete.json: "orderNo", "userId", "access_token".
    void setOrderUsed(base::Dictionary const& params);
    void deleteOrderV55(base::Dictionary const& params);
    // POST /orders/receive_pay_info.json with every parameter as a field.
    void uploadPayResult(base::Dictionary const& params);
    // POST /orders/v6/get_paymethod_by_dealid with the parameters in the query.
    void getPayMethodByDealId(base::Dictionary const& params);
    // POST <Alipay web gateway>/service/rest.htm with every entry as a field.
    void getWapPaymentParams(base::Dictionary const& fields);

    // A copy with "device_id" and "mac" set to the device's MAC address and, for a user who
    // gives no "userId" nor "user_id", "device_id_sign".
    static base::Dictionary addNoLoginParams(base::Dictionary const& params);
    // The MD5 of the "deviceSignPrefix" setting and twice the Base64 of the MAC address text; no
    // value without the setting.
    static std::optional<std::string> deviceSign(std::string const& macAddress);

    // Readings of replies.
    static base::Array convertJsonToOrders(base::Value const& reply);
    static std::shared_ptr<KDOrderVo> convertJsonToCreateOrder(base::Value const& reply);
    static std::shared_ptr<KDOrderV6Vo> wrapperOrderV6Vo(base::Value const& dictionary);
    // {"item": the first order of "data"}, or {} when "data" has none.
    static base::Dictionary getOrderDetailResult(base::Value const& reply);
    // Null for nil.
    static std::shared_ptr<KDPaymentCashCouponVo> convertJsonToPaymentCashCouponVo(base::Value const& coupon);
    static base::Array convertMyCouponJsonToPaymentCashCouponVo(base::Value const& list);
    static base::Array convertJsonToSuits(base::Value const& list);
    static std::shared_ptr<KDPaymentParamResultVo> convertJsonToPaymentParamResultVo(base::Value const& reply);
    static std::shared_ptr<KDUnionPayVo> convertJsonToUnionPayVo(base::Value const& reply);

    // The Alipay web payment: the pay reply's record starts it (its signing key and return page
    // are kept for the gateway's answer) and its order is posted to the gateway.
    void convertJsonToAlixWapVo(base::Value const& reply);
    // <direct_trade_create_req> of the record, every value escaped.
    static std::string convertPaymentToPaymentXML(KDPaymentParamResultVo const& payment);
    // The gateway's answer ({"req_data": its text}) read into the pay page:
    // {"successful": "1", "item": URL, "methodFlag", "callBackUrl", "location": ""}, or
    // {"successful": "-1", "item": {"error_msg"}, "methodFlag"}.
    static base::Dictionary convertDataToUrl(base::Dictionary const& data);
    // The signing key and return page of the last Alipay web payment, for the whole process.
    static std::optional<std::string> const& wapSigningKey();
    static std::optional<std::string> const& wapCallBackUrl();
    static void resetWapForTesting();

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

protected:
    KDPaymentApi() = default;

private:
    RequestPtr makeRequest(int code, std::string const& url, char const* method, base::Value serviceData);
    // GET of `path` on baseUrl with the query; refused when it would show a token in the clear.
    RequestPtr get(int code, std::string const& path, base::Dictionary const& query, base::Value serviceData);
    // The request's key in the URL cache: its URL when it was made.
    static std::string cacheKey(net::FormRequest const& request);
    void refuse(int code, base::Value const& params, char const* why);
    // The base of the v2 order and pay requests: "_karvo_mobile_url" on the company host or over
    // https on a configured server, else /orders/v2 on baseUrl.
    std::optional<std::string> orderV2Url(base::Dictionary const& params, char const* mobilePath, char const* path);
    // The cached first page of a list: preLoadItems, or showOrderLoading when none is cached
    // and `loadingWhenEmpty`.
    void preloadFirstPage(std::string const& key, bool loadingWhenEmpty);
    // {"items": the orders of "data", "hasNext": "hasNext" or 0}.
    static base::Dictionary orderV6Page(base::Value const& reply);
    void dispatch(int code, base::Value const& reply, std::shared_ptr<net::FormRequest> const& request,
        KDPaymentApiDelegate& delegate);

    std::string m_baseUrl;
};

} // namespace app
