/*
 * Reads a create-order reply. When "ret" reads as "0", it takes the order number from "data".
 * Otherwise it keeps the "ret" code and the "msg" message, falling back to serverErrorMessage.
 */
#include "app/records/orders/VelmoPaymentCreateOrderFinishBVO.h"

#include "app/records/orders/PaymentReading.h"

namespace app {

std::shared_ptr<VelmoPaymentCreateOrderFinishBVO> VelmoPaymentCreateOrderFinishBVO::convertCreateOrderFinishBVOWith(base::Value const& reply)
{
    auto answer = std::make_shared<VelmoPaymentCreateOrderFinishBVO>();
    // The optional compares equal only when it is present and exactly "0", so a missing "ret" or a
    // "00" counts as refused.
    answer->successful = payment::textOf(reply, "ret") == "0";
    if (answer->successful) {
        answer->orderNo = payment::textOf(reply, "data");
        return answer;
    }
    answer->errorCode = payment::textOf(reply, "ret");
    answer->errorMessage = payment::textOf(reply, "msg");
    if (!answer->errorMessage)
        answer->errorMessage = serverErrorMessage;
    return answer;
}

} // namespace app
