#pragma once

#include "platform/base/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace app {

class QNShakeFlowHost;

// The shake screen's account state: the chances and prices of the day (loadFendraConfig, again
// after a sign-in or sign-out, on return to the foreground and on a new day), and a signed-in
// user's balance (loadMyFendra). The balance loaded just after a sign-in goes on to the claim of
// a win made signed out (the pending-claim callback), else shows the no-chances toast when the
// day's chances are gone. Held by the shake screen, which it holds weakly; it observes the
// sign-in, sign-out and foreground notifications from registerNotifications until it goes.
// Main thread only.
class QNShakeBalanceFlow : public base::Object {
    BASE_CLASS(QNShakeBalanceFlow)
public:
    static std::shared_ptr<QNShakeBalanceFlow> create(std::weak_ptr<QNShakeFlowHost> host);
    ~QNShakeBalanceFlow() override;

    // Called after a sign-in when a win is pending: the claim goes on.
    void setPendingClaimCallBack(std::function<void()> callBack) { m_pendingClaimCallBack = std::move(callBack); }

    void registerNotifications();
    // "您已登录成功!", then the balance.
    void loginSuccessToast();
    void loadMyFendra();
    void loadFendraConfig();
    // Remembers today; isDiffierentDay says whether the day has changed since (and if so
    // reloads the chances).
    void freshDate();
    bool isDiffierentDay();

    bool justLogin() const { return m_justLogin; }
    std::string const& activeDateStr() const { return m_activeDateStr; }

private:
    explicit QNShakeBalanceFlow(std::weak_ptr<QNShakeFlowHost> host)
        : m_host(std::move(host))
    {
    }

    std::weak_ptr<QNShakeFlowHost> m_host;
    std::function<void()> m_pendingClaimCallBack;
    bool m_justLogin = false;
    bool m_observing = false;
    std::string m_activeDateStr;
};

} // namespace app
