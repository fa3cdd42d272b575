#pragma once

#include "platform/base/Object.h"

#include <memory>

namespace app {

class QNShakeBindFlow;
class QNShakeFlowHost;
class QNShakeVerifyFlow;

// The shake screen's claim of a win made signed out: once the user has signed in (and bound a
// phone, through the binding flow), the win's claim key goes to the server, with the SMS code
// for a large win (through the verification flow). The reply's status says what shows: "领取成功"
// and the balance reloaded, a wrong code (the popup stays for another try), no chances left, or
// "领取失败"; a claim the server refuses outright reads as such a status, and only a request that
// got no answer shows the network error. Every claim ends with no signed-out win pending. Held by the shake screen, which it
// holds weakly, with the verification and binding flows it drives; main thread only.
class QNShakeClaimFlow : public base::Object {
    BASE_CLASS(QNShakeClaimFlow)
public:
    // The smallest signed-out win whose claim may need the SMS check.
    static constexpr int verifyThreshold = 5;

    static std::shared_ptr<QNShakeClaimFlow> create(std::weak_ptr<QNShakeFlowHost> host, std::shared_ptr<QNShakeVerifyFlow> verify,
        std::shared_ptr<QNShakeBindFlow> bind);

    // After a sign-in with a win pending: the SMS check for a large signed-out win when the
    // server asks for one, else the claim.
    void checkShowCodeView();
    // Claims the pending win, or first sends the user to bind a phone.
    void loadAddFendra();

private:
    QNShakeClaimFlow(std::weak_ptr<QNShakeFlowHost> host, std::shared_ptr<QNShakeVerifyFlow> verify, std::shared_ptr<QNShakeBindFlow> bind);

    // What a claim's reply with a status shows, for a coupon and for an envelope.
    void claimedCoupon(int status);
    void claimedEnvelope(int status);
    // The code popup, the won-envelope popup and the dimming behind them go.
    void closeClaimPopups(QNShakeFlowHost& host);
    // Every claim ends here: a signed-in user has no win pending from before the sign-in.
    void endClaim();

    std::weak_ptr<QNShakeFlowHost> m_host;
    std::shared_ptr<QNShakeVerifyFlow> m_verify;
    std::shared_ptr<QNShakeBindFlow> m_bind;
};

} // namespace app
