#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// The answer to a create-order request: the new order's id, or the server's refusal.
struct VelmoPaymentCreateOrderFinishBVO : base::Object {
    BASE_CLASS(VelmoPaymentCreateOrderFinishBVO)
public:
    static constexpr char const* serverErrorMessage = "服务器错误";

    bool successful = false;
    // "data" of an accepted request.
    std::optional<std::string> orderNo;
    // Not sent by the server.
    base::Value totalFee;
    // "ret" and "msg" of a refused request; the message is serverErrorMessage when there is no
    // "msg".
    std::optional<std::string> errorCode;
    std::optional<std::string> errorMessage;

    // Accepted exactly when "ret" reads "0" (the server sends a text; a number 0 counts the
    // same). A reply that is no dictionary reads as refused with serverErrorMessage.
    static std::shared_ptr<VelmoPaymentCreateOrderFinishBVO> convertCreateOrderFinishBVOWith(base::Value const& reply);
};
BASE_PROPERTIES(VelmoPaymentCreateOrderFinishBVO, base::Object, successful, orderNo, totalFee, errorCode, errorMessage);

} // namespace app
