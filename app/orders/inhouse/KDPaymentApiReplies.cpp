/*
 * Reads the replies to KDPaymentApi's requests and hands each to the delegate. requestFinished
 * holds a strong reference to the client for the whole call. A failed reply goes to the base
 * handler after its download-cache entry is dropped; otherwise the parsed JSON goes to dispatch,
 * which switches on the service code the request was made with. dispatch also decides what enters
 * the shared URL cache, under the same key the sending side reads, so the next first page can be
 * shown before its reply. The static readers turn reply values into records and also serve the
 * preload paths.
 */
#include "app/orders/inhouse/KDPaymentApi.h"

#include "app/records/orders/KDOrderV6Vo.h"
#include "app/records/orders/KDOrderVo.h"
#include "app/records/orders/KDPaymentCashCouponVo.h"
#include "app/records/orders/KDPaymentParamResultVo.h"
#include "app/records/orders/KDPaymentSuitsVo.h"
#include "app/records/orders/KDUnionPayVo.h"
#include "framework/Core/Additions/KDDictionaryAdditions.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/net/DownloadCache.h"
#include "platform/net/Url.h"

namespace app {

namespace {

// True only for an array with at least one element; nil, dictionaries and empty arrays give false.
bool isNonEmptyList(base::Value const& value)
{
    return value.isArray() && !value.array().empty();
}

// A dictionary with entries or a non-empty array; an empty dictionary, an empty array or a scalar
// gives false.
bool hasEntries(base::Value const& reply)
{
    return (reply.isDictionary() && !reply.dictionary().empty()) || isNonEmptyList(reply);
}

// The server's "successful" is compared as text, so 1 and "1" both count.
bool isSuccessful(base::Value const& reply)
{
    return reply["successful"].toText() == "1";
}

// The pay answer for getPaymentParamsFinish: the success flag, the item, and the service code
// under "methodFlag", so the listener can tell the pay methods apart.
base::Dictionary payAnswer(base::Value successful, base::Value item, int code)
{
    return base::Dictionary { { "successful", std::move(successful) }, { "item", std::move(item) }, { "methodFlag", code } };
}

} // namespace

// One order per element of "data"; a missing or non-array "data" gives an empty array rather than
// an error.
base::Array KDPaymentApi::convertJsonToOrders(base::Value const& reply)
{
    base::Array orders;
    auto const& data = reply["data"];
    if (!data.isArray())
        return orders;
    for (auto const& element : data.array())
        orders.push_back(base::Value(KDOrderVo::fromListElement(element)));
    return orders;
}

std::shared_ptr<KDOrderVo> KDPaymentApi::convertJsonToCreateOrder(base::Value const& reply)
{
    return KDOrderVo::fromCreateReply(reply);
}

std::shared_ptr<KDOrderV6Vo> KDPaymentApi::wrapperOrderV6Vo(base::Value const& dictionary)
{
    return KDOrderV6Vo::fromDictionary(dictionary);
}

// Only the first element of "data" is read. A missing, non-array or empty list gives an empty
// dictionary.
base::Dictionary KDPaymentApi::getOrderDetailResult(base::Value const& reply)
{
    auto data = kd::objectForKey(reply, "data", true);
    if (!isNonEmptyList(data))
        return {};
    return base::Dictionary { { "item", base::Value(wrapperOrderV6Vo(data.array().front())) } };
}

// Always has both keys: "items" may be empty, and a missing "hasNext" becomes 0, so {"data": [a,
// b]} gives two orders and "hasNext" 0.
base::Dictionary KDPaymentApi::orderV6Page(base::Value const& reply)
{
    base::Array orders;
    auto data = kd::objectForKey(reply, "data", true);
    if (data.isArray()) {
        for (auto const& element : data.array())
            orders.push_back(base::Value(wrapperOrderV6Vo(element)));
    }
    auto hasNext = kd::objectForKey(reply, "hasNext", true);
    return base::Dictionary { { "items", std::move(orders) }, { "hasNext", hasNext.isNil() ? base::Value(0) : hasNext } };
}

std::shared_ptr<KDPaymentCashCouponVo> KDPaymentApi::convertJsonToPaymentCashCouponVo(base::Value const& coupon)
{
    return KDPaymentCashCouponVo::fromPaymentApi(coupon);
}

base::Array KDPaymentApi::convertMyCouponJsonToPaymentCashCouponVo(base::Value const& list)
{
    return KDPaymentCashCouponVo::listFromPaymentApi(list);
}

base::Array KDPaymentApi::convertJsonToSuits(base::Value const& list)
{
    return KDPaymentSuitsVo::listFromReply(list);
}

std::shared_ptr<KDPaymentParamResultVo> KDPaymentApi::convertJsonToPaymentParamResultVo(base::Value const& reply)
{
    return KDPaymentParamResultVo::fromReply(reply);
}

std::shared_ptr<KDUnionPayVo> KDPaymentApi::convertJsonToUnionPayVo(base::Value const& reply)
{
    return KDUnionPayVo::fromReply(reply);
}

void KDPaymentApi::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    // Keeps the client alive while delegate callbacks run, so a listener that drops its last
    // reference during a callback does not destroy the client mid-call.
    auto protector = shared_from_this();
    if (isResponseDidNetworkError(request)) {
        // The stored download for a failed reply is removed by its URL before the base handler
        // takes over, and no Finish operation is called.
        if (request && request->url())
            net::DownloadCache::shared()->removeStored(request->url()->absoluteString());
        KDNetworkWrapper::requestFinished(request);
        return;
    }
    auto delegate = this->delegate();
    auto* listener = dynamic_cast<KDPaymentApiDelegate*>(delegate.get());
    // Only form requests carry a service code. For other requests, or a delegate that is not a
    // KDPaymentApiDelegate, no Finish is called, but the base handler still runs.
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    if (listener && formRequest)
        dispatch(formRequest->serviceMethodFlag(), responseJsonValue(request->responseData()), request, *listener);
    KDNetworkWrapper::requestFinished(request);
}

