/*
 * Every envelope operation goes through the private request method. It builds a GET call on the
 * envelope host role, with the caller's parameters as the query and cookies on. It then attaches a
 * check that applies the operation's StatusRule to the parsed reply. A reply the rule accepts goes
 * to the completion; any other reply is turned by statusError into an error with the reply's
 * status, its "msg" and refusedTag, and goes to the failure callback. The public operations differ
 * only in their path and rule.
 */
#include "app/envelopes/services/QNFendraService.h"

#include "app/core/AppSecrets.h"
#include "app/core/QNUtils.h"
#include "framework/Core/Additions/KDDictionaryAdditions.h"
#include "framework/Network/KDErrorDescription.h"

namespace app {

namespace {

// A rejected reply: the status as the code and the server's "msg" as the message.
kd::KDErrorDescription statusError(base::Value const& reply)
{
    kd::KDErrorDescription error;
    error.errorCode = QNFendraService::statusOf(reply);
    auto message = kd::objectForKey(reply, "msg", true);
    // A numeric "msg" is kept as its text. An object, an array or null leaves the message at its
    // default.
    if (message.isText() || message.isNumber())
        error.errorMessage = message.toText();
    // The tag lets callers tell a refusal by the server apart from other failures of the call.
    error.tag = QNFendraService::refusedTag;
    return error;
}

} // namespace

std::shared_ptr<QNFendraService> QNFendraService::create()
{
    // The constructor is private, so std::make_shared cannot reach it; the shared_ptr is built
    // from a plain new instead.
    return std::shared_ptr<QNFendraService>(new QNFendraService);
}

std::string QNFendraService::requestToken(std::string_view openudid, std::string_view fdid)
{
    // A missing salt setting is hashed as empty text, so a token is still produced.
    auto salt = AppSecrets::shared().value(AppSecrets::requestTokenSalt);
    return QNUtils::md5TokenStringPlatform(platformName, openudid, fdid, salt.value_or(std::string()));
}

int QNFendraService::statusOf(base::Value const& reply)
{
    auto status = kd::objectForKey(reply, "status", true);
    // Both "status": 1 and "status": "1" give 1. A missing, null or non-scalar status gives 0,
    // which Status0 accepts and StatusNot0 refuses.
    return status.isNumber() || status.isText() ? status.toInt() : 0;
}

bool QNFendraService::passes(StatusRule rule, base::Value const& reply)
{
    switch (rule) {
    case StatusRule::Object:
        return reply.isDictionary();
    case StatusRule::Any:
        return true;
    case StatusRule::Status1:
        return statusOf(reply) == 1;
    case StatusRule::Status1WithPrice:
        // A result carries an entry "price", even one holding null (no amount: the caller reads
        // that as nothing won); a reply without the entry is no result.
        return statusOf(reply) == 1 && reply.isDictionary() && reply.dictionary().contains("price");
    case StatusRule::Status0:
        return statusOf(reply) == 0;
    case StatusRule::StatusNot0:
        return statusOf(reply) != 0;
    }
    // Reached only for a value outside the listed rules; such a reply is refused.
    return false;
}

void QNFendraService::request(char const* path, StatusRule rule, base::Value const& params, Completion completion,
    Failure failure)
{
    // The path is joined to the host of hostRole. params become the whole query, with nothing
    // added here.
    Call call(hostRole, path);
    call.query = params;
    call.usesCookies = true;
    // A reply that no rule accepts still ends on the failure callback: the callers wait for one
    // of the two.
    call.check = [rule](base::Value const& reply, kd::KDErrorDescription& error) {
        // rule is captured by value, so the check does not depend on this call's frame.
        if (passes(rule, reply))
            return true;
        error = statusError(reply);
        return false;
    };
    // call, completion and failure are moved into perform and not used here afterwards.
    perform(std::move(call), std::move(completion), std::move(failure));
}

void QNFendraService::getUserCouponInformation(base::Value const& params, Completion completion, Failure failure)
{
    request("/api/v2/mycoupon", StatusRule::Object, params, std::move(completion), std::move(failure));
}

void QNFendraService::getUserFendraInformation(base::Value const& params, Completion completion, Failure failure)
{
    request("/api/v2/prizeconfig", StatusRule::Object, params, std::move(completion), std::move(failure));
}

void QNFendraService::getPushVerifyCode(base::Value const& params, Completion completion, Failure failure)
{
    // Shares its path with getCheckVerifyCode, and only the rule differs: here every reply reaches
    // the completion, while the check needs status 0.
    request("/api/v2/verifycode", StatusRule::Any, params, std::move(completion), std::move(failure));
}

void QNFendraService::getShakeResult(base::Value const& params, Completion completion, Failure failure)
{
    request("/api/v2/shakeprize", StatusRule::Status1, params, std::move(completion), std::move(failure));
}

void QNFendraService::getShakeResultNotLogin(base::Value const& params, Completion completion, Failure failure)
{
    request("/api/v2/shakeprizenotlogin", StatusRule::Status1WithPrice, params, std::move(completion),
        std::move(failure));
}

void QNFendraService::getCheckVerifyCode(base::Value const& params, Completion completion, Failure failure)
{
    request("/api/v2/verifycode", StatusRule::Status0, params, std::move(completion), std::move(failure));
}

void QNFendraService::getAddFendraResult(base::Value const& params, Completion completion, Failure failure)
{
    // Same path and rule as getAddCouponResult; the two differ only in the parameters their
    // callers send.
    request("/api/v2/addprize", StatusRule::StatusNot0, params, std::move(completion), std::move(failure));
}

void QNFendraService::getMyPriceResult(base::Value const& params, Completion completion, Failure failure)
{
    request("/api/v2/myprize", StatusRule::Any, params, std::move(completion), std::move(failure));
}

void QNFendraService::getShareResult(base::Value const& params, Completion completion, Failure failure)
{
    request("/api/v2/shareprize", StatusRule::Object, params, std::move(completion), std::move(failure));
}

void QNFendraService::getDeleteCount(base::Value const& params, Completion completion, Failure failure)
{
    request("/api/v2/testdelcount", StatusRule::Object, params, std::move(completion), std::move(failure));
}

void QNFendraService::getAddCouponResult(base::Value const& params, Completion completion, Failure failure)
{
    request("/api/v2/addprize", StatusRule::StatusNot0, params, std::move(completion), std::move(failure));
}

} // namespace app
