#pragma once

#include "platform/base/Object.h"

#include <functional>
#include <memory>

namespace app {

class QNShakeFlowHost;

// The shake screen's SMS check before a large signed-out win is claimed: the verify-code popup
// (tag verifyCodeTag, over the tab container), the code sent to the bound phone on request, and
// the check button, which puts the typed code in the model and hands over to the claim through
// the check callback. Closing the popup forgets the win's claim key. Held by the shake screen,
// which it holds weakly; main thread only.
class QNShakeVerifyFlow : public base::Object {
    BASE_CLASS(QNShakeVerifyFlow)
public:
    static constexpr int verifyCodeTag = 668;
    // The tip for a check asked for with no code typed (blanks count as none).
    static constexpr char const* codeMissingText = "请输入验证码";

    static std::shared_ptr<QNShakeVerifyFlow> create(std::weak_ptr<QNShakeFlowHost> host);

    // Called with the code in the model when the user checks it: the claim goes on. A check with
    // no code shows codeMissingText and leaves the check button ready.
    void setCheckCallBack(std::function<void()> callBack) { m_checkCallBack = std::move(callBack); }

    // Shows the popup (brought to the front when it is up already), in place of the won
    // envelope's popup.
    void showVerifyCodeView();
    // The popup's check button: busy while a check is on, else ready.
    void freshVerifyCodeViewStatus(bool checking);
    // Takes the popup away, gives up the pending win, and makes the screen, when on show, the
    // first responder again.
    void closeVerifyCodeView();
    // Sends the code to the bound phone.
    void loadGetVerifyCode();

private:
    explicit QNShakeVerifyFlow(std::weak_ptr<QNShakeFlowHost> host)
        : m_host(std::move(host))
    {
    }

    std::weak_ptr<QNShakeFlowHost> m_host;
    std::function<void()> m_checkCallBack;
};

} // namespace app