void KDPaymentApi::dispatch(int code, base::Value const& reply, std::shared_ptr<net::FormRequest> const& request,
    KDPaymentApiDelegate& delegate)
{
    // The service data set in makeRequest, which holds the parameters the operation was called
    // with; it is used below to recognise first pages.
    auto const& params = std::static_pointer_cast<kd::KDASIFormDataRequest>(request)->serviceData();
    auto const key = cacheKey(*request);
    auto& cache = *kd::KDURLCache::sharedCache();
    // Stores the raw response bytes, not the parsed reply, so the preload paths parse them again
    // with responseJsonValue.
    auto store = [&] { cache.storeDataForURL(request->responseData(), key); };

    switch (code) {
    case getHistoryDealOrderMethod: {
        // Page 1 is stored whatever it holds, so a cached page without orders is later preloaded
        // as "error". The reply goes to getOrdersFinish, as getOrders' replies do.
        if (params["page_no"].toInt() == 1)
            store();
        if (isNonEmptyList(reply["data"]))
            return delegate.getOrdersFinish(base::Dictionary { { "items", convertJsonToOrders(reply) } });
        return delegate.getOrdersFinish(base::Dictionary { { "error", reply } });
    }
    case createOrderMethod: {
        auto order = convertJsonToCreateOrder(reply);
        // ret is "successful" read as an integer, and a 0 also copies "error_msg" into the order's
        // "msg". item2 copies the order number, URL, site order number and total into a v6 record.
        // "successful" and "errorMessage" are added only when the reply has them.
        order->ret = reply["successful"].toInt();
        auto const& message = reply["error_msg"];
        if (order->ret == 0)
            base::setValueForKey(*order, "msg", message);
        auto item2 = std::make_shared<KDOrderV6Vo>();
        item2->orderNo = order->orderNo;
        item2->url = order->url;
        item2->siteOrderNO = order->siteOrderNO;
        item2->total = order->total;
        base::Dictionary argument { { "item", base::Value(order) }, { "item2", base::Value(item2) } };
        if (!reply["successful"].isNil())
            argument.set("successful", reply["successful"]);
        if (!message.isNilOrNull())
            argument.set("errorMessage", message);
        return delegate.createOrderFinish(argument);
    }
    case getOrdersMethod:
        // Page 1 is cached whatever it holds, and the reply is always read as orders, with no
        // "error" case.
        if (params["pageNum"].toInt() == 1)
            store();
        return delegate.getOrdersFinish(base::Dictionary { { "items", convertJsonToOrders(reply) } });
    case getOrdersV6Method: {
        auto data = kd::objectForKey(reply, "data", true);
        // Only page 1 with a "data" entry touches the cache. Entries are stored, while an empty
        // list or dictionary drops the stored page so it is not preloaded next time; a reply
        // without "data" leaves the cache as it was.
        if (params["page"].toInt() == 1 && !data.isNil()) {
            if (hasEntries(data))
                store();
            else
                cache.removeURL(key, /*fromDisk=*/true);
        }
        return delegate.getOrdersFinish(orderV6Page(reply));
    }
    case getOrderDetailMethod:
        // Only a detail with at least one order is cached, so getOrderDetail never returns a
        // cached empty detail.
        if (isNonEmptyList(kd::objectForKey(reply, "data", true)))
            store();
        return delegate.getOrderDetailFinish(getOrderDetailResult(reply));
    case getCouponCodeMethod:
        return delegate.getCouponCodeFinish(base::Dictionary { { "item", base::Value(convertJsonToPaymentCashCouponVo(reply)) } });
    case getCouponIntroMethod: {
        auto result = kd::objectForKey(reply, "result", true);
        if (result.isNil())
            return delegate.getCouponIntroFinish(base::Value::emptyDictionary());
        return delegate.getCouponIntroFinish(base::Dictionary { { "result", result } });
    }
    case alipayMethod:
    case tenPayMethod:
        // A successful reply becomes a payment record. Any other reply, including one without
        // "successful", goes back whole under "-1".
        if (isSuccessful(reply))
            return delegate.getPaymentParamsFinish(payAnswer(reply["successful"], base::Value(convertJsonToPaymentParamResultVo(reply)), code));
        return delegate.getPaymentParamsFinish(payAnswer("-1", reply, code));
    case unionPayMethod:
        if (isSuccessful(reply))
            return delegate.getPaymentParamsFinish(payAnswer(reply["successful"], base::Value(convertJsonToUnionPayVo(reply)), code));
        return delegate.getPaymentParamsFinish(payAnswer("-1", reply, code));
    case alipayWapMethod:
        // A successful Alipay web reply gets no Finish here: convertJsonToAlixWapVo goes on to the
        // gateway, whose reply comes back later under alipayWapGatewayMethod.
        if (isSuccessful(reply))
            return convertJsonToAlixWapVo(reply);
        return delegate.getPaymentParamsFinish(payAnswer("-1", reply, code));
    case alipayWapGatewayMethod:
        // The gateway answers with text, so the raw response text is passed on under "req_data"
        // for convertDataToUrl.
        return delegate.getPaymentParamsFinish(convertDataToUrl(base::Dictionary { { "req_data", request->responseText() } }));
    case serverPayMethod:
        // The reply itself is the item; only the flag is set to "1" or "-1".
        return delegate.getPaymentParamsFinish(payAnswer(isSuccessful(reply) ? "1" : "-1", reply, code));
    case deleteOrderMethod:
        // The outcome is turned into the texts "yes" or "no", and the server's error code and
        // message are added only on failure.
        if (isSuccessful(reply))
            return delegate.deleteOrderFinish(base::Dictionary { { "successful", "yes" } });
        return delegate.deleteOrderFinish(base::Dictionary {
            { "successful", "no" }, { "error_code", reply["error_code"] }, { "error_msg", reply["error_msg"] } });
    case refundOrderMethod:
        return delegate.refundOrderFinish(reply);
    case getPayResultMethod:
        return delegate.getPayResultFinish(reply);
    case uploadPayResultMethod:
        return delegate.uploadPayResultFinish(reply);
    case getPayMethodByDealIdMethod:
        return delegate.getPayMethodByDealIdFinish(reply);
    case getPaymentSuitsMethod:
        return delegate.getPaymentSuitsFinish(base::Dictionary { { "suits", convertJsonToSuits(reply) } });
    case getValidCouponsMethod: {
        base::Dictionary coupons { { "items", convertMyCouponJsonToPaymentCashCouponVo(reply["coupons"]) } };
        auto const& selectType = reply["select_type"];
        // "select_type" is added only when the reply carries a non-null one.
        if (!selectType.isNilOrNull())
            coupons.set("select_type", selectType);
        return delegate.getValidCouponsFinish(coupons);
    }
    case setOrderUsedMethod:
        // A reply with no entries gives the listener nil rather than an empty "items".
        return delegate.setOrderUsedFinish(hasEntries(reply) ? base::Value(base::Dictionary { { "items", reply } }) : base::Value());
    case deleteOrderV55Method:
        return delegate.deleteOrderV55Finish(hasEntries(reply) ? base::Value(base::Dictionary { { "items", reply } }) : base::Value());
    default:
        // Codes no request of this client carries reach no listener.
        return;
    }
}

} // namespace app
