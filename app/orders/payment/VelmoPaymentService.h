#pragma once

#include "app/core/VelmoBaseService.h"

#include <functional>
#include <memory>

namespace kd {
struct KDErrorDescription;
}

namespace app {

// The client of the credits-order API on the buy host: creating an order, asking for the payment
// of an order, and the detail, cancel, delete, confirm and list requests of an order list.
//
// Parameters go out one by one, percent-encoded, as form fields (POST) or in the query (GET).
// Every request carries the user's access token, so a host that is not HTTPS gets nothing sent:
// the failure callback says so at once. A request that fails, or ends without a reply, reaches
// the failure callback with the request stack's error value; a reply body that is no JSON reads
// as an empty dictionary.
//
// Made by its model with create(); holds nothing between calls but its requests in flight.
// Main thread only; callbacks come back on the main thread and hold the service weakly.
class VelmoPaymentService : public VelmoBaseService {
    BASE_CLASS(VelmoPaymentService)
public:
    // The host role of the order API in the host table.
    static constexpr char const* hostRole = "buyApi";

    static std::shared_ptr<VelmoPaymentService> create();

    // POST /orders/credits/create. Completion: {"orderFinishBVO": VelmoPaymentCreateOrderFinishBVO}.
    void createOrder(base::Value const& params, Completion completion, Failure failure);
    // POST /orders/credits/pay. The "pay_channel" parameter picks how the reply is read: "weixin"
    // for WeChat, anything else for Alipay. Completion: {"payFinishBVO": VelmoPaymentPayFinishBVO}.
    void pay(base::Value const& params, Completion completion, Failure failure);
    // GET /orders/credits/detail. Completion: {"items": VelmoOrderBVO} when "data" is a
    // dictionary with an entry, else nil.
    void getOrderDetail(base::Value const& params, Completion completion, Failure failure);
    // POST /orders/credits/cancel, /delete and /confirm. Completion: the reply as it is.
    void cancelOrder(base::Value const& params, Completion completion, Failure failure);
    void deleteOrder(base::Value const& params, Completion completion, Failure failure);
    void confirmOrder(base::Value const& params, Completion completion, Failure failure);
    // GET /orders/credits/query. A "ret" of 0: {"items": array of VelmoOrderBVO, "pageCount"};
    // any other "ret" fails with that code and "msg".
    void getOrderList(base::Value const& params, Completion completion, Failure failure);

private:
    VelmoPaymentService() = default;

    enum class Reading {
        Create,
        Pay,
        Detail,
        Reply,
        List,
    };
    void request(char const* path, bool post, Reading reading, base::Value const& params, Completion completion,
        Failure failure);
    static void readReply(Reading reading, base::Value const& params, base::Value const& reply,
        Completion const& completion, Failure const& failure);
};

} // namespace app
