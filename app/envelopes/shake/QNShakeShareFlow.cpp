/*
 * Runs sharing from the shake screen. handleShareFriend builds one share picker on the tab
 * container and wires its mask, pre-send and finish callbacks. A channel that needs an edit page
 * goes through openSharePage, and a share reported done calls loadShareResultFendra to ask the
 * server for the extra chance. m_shareVo is the single share object that the picker, the edit
 * page's content and resetShareVoContent all fill; it is replaced each time the picker opens.
 * Result tips go through showShareTip, delayed while the picker is still up.
 */
#include "app/envelopes/shake/QNShakeShareFlow.h"

#include "app/core/VelmoUtil.h"
#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNShakeFlowHost.h"
#include "app/navigation/QNForwardPages.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/sharing/VelmoAppShare.h"
#include "app/sharing/VelmoShareModel.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace app {

namespace {

// Route under which the segue loads the share edit page.
constexpr char const* sharePageRoute = "VelmoShare@VelmoShareVCL";

} // namespace

std::shared_ptr<QNShakeShareFlow> QNShakeShareFlow::create(std::weak_ptr<QNShakeFlowHost> host)
{
    return std::shared_ptr<QNShakeShareFlow>(new QNShakeShareFlow(std::move(host)));
}

void QNShakeShareFlow::handleShareFriend(bool fromPopup)
{
    auto host = m_host.lock();
    auto container = host ? host->tabContainerView() : nullptr;
    // The picker's tag marks it on the container, so a second call while one is up does nothing.
    if (!container || container->viewWithTag(sharePickerTag))
        return;
    // A fresh share object for each picker; the picker gets the same pointer through its
    // parameters and its pre-send callback.
    m_shareVo = std::make_shared<VelmoShareVo>();
    auto pickerController = VelmoForwardSegue::LoadViewControllerFromStoryboard("VelmoShare", "VelmoHomeShareSelectVCL");
    auto picker = std::dynamic_pointer_cast<VelmoHomeSharePicker>(pickerController);
    // Nothing is added when the loaded controller is not a picker.
    if (!picker)
        return;
    if (auto page = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(pickerController))
        page->setParameters(base::Dictionary { { "shareVo", base::Value(std::static_pointer_cast<base::Object>(m_shareVo)) } });
    picker->setShowStyle(fromPopup);
    pickerController->view()->setTag(sharePickerTag);
    picker->setOriginY(0);
    std::weak_ptr<QNShakeFlowHost> weakHost = m_host;
    picker->setShowMaskCallBack([weakHost] {
        if (auto host = weakHost.lock())
            host->showResultMaskView();
    });
    picker->setDismissMaskCallBack([weakHost] {
        if (auto host = weakHost.lock())
            host->hideResultMaskView();
    });
    picker->readyForShow(picker->realView());
    // The picker becomes a child of the tab controller when there is one. Its view goes on the
    // container, where the tag check finds it.
    if (auto tabs = host->homeTabVCL())
        tabs->addChildViewController(pickerController);
    container->addSubview(pickerController->view());
    m_shareVo->previewText = VelmoAppShare::title;
    auto weak = base::weakFrom(this);
    std::weak_ptr<ui::ViewController> weakPicker = pickerController;
    picker->setFinishCallBack([weak, weakHost, weakPicker](int channel, int status, std::shared_ptr<ui::ViewController> const&) {
        auto self = weak.lock();
        auto host = weakHost.lock();
        auto chosen = weakPicker.lock();
        // A picker closed already (a QQ reply reaches every picker still alive) reports nothing more.
        if (!self || !host || !chosen || !chosen->parentViewController())
            return;
        // An edit-page channel opens that page, which reports its own completion through the
        // callback set in openSharePage.
        if (VelmoUtil::needShowShareEditPage(channel))
            self->openSharePage(channel);
        // Only a share the channel reported done earns the day's extra chance.
        if (status == VelmoHomeSharePicker::shared)
            self->loadShareResultFendra();
        // The picker is dismissed and unparented after any finish, so a later finish on it returns
        // at the parent check.
        if (auto shown = std::dynamic_pointer_cast<VelmoHomeSharePicker>(chosen))
            shown->dismissViewWithAnimation();
        chosen->removeFromParentViewController();
    });
    // Fills the share object for the channel just before sending and hands it back; returns an
    // empty Value once the flow is gone.
    picker->setPreSendCallBack([weak](int channel, std::shared_ptr<ui::ViewController> const&) {
        auto self = weak.lock();
        if (!self)
            return base::Value();
        self->resetShareVoContent(channel);
        return base::Value(std::static_pointer_cast<base::Object>(self->m_shareVo));
    });
    picker->show();
}

