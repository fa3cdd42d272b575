#pragma once

#include "framework/Network/KDBaseService.h"

#include <functional>
#include <memory>

namespace kd {
struct KDErrorDescription;
}

namespace app {

struct KDPaymentCashCouponVo;

// The callback-style client of the in-house order service on the company API host: the valid
// coupons of a deal, order creation and order payment.
//
// The coupons come as {"items": [KDPaymentCashCouponVo], "select_type" when the reply has one},
// or nil after a status outside 2xx (the delegate, when set, has heard didNetworkError). Order
// creation and payment complete with the parsed reply (an empty dictionary when the body is not
// JSON); a status outside 2xx reaches their failure with the request's error description. When
// no reply came every operation's failure gets the request's error. A request that would put a
// token in the query of a plain-http URL is not sent: its failure is called at once.
//
// Made with create(), used on the main thread; the handlers hold the service weakly.
class KDPaymentService : public kd::KDBaseService {
    BASE_CLASS(KDPaymentService)
public:
    using Completion = std::function<void(base::Value const&)>;
    using Failure = std::function<void(std::shared_ptr<kd::KDErrorDescription> const&)>;

    static std::shared_ptr<KDPaymentService> create();

    // GET /coupons-api/get-valid-coupons.json with the parameters.
    void getCouponsOfDeal(base::Dictionary const& params, Completion completion, Failure failure);
    // POST /create.json: the parameters as fields, "clientInfo" (a dictionary with at least
    // "partner" and "currVer") sent as the "client_info" text. Without it the failure is called
    // and nothing is sent.
    void createOrder(base::Dictionary const& params, Completion completion, Failure failure);
    // POST /pay.json with every parameter as a field.
    void orderPay(base::Dictionary const& params, Completion completion, Failure failure);

    // The coupon as this service reads it (no start date nor limit text); null for nil.
    static std::shared_ptr<KDPaymentCashCouponVo> convertJsonToPaymentCashCouponVo(base::Value const& coupon);
    static base::Array convertMyCouponJsonToPaymentCashCouponVo(base::Value const& list);

protected:
    KDPaymentService() = default;

private:
    enum class Reading { Coupons,
        Reply };
    void start(RequestPtr const& request, Reading reading, Completion completion, Failure failure);
};

} // namespace app
