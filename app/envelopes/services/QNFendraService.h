#pragma once

#include "app/core/VelmoBaseService.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kd {
struct KDErrorDescription;
}

namespace app {

// The client of the envelope server: shakes, the prize configuration, claims of wins made
// before sign-in, the user's balance, envelopes and coupons, share reports and the SMS codes
// of the claim check. Every operation sends one GET to "<envelope host><path>?<params>" with
// exactly the caller's parameters (the callers build the whole query, token included), allows
// gzip replies and keeps cookies. The reply, parsed as JSON, goes through the operation's status
// rule to the completion (the parsed reply) or the failure callback (a KDErrorDescription);
// every request ends in exactly one of them.
//
// Holds no state besides its requests in flight. Made with create() and kept by its model while
// replies are awaited; destroying it cancels what is in flight, which ends on the failure
// callbacks. Main thread only; the callbacks run on the main thread.
class QNFendraService : public VelmoBaseService {
    BASE_CLASS(QNFendraService)
public:
    // The host role of the envelope server in the host table.
    static constexpr char const* hostRole = "envelope";
    // The "platform" every envelope request names, and hashes into its token.
    static constexpr char const* platformName = "iphone";

    static std::shared_ptr<QNFendraService> create();

    // The request token: the MD5 of "iphone", the device id kept across installs, the
    // advertising id and the token salt (the setting AppSecrets::requestTokenSalt). Without the
    // setting the salt counts as empty, so the server refuses the request.
    static std::string requestToken(std::string_view openudid, std::string_view fdid);

    // How a parsed reply is split between the two callbacks. "status" is the integer value of
    // the reply's "status", 0 when the reply is not an object or has no numeric status.
    enum class StatusRule {
        Object, // an object succeeds
        Any, // every reply succeeds
        Status1, // status 1 succeeds
        Status1WithPrice, // status 1 with a "price" succeeds
        Status0, // status 0 succeeds
        StatusNot0, // any status but 0 succeeds
    };
    // Whether the rule hands the reply to the completion callback.
    static bool passes(StatusRule rule, base::Value const& reply);
    // A reply the rule refused ends with an error tagged refusedTag (isRefusal): its status as
    // the error code and its "msg" as the message.
    static int statusOf(base::Value const& reply);

    // GET /api/v2/mycoupon: the user's coupons ("prizelist"). Rule: object.
    void getUserCouponInformation(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/prizeconfig: amounts on offer, shakes left, texts for a shake without a prize,
    // the share and SMS-check switches. Rule: object.
    void getUserFendraInformation(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/verifycode with "mobilenum": sends an SMS code. Rule: any.
    void getPushVerifyCode(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/shakeprize: the shake of a signed-in user. Rule: status 1.
    void getShakeResult(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/shakeprizenotlogin: the shake of a signed-out user; a result carries the
    // amount won ("price") and the claim key ("apikey"). Rule: status 1 with price.
    void getShakeResultNotLogin(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/verifycode: checks an SMS code. Rule: status 0.
    void getCheckVerifyCode(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/addprize: claims a signed-out win after sign-in (-1 no chances left, -2 wrong
    // SMS code reach the completion). Rule: status not 0.
    void getAddFendraResult(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/myprize: balance, shakes left and, with "showlist" 1, the envelopes. Rule: any.
    void getMyPriceResult(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/shareprize: reports a share, which may add a shake. Rule: object.
    void getShareResult(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/testdelcount. Rule: object.
    void getDeleteCount(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/addprize: claims a signed-out coupon win. Rule: status not 0.
    void getAddCouponResult(base::Value const& params, Completion completion, Failure failure);

private:
    QNFendraService() = default;

    void request(char const* path, StatusRule rule, base::Value const& params, Completion completion, Failure failure);
};

} // namespace app
