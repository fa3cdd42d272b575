/*
 * Sends the in-house order requests and routes each reply to the caller's callbacks. Every public
 * call builds a form request on the company API base URL, then hands it to start, which installs
 * the completion and failure handlers and sends it. The Reading chosen there decides how a reply
 * is judged. Invalid input is caught before any request exists and reported through the failure
 * callback with a message-only error description.
 */
#include "app/orders/inhouse/KDPaymentService.h"

#include "app/orders/inhouse/InhouseOrderParams.h"
#include "app/records/orders/KDPaymentCashCouponVo.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/net/Url.h"

namespace app {

namespace {

std::shared_ptr<kd::KDErrorDescription> paymentRefusal(char const* message)
{
    auto error = std::make_shared<kd::KDErrorDescription>();
    error->errorMessage = message;
    return error;
}

// A nil reply gives nil, not an empty list. Otherwise the items come from the reply's "coupons",
// and select_type is copied only when it is neither nil nor null.
base::Value couponList(base::Value const& reply)
{
    if (reply.isNil())
        return {};
    base::Dictionary coupons { { "items", KDPaymentService::convertMyCouponJsonToPaymentCashCouponVo(reply["coupons"]) } };
    auto const& selectType = reply["select_type"];
    if (!selectType.isNilOrNull())
        coupons.set("select_type", selectType);
    return coupons;
}

} // namespace

std::shared_ptr<KDPaymentService> KDPaymentService::create()
{
    // The service is built with new because the constructor is protected, which make_shared cannot
    // reach.
    std::shared_ptr<KDPaymentService> service(new KDPaymentService);
    service->setBaseUrlString(kd::HostTable::shared().baseUrl("companyApi"));
    return service;
}

std::shared_ptr<KDPaymentCashCouponVo> KDPaymentService::convertJsonToPaymentCashCouponVo(base::Value const& coupon)
{
    return KDPaymentCashCouponVo::fromPaymentService(coupon);
}

base::Array KDPaymentService::convertMyCouponJsonToPaymentCashCouponVo(base::Value const& list)
{
    return KDPaymentCashCouponVo::listFromPaymentService(list);
}

void KDPaymentService::start(RequestPtr const& request, Reading reading, Completion completion, Failure failure)
{
    request->setDelegate(base::weakFrom(this));
    request->setAllowsCompressedResponse(true);
    // The handlers hold the service weakly; once it is gone, the reply is treated as nil.
    std::weak_ptr<KDPaymentService> weakSelf = std::static_pointer_cast<KDPaymentService>(shared_from_this());
    request->setCompletionCallback([weakSelf, reading, completion, failure](auto const& ended) {
        auto self = weakSelf.lock();
        auto reply = self ? self->getResponseJsonResult(ended) : base::Value();
        // Coupon reads always reach completion, with nil for a missing reply, and never reach the
        // failure. Other reads send a nil reply to the failure.
        if (reading == Reading::Coupons) {
            if (completion)
                completion(couponList(reply));
            return;
        }
        if (reply.isNil()) {
            if (failure)
                failure(getErrorDescription(ended));
            return;
        }
        if (completion)
            completion(reply);
    });
    request->setFailureCallback([failure](auto const& ended) {
        if (failure)
            failure(getErrorDescription(ended));
    });
    send(request);
}

void KDPaymentService::getCouponsOfDeal(base::Dictionary const& params, Completion completion, Failure failure)
{
    auto url = wrapperUrlForRequestMethodGet(baseUrlString() + "/coupons-api/get-valid-coupons.json", params);
    // When the URL cannot be built, or exposesToken reports the URL with these parameters, the
    // failure gets a refusal and no request is created.
    if (!url || inhouse_params::exposesToken(url->absoluteString(), params)) {
        if (failure)
            failure(paymentRefusal("the user's token would travel in the clear"));
        return;
    }
    auto request = kd::KDASIFormDataRequest::create(url);
    request->setMethod("GET");
    start(request, Reading::Coupons, std::move(completion), std::move(failure));
}

void KDPaymentService::createOrder(base::Dictionary const& params, Completion completion, Failure failure)
{
    auto const& info = params.get("clientInfo");
    // Both keys are checked before any field is copied, so a refused call sends nothing.
    if (!info.isDictionary() || !inhouse_params::present(info.dictionary(), "partner")
        || !inhouse_params::present(info.dictionary(), "currVer")) {
        if (failure)
            failure(paymentRefusal("clientInfo with partner and currVer is required"));
        return;
    }
    base::Dictionary fields;
    // Every parameter is copied as it is except clientInfo, which becomes a "client_info" field
    // built by clientInfo. For example, {clientInfo, amount} gives {client_info, amount}.
    for (auto const& [key, value] : params) {
        if (key == "clientInfo")
            fields.set("client_info", inhouse_params::clientInfo(info.dictionary()));
        else
            fields.set(key, value);
    }
    auto request = kd::KDASIFormDataRequest::create(net::Url::parse(baseUrlString() + "/create.json"));
    request->setMethod("POST");
    wrapperPostRequest(fields, request);
    start(request, Reading::Reply, std::move(completion), std::move(failure));
}

void KDPaymentService::orderPay(base::Dictionary const& params, Completion completion, Failure failure)
{
    auto request = kd::KDASIFormDataRequest::create(net::Url::parse(baseUrlString() + "/pay.json"));
    request->setMethod("POST");
    wrapperPostRequest(params, request);
    start(request, Reading::Reply, std::move(completion), std::move(failure));
}

} // namespace app
