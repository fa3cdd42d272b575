#include "app/envelopes/shake/QNShakeShareFlow.h"

#include "app/core/VelmoUtil.h"
#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNShakeBindFlow.h"
#include "app/envelopes/shake/QNShakeFlowHost.h"
#include "app/navigation/QNForwardPages.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/sharing/VelmoShareModel.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/Network/HostTable.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace app {

namespace {

constexpr char const* appName = "Mirelle";
constexpr char const* shareSlogan = "摇一摇，天天领现金红包！";
constexpr char const* sharePageRoute = "VelmoShare@VelmoShareVCL";

// The download page and the share logo live on the static-file server.
std::string downloadPageUrl()
{
    return kd::HostTable::shared().baseUrl("static") + "/download.html";
}
std::string shareLogoUrl()
{
    return kd::HostTable::shared().baseUrl("static") + "/images/share_logo.png";
}

} // namespace

std::shared_ptr<QNShakeShareFlow> QNShakeShareFlow::create(std::weak_ptr<QNShakeFlowHost> host)
{
    return std::shared_ptr<QNShakeShareFlow>(new QNShakeShareFlow(std::move(host)));
}

void QNShakeShareFlow::handleShareFriend(bool fromPopup)
{
    auto host = m_host.lock();
    auto container = host ? host->tabContainerView() : nullptr;
    if (!container || container->viewWithTag(sharePickerTag))
        return;
    m_shareVo = std::make_shared<VelmoShareVo>();
    auto pickerController = VelmoForwardSegue::LoadViewControllerFromStoryboard("VelmoShare", "VelmoHomeShareSelectVCL");
    auto picker = std::dynamic_pointer_cast<VelmoHomeSharePicker>(pickerController);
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
    if (auto tabs = host->homeTabVCL())
        tabs->addChildViewController(pickerController);
    container->addSubview(pickerController->view());
    m_shareVo->previewText = appName;
    auto weak = base::weakFrom(this);
    std::weak_ptr<ui::ViewController> weakPicker = pickerController;
    picker->setFinishCallBack([weak, weakHost, weakPicker](int channel, int status, std::shared_ptr<ui::ViewController> const&) {
        auto self = weak.lock();
        auto host = weakHost.lock();
        auto chosen = weakPicker.lock();
        // A picker closed already (a QQ reply reaches every picker still alive) reports nothing more.
        if (!self || !host || !chosen || !chosen->parentViewController())
            return;
        if (VelmoUtil::needShowShareEditPage(channel))
            self->openSharePage(channel);
        // Only a share the channel reported done earns the day's extra chance.
        if (status == VelmoHomeSharePicker::shared)
            self->loadShareResultFendra();
        if (auto shown = std::dynamic_pointer_cast<VelmoHomeSharePicker>(chosen))
            shown->dismissViewWithAnimation();
        chosen->removeFromParentViewController();
    });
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
    base::Dictionary content { { "shareVo", base::Value(std::static_pointer_cast<base::Object>(m_shareVo)) },
        { VelmoForwardSegue::routeKey, sharePageRoute } };
    m_shareVo->appTitle = appName;
    resetShareVoContent(channel);
    m_shareVo->shareToTag = channel;
    m_shareVo->needAppendDostraDownload = false;
    m_shareVo->previewText = std::string(shareSlogan) + " 点击" + m_shareVo->shareUrl.value_or("") + "下载手机Mirelle。@Mirelle";
    m_shareVo->messageSuffix = std::string(shareSlogan) + " 点击.....下载手机Mirelle。@Mirelle";
    return content;
}

void QNShakeShareFlow::resetShareVoContent(int channel)
{
    if (!m_shareVo)
        m_shareVo = std::make_shared<VelmoShareVo>();
    auto const download = downloadPageUrl();
    m_shareVo->shareUrl = download;
    m_shareVo->title = appName;
    m_shareVo->imageNormal = shareLogoUrl();
    auto const tagged = outUrlString(download + (download.find('?') != std::string::npos ? "&" : "?"), channel);
    m_shareVo->shareUrl = tagged;
    m_shareVo->message = std::string(shareSlogan) + " " + tagged;
    auto host = m_host.lock();
    auto model = host ? host->homeModel() : nullptr;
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
    bool const pickerShown = container && container->viewWithTag(sharePickerTag);
    if (!QNShakeBindFlow::signedIn() || model->hasShare()) {
        if (pickerShown)
            host->showTextTipAfter(1.0, "您已分享成功 !");
        else
            host->showTextTip("您已分享成功 !");
        model->setIsFirstShare(false);
        return;
    }
    std::weak_ptr<QNShakeFlowHost> weakHost = m_host;
    model->loadShareResult(
        {},
        [weakHost, pickerShown](base::Value const&) {
            auto host = weakHost.lock();
            if (!host)
                return;
            auto model = host->homeModel();
            host->hideLoading();
            host->freshShakeNumberAndFendraCategoryView();
            if (model && model->isFirstShare()) {
                if (pickerShown)
                    host->showTextTipAfter(1.0, "已分享成功，次数+1");
                else
                    host->showTextTip("已分享成功，次数+1");
            } else {
                host->showTextTip("您已分享成功 !");
            }
            if (model)
                model->setIsFirstShare(false);
            host->loadMyFendra();
        },
        [weakHost](kd::KDErrorDescription const&) {
            auto host = weakHost.lock();
            if (!host)
                return;
            host->showTextTip("网络问题");
            host->hideLoading();
        });
}

} // namespace app