void QNShakeShareFlow::openSharePage(int channel)
{
    auto host = m_host.lock();
    auto navigation = host ? host->flowScreen().navigationController() : nullptr;
    // The content is built before the navigation check, so m_shareVo is filled even when nothing
    // is pushed.
    auto page = VelmoForwardSegue::LoadViewController(base::Value(getShareContent(channel)));
    if (!navigation || !page)
        return;
    if (auto editPage = std::dynamic_pointer_cast<VelmoShareEditPage>(page)) {
        editPage->setFinishCallBack([weak = base::weakFrom(this)](int, int status) {
            auto self = weak.lock();
            if (self && status == VelmoHomeSharePicker::shared)
                self->loadShareResultFendra();
        });
    }
    navigation->pushViewController(page, true);
}

base::Dictionary QNShakeShareFlow::getShareContent(int channel)
{
    if (!m_shareVo)
        m_shareVo = std::make_shared<VelmoShareVo>();
    // The dictionary holds the pointer, so the filling below still reaches the page's content.
    base::Dictionary content { { "shareVo", base::Value(std::static_pointer_cast<base::Object>(m_shareVo)) },
        { VelmoForwardSegue::routeKey, sharePageRoute } };
    resetShareVoContent(channel);
    // The channel's content first, then the target channel and the page texts, all on the same
    // object.
    m_shareVo->shareToTag = channel;
    VelmoAppShare::fillPageTexts(*m_shareVo);
    return content;
}

void QNShakeShareFlow::resetShareVoContent(int channel)
{
    if (!m_shareVo)
        m_shareVo = std::make_shared<VelmoShareVo>();
    VelmoAppShare::fillContent(*m_shareVo, channel);
    auto host = m_host.lock();
    auto model = host ? host->homeModel() : nullptr;
    // The won coupon's share text, when it is not empty, replaces the message set by the channel
    // fill.
    if (auto item = model ? model->couponItem() : nullptr; item && item->vo && item->vo->shareString
        && !item->vo->shareString->empty())
        m_shareVo->message = *item->vo->shareString;
}

std::string QNShakeShareFlow::outUrlString(std::string const& urlString, int channel)
{
    return VelmoShareModel::outUrlString(urlString, channel);
}

void QNShakeShareFlow::loadShareResultFendra()
{
    auto host = m_host.lock();
    auto model = host ? host->homeModel() : nullptr;
    if (!model)
        return;
    auto container = host->tabContainerView();
    // While the picker is still on the container the tip waits one second; otherwise it shows at
    // once. For example, a share reported after the picker has closed gets a delay of 0.
    bool const pickerShown = container && container->viewWithTag(sharePickerTag);
    double const delay = pickerShown ? 1.0 : 0.0;
    // Signed out or already shared: only the tip and no request, and the first-share flag is
    // cleared either way.
    if (host->needLogin() || model->hasShare()) {
        showShareTip(m_host, delay, "您已分享成功 !");
        model->setIsFirstShare(false);
        return;
    }
    std::weak_ptr<QNShakeFlowHost> weakHost = m_host;
    model->loadShareResult(
        {},
        [weakHost, delay](base::Value const&) {
            auto host = weakHost.lock();
            if (!host)
                return;
            auto model = host->homeModel();
            host->hideLoading();
            host->freshShakeNumberAndFendraCategoryView();
            // Only a first share gets the +1 tip, with the delay; a later one shows the plain tip
            // at once.
            if (model && model->isFirstShare())
                showShareTip(weakHost, delay, "已分享成功，次数+1");
            else
                showShareTip(weakHost, 0, "您已分享成功 !");
            if (model)
                model->setIsFirstShare(false);
            // The balance reloads after the share is counted.
            host->loadMyFendra();
        },
        [weakHost](kd::KDErrorDescription const&) {
            auto host = weakHost.lock();
            if (!host)
                return;
            // A network failure shows a plain tip and leaves the first-share flag as it was.
            host->showTextTip("网络问题");
            host->hideLoading();
        });
}

void QNShakeShareFlow::showShareTip(std::weak_ptr<QNShakeFlowHost> const& host, double delay, std::string text)
{
    // The screen's word on the share comes after the channel's own (WeChat's "发送成功"),
    // which may still be up: it takes that tip's place rather than wait behind it.
    auto show = [host, text = std::move(text)] {
        auto strong = host.lock();
        if (!strong)
            return;
        kd::hideTip(strong->flowScreen());
        strong->showTextTip(text);
    };
    // A delayed tip is posted to the main run loop. The host is held weakly, so a closed screen
    // skips the tip.
    if (delay > 0)
        base::RunLoop::main().postDelayed(delay, std::move(show));
    else
        show();
}

} // namespace app
