/*
 * Sends the credits-order requests and turns their replies into order records. Each public call
 * names its path, whether it posts, and a Reading. request builds the call from the dictionary
 * parameters, and when a reply arrives readReply converts it according to that Reading and hands
 * the result to the completion. Transport failures go straight to the failure callback; only the
 * list reading turns a reply into a failure.
 */
#include "app/orders/payment/VelmoPaymentService.h"

#include "app/records/orders/VelmoOrderBVO.h"
#include "app/records/orders/VelmoPaymentCreateOrderFinishBVO.h"
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"

namespace app {

namespace {

// Maps a null entry to the default Value, so the dictionary and isNil checks below treat a null
// like nothing.
base::Value withoutNull(base::Value const& value)
{
    return value.isNull() ? base::Value() : value;
}

} // namespace

// The constructor is private, so std::make_shared cannot reach it; the shared pointer is built
// from new instead.
std::shared_ptr<VelmoPaymentService> VelmoPaymentService::create()
{
    return std::shared_ptr<VelmoPaymentService>(new VelmoPaymentService);
}

void VelmoPaymentService::createOrder(base::Value const& params, Completion completion, Failure failure)
{
    request("/orders/credits/create", true, Reading::Create, params, std::move(completion), std::move(failure));
}

void VelmoPaymentService::pay(base::Value const& params, Completion completion, Failure failure)
{
    request("/orders/credits/pay", true, Reading::Pay, params, std::move(completion), std::move(failure));
}

void VelmoPaymentService::getOrderDetail(base::Value const& params, Completion completion, Failure failure)
{
    request("/orders/credits/detail", false, Reading::Detail, params, std::move(completion), std::move(failure));
}

void VelmoPaymentService::cancelOrder(base::Value const& params, Completion completion, Failure failure)
{
    // Cancel, delete and confirm share the Reply reading, so their completions get the reply
    // dictionary unchanged.
    request("/orders/credits/cancel", true, Reading::Reply, params, std::move(completion), std::move(failure));
}

void VelmoPaymentService::deleteOrder(base::Value const& params, Completion completion, Failure failure)
{
    request("/orders/credits/delete", true, Reading::Reply, params, std::move(completion), std::move(failure));
}

void VelmoPaymentService::confirmOrder(base::Value const& params, Completion completion, Failure failure)
{
    request("/orders/credits/confirm", true, Reading::Reply, params, std::move(completion), std::move(failure));
}

void VelmoPaymentService::getOrderList(base::Value const& params, Completion completion, Failure failure)
{
    request("/orders/credits/query", false, Reading::List, params, std::move(completion), std::move(failure));
}

void VelmoPaymentService::request(char const* path, bool post, Reading reading, base::Value const& params,
    Completion completion, Failure failure)
{
    // Parameters that are not a dictionary send no fields at all.
    base::Dictionary const fields = params.isDictionary() ? params.dictionary() : base::Dictionary();
    Call call(hostRole, path, post ? "POST" : "GET");
    (post ? call.form : call.query) = base::Value(fields);
    call.secureHost = "order";
    perform(
        std::move(call),
        [reading, params, completion, failure](base::Value const& reply) {
            // A reply that is not a dictionary is replaced by an empty one, so every lookup in
            // readReply has a dictionary to read.
            readReply(reading, params, reply.isDictionary() ? reply : base::Value::emptyDictionary(), completion, failure);
        },
        failure);
}

void VelmoPaymentService::readReply(Reading reading, base::Value const& params, base::Value const& reply,
    Completion const& completion, Failure const& failure)
{
    switch (reading) {
    case Reading::Create: {
        auto answer = VelmoPaymentCreateOrderFinishBVO::convertCreateOrderFinishBVOWith(reply);
        if (completion)
            completion(base::Dictionary { { "orderFinishBVO", std::static_pointer_cast<base::Object>(answer) } });
        return;
    }
    case Reading::Pay: {
        // Only the text "weixin" selects WeChat; a missing, non-text or other channel reads the
        // reply as Alipay.
        int const method = params["pay_channel"].isText() && params["pay_channel"].text() == "weixin"
            ? VelmoPaymentPayFinishBVO::payMethodWeixin
            : VelmoPaymentPayFinishBVO::payMethodAlipay;
        auto answer = VelmoPaymentPayFinishBVO::convertPaymentPayFinishBVOWith(reply, method);
        if (completion)
            completion(base::Dictionary { { "payFinishBVO", std::static_pointer_cast<base::Object>(answer) } });
        return;
    }
    case Reading::Detail: {
        auto const data = withoutNull(reply["data"]);
        // Without a completion the data is not converted at all.
        if (!completion)
            return;
        // A data entry that is null, not a dictionary or empty completes with an empty value
        // instead of an order.
        if (!data.isDictionary() || data.dictionary().empty()) {
            completion({});
            return;
        }
        auto order = VelmoOrderBVO::wrapperOrderDetail(data);
        completion(base::Dictionary { { "items", std::static_pointer_cast<base::Object>(order) } });
        return;
    }
    case Reading::Reply:
        if (completion)
            completion(reply);
        return;
    case Reading::List: {
        // Any nonzero ret fails: ret 5 with msg "busy" reaches failure with errorCode 5 and
        // errorMessage "busy"; a msg that is not text leaves the message unset.
        if (int const ret = reply["ret"].toInt(); ret != 0) {
            kd::KDErrorDescription error;
            error.errorCode = ret;
            if (auto const& message = reply["msg"]; message.isText())
                error.errorMessage = message.text();
            if (failure)
                failure(error);
            return;
        }
        // items is always set; pageCount is added only when the reply has a non-null one.
        base::Dictionary result { { "items", VelmoOrderBVO::wrapperOrderBVOList(withoutNull(reply["data"])) } };
        if (auto pageCount = withoutNull(reply["pageCount"]); !pageCount.isNil())
            result.set("pageCount", pageCount);
        if (completion)
            completion(result);
        return;
    }
    }
}

} // namespace app
