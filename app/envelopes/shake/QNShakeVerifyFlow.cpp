/*
 * Runs the SMS code popup that stands between a win and its claim. showVerifyCodeView builds the
 * popup once and finds it again by verifyCodeTag, then wires its close, check and request buttons
 * back to this flow. A check stores the trimmed code in the home model and calls the check
 * callback the screen set. A request asks the model to send a code to the session user's phone.
 * Every callback holds the flow, host, popup and model weakly, and it returns early once any of
 * them it needs is gone.
 */
#include "app/envelopes/shake/QNShakeVerifyFlow.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNShakeBindFlow.h"
#include "app/envelopes/shake/QNShakeFlowHost.h"
#include "app/envelopes/shake/QNVerifyCodeView.h"
#include "app/records/account/KDUserVo.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace app {

std::shared_ptr<QNShakeVerifyFlow> QNShakeVerifyFlow::create(std::weak_ptr<QNShakeFlowHost> host)
{
    return std::shared_ptr<QNShakeVerifyFlow>(new QNShakeVerifyFlow(std::move(host)));
}

void QNShakeVerifyFlow::showVerifyCodeView()
{
    auto host = m_host.lock();
    if (!host)
        return;
    // The won-envelope popup is closed first, so the two popups never show together.
    host->closeSuccessGetFendraView();
    auto container = host->tabContainerView();
    // A popup already hosted under verifyCodeTag is only raised, so repeated calls never stack
    // copies.
    if (auto shown = std::dynamic_pointer_cast<QNVerifyCodeView>(host->hostedView(verifyCodeTag))) {
        container->bringSubviewToFront(shown);
        return;
    }
    // The popup covers the whole screen view; a 375×667 view gives a popup frame of 0, 0, 375,
    // 667.
    auto const size = host->flowScreen().view()->frame().size;
    auto popup = QNVerifyCodeView::create({ 0, 0, size.width, size.height });
    popup->setTag(verifyCodeTag);
    auto weak = base::weakFrom(this);
    std::weak_ptr<QNShakeFlowHost> weakHost = m_host;
    popup->setCloseCallBack([weak, weakHost] {
        auto self = weak.lock();
        auto host = weakHost.lock();
        if (!self || !host)
            return;
        self->closeVerifyCodeView();
        host->hideResultMaskView();
    });
    // The label shows the bound phone only when one is known; otherwise it keeps the text it was
    // loaded with.
    if (auto phone = QNShakeBindFlow::boundPhone(); phone && popup->bindPhoneLabel())
        popup->bindPhoneLabel()->setText(*phone);
    std::weak_ptr<QNVerifyCodeView> weakPopup = popup;
    std::weak_ptr<QNHomeModel> weakModel = host->homeModel();
    popup->setCheckCallBack([weak, weakHost, weakPopup, weakModel] {
        auto self = weak.lock();
        auto shown = weakPopup.lock();
        auto model = weakModel.lock();
        if (!self || !shown || !model)
            return;
        auto field = shown->verifyCodeTextField();
        // A missing field counts as an empty code, and trimming makes a code of only blanks count
        // as none.
        auto const code = field ? kd::trim(field->text()) : std::string();
        if (code.empty()) {
            // Nothing to check: the confirm button is given back for the code still to come.
            shown->setCheckingStatus(false);
            shown->freshCheckButtonStatus();
            if (auto host = weakHost.lock())
                host->showTextTip(codeMissingText);
            return;
        }
        model->setCode(code);
        // The button goes busy before the callback runs, so a second tap cannot start another
        // check; freshVerifyCodeViewStatus(false) makes it ready again.
        shown->setCheckingStatus(true);
        shown->freshCheckButtonStatus();
        if (self->m_checkCallBack)
            self->m_checkCallBack();
    });
    popup->setRequestCallBack([weak] {
        if (auto self = weak.lock())
            self->loadGetVerifyCode();
    });
    host->attachMaskCallbacks(*popup);
    popup->readyForShow(container);
}

void QNShakeVerifyFlow::freshVerifyCodeViewStatus(bool checking)
{
    auto host = m_host.lock();
    auto popup = host ? std::dynamic_pointer_cast<QNVerifyCodeView>(host->hostedView(verifyCodeTag)) : nullptr;
    if (!popup)
        return;
    popup->setCheckingStatus(checking);
    popup->freshCheckButtonStatus();
}

void QNShakeVerifyFlow::closeVerifyCodeView()
{
    auto host = m_host.lock();
    if (!host)
        return;
    if (auto popup = host->hostedView(verifyCodeTag))
        popup->removeFromSuperview();
    if (auto model = host->homeModel()) {
        // Clearing the add-price flag and the api key means a later claim cannot go ahead on this
        // popup's pending win.
        model->setAddPriceNotLogin(0);
        model->setApikey(std::nullopt);
    }
    // The popup's code field took the first responder from the screen, and a field that gives it
    // up leaves none: the screen, still on show, takes it back so that it hears the next shake
    // (else only its next appearance would).
    if (auto& screen = host->flowScreen(); screen.isVisible())
        screen.becomeFirstResponder();
}

void QNShakeVerifyFlow::loadGetVerifyCode()
{
    auto host = m_host.lock();
    auto model = host ? host->homeModel() : nullptr;
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    // Nothing is sent without a model and a non-empty session phone, and no loading indicator is
    // shown in that case.
    if (!model || !user || !user->phone || user->phone->empty())
        return;
    host->showLoading();
    base::Dictionary params;
    params.set("mobilenum", *user->phone);
    std::weak_ptr<QNShakeFlowHost> weakHost = m_host;
    auto weak = base::weakFrom(this);
    model->loadPushVerifyCode(
        base::Value(std::move(params)),
        [weak, weakHost](base::Value const&) {
            auto self = weak.lock();
            auto host = weakHost.lock();
            if (!self || !host)
                return;
            host->hideLoading();
            // On success the check button is made ready, so the code that was just sent can be
            // checked.
            self->freshVerifyCodeViewStatus(false);
        },
        [weakHost](kd::KDErrorDescription const&) {
            auto host = weakHost.lock();
            if (!host)
                return;
            host->hideLoading();
            // On failure only a tip shows; the popup's countdown keeps running, because the popup
            // starts it on the tap, before this request.
            host->showTextTip("网络问题");
        });
}

} // namespace app
