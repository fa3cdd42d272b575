#pragma once

#include "platform/base/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace app {

class QNShakeFlowHost;

// The shake screen's phone binding: a win can only be claimed by a signed-in user with a bound
// phone, so a claim without one sends the user to the binding page (isBidingPhone) and the
// screen's return (finishBidPhone) either claims, through the bound callback, or forgets the
// win when the user came back without a phone. Also says who the user is for the other flows.
// Held by the shake screen, which it holds weakly; main thread only.
class QNShakeBindFlow : public base::Object {
    BASE_CLASS(QNShakeBindFlow)
public:
    static std::shared_ptr<QNShakeBindFlow> create(std::weak_ptr<QNShakeFlowHost> host);

    // A signed-in user: one with a user id.
    static bool signedIn();
    // Whether the user still needs to sign in or bind a phone before a claim.
    static bool needBidPhone();
    // The signed-in user's bound phone, if any.
    static std::optional<std::string> boundPhone();

    bool isBidingPhone() const { return m_isBidingPhone; }
    void setIsBidingPhone(bool on) { m_isBidingPhone = on; }
    // Called when the user came back from the binding page with a phone: the claim goes on.
    void setBoundCallBack(std::function<void()> callBack) { m_boundCallBack = std::move(callBack); }

    // Opens the binding page; the screen calls finishBidPhone when it shows again.
    void gotoBidPhone();
    void finishBidPhone();

private:
    explicit QNShakeBindFlow(std::weak_ptr<QNShakeFlowHost> host)
        : m_host(std::move(host))
    {
    }

    std::weak_ptr<QNShakeFlowHost> m_host;
    std::function<void()> m_boundCallBack;
    bool m_isBidingPhone = false;
};

} // namespace app
