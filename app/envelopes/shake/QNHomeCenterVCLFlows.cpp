// The shake screen's flows after a result: the balance after a sign-in, the verify-code popup,
// sending the user to sign in or to bind a phone.

#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoUtil.h"
#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/shake/QNHomeCenterVCL.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNVerifyCodeView.h"
#include "app/navigation/QNForwardPages.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/sharing/VelmoShareModel.h"
#include "app/views/alerts/QNEFAlertView.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/HostTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

namespace app {

namespace {

// The smallest signed-out win whose claim may need the SMS check.
constexpr int verifyThreshold = 5;

// Returns a phone only when the session has a user with a non-empty id and a non-empty phone;
// every other case gives nullopt. showVerifyCodeView uses it to fill the popup's label, and
// bidPhoneData uses it to skip the bind alert.
std::optional<std::string> boundPhone()
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    if (!user || !user->userId || user->userId->empty() || !user->phone || user->phone->empty())
        return std::nullopt;
    return user->phone;
}

} // namespace

// m_justLogin is set before loadMyFendra, so the balance reply knows it follows a sign-in and goes
// on to the claim or shake-count check. That callback then clears the flag.
void QNHomeCenterVCL::loginSuccessToast()
{
    showTextTip("您已登录成功!");
    m_justLogin = true;
    loadMyFendra();
}

// The sign-in state view is refreshed first. Signed out, the counts are redrawn only from what the
// model already holds. Signed in, the balance is fetched and the counts are redrawn when it
// arrives.
void QNHomeCenterVCL::loadMyFendra()
{
    freshLoginStateView();
    auto model = homeModel();
    if (!model)
        return;
    if (!signedIn()) {
        freshShakeNumberAndFendraCategoryView();
        return;
    }
    auto weak = weakSelf();
    model->loadMyPriceResult(
        {},
        [weak](base::Value const&) {
            auto self = weak.lock();
            if (!self)
                return;
            auto model = self->homeModel();
            self->hideLoading();
            self->freshShakeNumberAndFendraCategoryView();
            // After a sign-in, a cash win of at least 1 in either counter, or a pending coupon,
            // goes to checkShowCodeView, which picks between the SMS popup and the claim. With no
            // prize, the remaining shake count is checked instead. Example: addPriceNotLogin 3 and
            // addPrice 0 lead to checkShowCodeView.
            if (self->m_justLogin && model) {
                if (model->addPriceNotLogin() >= 1 || model->addPrice() >= 1)
                    self->checkShowCodeView();
                else if (model->couponItem() && model->couponItem()->vo)
                    self->checkShowCodeView();
                else
                    self->checkTotalShakeCount();
            }
            // Every successful reply clears the flag, so only the first balance load after a
            // sign-in leads on to a claim.
            self->m_justLogin = false;
        },
        [weak](kd::KDErrorDescription const&) {
            auto self = weak.lock();
            if (!self)
                return;
            // The error tip shows only while signed in, but loading is hidden either way.
            if (signedIn())
                self->showTextTip("网络错误");
            self->hideLoading();
        });
}

void QNHomeCenterVCL::checkShowCodeView()
{
    auto model = homeModel();
    if (!model || !signedIn())
        return;
    // The SMS popup opens only when all of these hold: the signed-out win reaches verifyThreshold,
    // the server's verify switch is on, the win was made signed out, and no phone binding is
    // needed or in progress. Example: addPriceNotLogin 5 with the switch on opens the popup, while
    // 4 goes straight to loadAddFendra.
    if (model->addPriceNotLogin() >= verifyThreshold && model->verifySwitch() && m_isNotLogin && !needBidPhone()
        && !m_isBidingPhone) {
        showVerifyCodeView();
        freshVerifyCodeViewStatus(true);
        return;
    }
    loadAddFendra();
}

void QNHomeCenterVCL::loadAddFendra()
{
    auto model = homeModel();
    if (!model)
        return;
    // A win made while a phone binding is needed starts binding once. The first call opens the
    // binding page. A call that arrives while m_isBidingPhone is set clears the flag instead, so
    // the page is never opened twice.
    if (needBidPhone() && (model->addPrice() != 0 || model->addPriceNotLogin() != 0)) {
        if (!m_isBidingPhone)
            gotoBidPhone();
        else
            m_isBidingPhone = false;
        return;
    }
    // Here no binding is pending for a win, so any binding still marked in progress is ended.
    m_isBidingPhone = false;
    if (!signedIn() || needBidPhone())
        return;
    // The coupon flag is captured now. The reply handler uses this value, not the model's state
    // when the reply arrives, to choose between claimedCoupon and claimedEnvelope.
    bool const coupon = model->couponItem() && model->couponItem()->vo;
    if (model->addPrice() < 1 && model->addPriceNotLogin() < 1 && !coupon)
        return;
    // Only a win made signed out has a claim key; with none there is nothing to claim.
    if (!model->apikey() || model->apikey()->empty())
        return;
    showLoading();
    auto weak = weakSelf();
    model->loadAddFendraResult(
        {},
        [weak, coupon](base::Value const& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideLoading();
            // A reply without "status" skips both handlers and only ends the claim.
            if (reply.contains("status")) {
                int const status = reply["status"].toInt();
                coupon ? self->claimedCoupon(status) : self->claimedEnvelope(status);
            }
            // endClaim runs after the reply or the failure, so a claim made signed in always
            // clears m_isNotLogin.
            self->endClaim();
        },
        [weak, coupon](kd::KDErrorDescription const&) {
            auto self = weak.lock();
            if (!self)
                return;
            self->showNetError();
            self->hideLoading();
            // A failed coupon claim leaves its popup open. A failed envelope claim closes the
            // verify popup, which also zeroes the signed-out win and drops the key, and closes the
            // success popup, which reloads the balance.
            if (!coupon) {
                self->closeVerifyCodeView();
                self->closeSuccessGetFendraView();
            }
            self->endClaim();
        });
}

void QNHomeCenterVCL::claimedCoupon(int status)
{
    // Any status other than 1 only shows the failure tip after 2 seconds. On success, the balance
    // and config are reloaded before the success tip.
    if (status != 1)
        return showTextTipAfter(2.0, "领取失败");
    loadMyFendra();
    loadFendraConfig();
    showTextTipAfter(2.0, "领取成功");
}

void QNHomeCenterVCL::claimedEnvelope(int status)
{
    // Closing the success popup also reloads the balance, through closeSuccessGetFendraView.
    auto closeAll = [this] {
        closeVerifyCodeView();
        closeSuccessGetFendraView();
        hideResultMaskView();
    };
    switch (status) {
    case 1:
        showTextTipAfter(2.0, "领取成功");
        loadMyFendra();
        loadFendraConfig();
        closeAll();
        break;
    case -2:
        // Status -2 keeps the verify popup open and takes it out of its checking state, so a new
        // code can be entered.
        freshVerifyCodeViewStatus(false);
        showTextTipAfter(2.0, "验证码错误，请检查后重新输入");
        // The model moved the signed-out win into addPrice and zeroed it when the claim was sent.
        // Putting verifyThreshold (5) back makes the win meet the SMS threshold again.
        if (auto model = homeModel())
            model->setAddPriceNotLogin(verifyThreshold);
        break;
    case -1:
        loadMyFendra();
        loadFendraConfig();
        closeAll();
        // Status -1 reloads and closes everything like a success, but shows the toast view instead
        // of the success tip.
        showToastView();
        break;
    default:
        closeAll();
        showTextTipAfter(2.0, "领取失败");
        if (auto model = homeModel())
            model->setAddPriceNotLogin(verifyThreshold);
        break;
    }
}

// While signed out, m_isNotLogin stays set, so a signed-out claim keeps counting as one made
// signed out.
void QNHomeCenterVCL::endClaim()
{
    if (signedIn())
        m_isNotLogin = false;
}

void QNHomeCenterVCL::showVerifyCodeView()
{
    // Closing the success popup first also reloads the balance. A verify popup already hosted
    // under verifyCodeTag is brought to the front instead of being made again.
    closeSuccessGetFendraView();
    auto host = tabContainerView();
    if (auto shown = hostedView<QNVerifyCodeView>(verifyCodeTag)) {
        host->bringSubviewToFront(shown);
        return;
    }
    auto const size = view()->frame().size;
    auto popup = QNVerifyCodeView::create({ 0, 0, size.width, size.height });
    popup->setTag(verifyCodeTag);
    auto weak = weakSelf();
    popup->setCloseCallBack([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->closeVerifyCodeView();
        self->hideResultMaskView();
    });
    if (auto phone = boundPhone(); phone && popup->bindPhoneLabel())
        popup->bindPhoneLabel()->setText(*phone);
    // The check callback holds the popup and the model weakly, so the popup's own callback does
    // not keep either alive.
    std::weak_ptr<QNVerifyCodeView> weakPopup = popup;
    std::weak_ptr<QNHomeModel> weakModel = homeModel();
    popup->setCheckCallBack([weak, weakPopup, weakModel] {
        auto self = weak.lock();
        auto shown = weakPopup.lock();
        auto model = weakModel.lock();
        if (!self || !shown || !model)
            return;
        auto field = shown->verifyCodeTextField();
        // An empty field does nothing. Otherwise the code is stored on the model and the popup
        // enters its checking state. loadAddFendra then sends the code with the claim.
        if (!field || field->text().empty())
            return;
        model->setCode(field->text());
        shown->setCheckingStatus(true);
        shown->freshCheckButtonStatus();
        self->loadAddFendra();
    });
    popup->setRequestCallBack([weak] {
        if (auto self = weak.lock())
            self->loadGetVerifyCode();
    });
    // The mask callbacks are attached before readyForShow, so showing the popup can raise the
    // result mask.
    attachMaskCallbacks(*popup);
    popup->readyForShow(host);
}

void QNHomeCenterVCL::freshVerifyCodeViewStatus(bool checking)
{
    auto popup = hostedView<QNVerifyCodeView>(verifyCodeTag);
    if (!popup)
        return;
    popup->setCheckingStatus(checking);
    popup->freshCheckButtonStatus();
}

void QNHomeCenterVCL::closeVerifyCodeView()
{
    // Besides removing the popup, this discards the signed-out win and the claim key. A later
    // loadAddFendra then finds no key and returns without claiming.
    removeHostedView(verifyCodeTag);
    if (auto model = homeModel()) {
        model->setAddPriceNotLogin(0);
        model->setApikey(std::nullopt);
    }
}

void QNHomeCenterVCL::loadGetVerifyCode()
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    auto model = homeModel();
    // The SMS code goes to the session user's phone, sent as mobilenum. Without a model or a
    // phone, nothing is requested.
    if (!model || !user || !user->phone || user->phone->empty())
        return;
    showLoading();
    base::Dictionary params;
    params.set("mobilenum", *user->phone);
    auto weak = weakSelf();
    model->loadPushVerifyCode(
        base::Value(std::move(params)),
        [weak](base::Value const&) {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideLoading();
            // Once the code has been sent, the popup leaves its checking state so the user can
            // enter the code.
            self->freshVerifyCodeViewStatus(false);
        },
        [weak](kd::KDErrorDescription const&) {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideLoading();
            self->showTextTip("网络问题");
        });
}

void QNHomeCenterVCL::gotoBidPhone()
{
    // The flag is set before the page opens, so the next loadAddFendra that still finds a binding
    // needed clears it instead of opening the page again.
    m_isBidingPhone = true;
    QNForwardSingleton::sharedInstance()->openAwakeAcountPage({});
}

void QNHomeCenterVCL::finishBidPhone()
{
    auto model = homeModel();
    if (!model)
        return;
    // If a binding is still needed when this runs, the win is given up: the coupon and both
    // counters are cleared and the balance is reloaded. Once bound, setIsFirstBind makes the claim
    // request send bind=1, and the claim follows.
    if (needBidPhone()) {
        deleteCouponData();
        m_isBidingPhone = false;
        model->setAddPrice(0);
        model->setAddPriceNotLogin(0);
        model->setIsFirstBind(false);
        loadMyFendra();
        return;
    }
    model->setIsFirstBind(true);
    loadAddFendra();
}

void QNHomeCenterVCL::bidPhoneData()
{
    if (boundPhone())
        return;
    // The alert appears only when boundPhone finds no bound phone. It is tagged bindPhoneAlertTag,
    // with this controller as its delegate.
    auto alert = QNEFAlertView::create("温馨提示", "绑定手机后才能进行积分消费",
        std::static_pointer_cast<EFAlertViewDelegate>(std::static_pointer_cast<QNHomeCenterVCL>(shared_from_this())), 0,
        { "取消", "去绑定手机" });
    alert->setTag(bindPhoneAlertTag);
    alert->show();
}

void QNHomeCenterVCL::handleLoginHome()
{
    // The sign-in page opens only while signed out.
    if (signedIn())
        return;
    QNForwardSingleton::sharedInstance()->openQNAcountLoginPage({});
}

namespace {

// This is used as the share title, the app title and the picker's preview text.
constexpr char const* appName = "Mirelle";
constexpr char const* shareSlogan = "摇一摇，天天领现金红包！";
// The route key set in getShareContent, which VelmoForwardSegue uses to build the share edit page.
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

void QNHomeCenterVCL::handleShareFriend(bool fromPopup)
{
    auto host = tabContainerView();
    // Only one picker is shown at a time: a view already hosted under sharePickerTag stops the
    // call.
    if (!host || host->viewWithTag(sharePickerTag))
        return;
    // The fresh m_shareVo is handed to the picker as a parameter. Later edits through
    // resetShareVoContent in the pre-send callback change that same object.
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
    auto weak = weakSelf();
    picker->setShowMaskCallBack([weak] {
        if (auto self = weak.lock())
            self->showResultMaskView();
    });
    picker->setDismissMaskCallBack([weak] {
        if (auto self = weak.lock())
            self->hideResultMaskView();
    });
    picker->readyForShow(picker->realView());
    // The picker becomes a child of the home tab controller when there is one, and its view is
    // always added to the host view.
    if (auto container = homeTabVCL())
        container->addChildViewController(pickerController);
    host->addSubview(pickerController->view());
    m_shareVo->previewText = appName;
    std::weak_ptr<ui::ViewController> weakPicker = pickerController;
    picker->setFinishCallBack([weak, weakPicker](int channel, int status, std::shared_ptr<ui::ViewController> const&) {
        auto self = weak.lock();
        auto chosen = weakPicker.lock();
        // A picker closed already (a QQ reply reaches every picker still alive) reports nothing more.
        if (!self || !chosen || !chosen->parentViewController())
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
    // Before each send, m_shareVo is refilled for the chosen channel and returned. If the
    // controller is gone, a nil value is returned.
    picker->setPreSendCallBack([weak](int channel, std::shared_ptr<ui::ViewController> const&) {
        auto self = weak.lock();
        if (!self)
            return base::Value();
        self->resetShareVoContent(channel);
        return base::Value(std::static_pointer_cast<base::Object>(self->m_shareVo));
    });
    picker->show();
}

void QNHomeCenterVCL::openSharePage(int channel)
{
    auto navigation = navigationController();
    // The edit page is built from getShareContent. A share it reports as done earns the same extra
    // chance as one reported by the picker.
    auto page = VelmoForwardSegue::LoadViewController(base::Value(getShareContent(channel)));
    if (!navigation || !page)
        return;
    if (auto editPage = std::dynamic_pointer_cast<VelmoShareEditPage>(page)) {
        editPage->setFinishCallBack([weak = weakSelf()](int, int status) {
            auto self = weak.lock();
            if (self && status == VelmoHomeSharePicker::shared)
                self->loadShareResultFendra();
        });
    }
    navigation->pushViewController(page, true);
}

base::Dictionary QNHomeCenterVCL::getShareContent(int channel)
{
    if (!m_shareVo)
        m_shareVo = std::make_shared<VelmoShareVo>();
    // The dictionary holds m_shareVo itself, so the fields set below still reach the page.
    // previewText is built after resetShareVoContent, so it carries the channel-tagged URL.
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

void QNHomeCenterVCL::resetShareVoContent(int channel)
{
    if (!m_shareVo)
        m_shareVo = std::make_shared<VelmoShareVo>();
    auto const download = downloadPageUrl();
    m_shareVo->shareUrl = download;
    m_shareVo->title = appName;
    m_shareVo->imageNormal = shareLogoUrl();
    // The channel is added to the download URL after a separator. A URL without a query gets "?"
    // and one that already has "?" gets "&"; outUrlString then appends the channel.
    auto const tagged = outUrlString(download + (download.find('?') != std::string::npos ? "&" : "?"), channel);
    m_shareVo->shareUrl = tagged;
    m_shareVo->message = std::string(shareSlogan) + " " + tagged;
    auto model = homeModel();
    // A coupon with a non-empty share string replaces the slogan-and-URL message.
    if (auto item = model ? model->couponItem() : nullptr; item && item->vo && item->vo->shareString
        && !item->vo->shareString->empty())
        m_shareVo->message = *item->vo->shareString;
}

std::string QNHomeCenterVCL::outUrlString(std::string const& urlString, int channel)
{
    return VelmoShareModel::outUrlString(urlString, channel);
}

void QNHomeCenterVCL::loadShareResultFendra()
{
    auto model = homeModel();
    if (!model)
        return;
    auto host = tabContainerView();
    bool const pickerShown = host && host->viewWithTag(sharePickerTag);
    // Signed out, or with today's share already counted, no request is sent and only the tip
    // shows. The tip waits 1 second while the picker is still hosted.
    if (!signedIn() || model->hasShare()) {
        if (pickerShown)
            showTextTipAfter(1.0, "您已分享成功 !");
        else
            showTextTip("您已分享成功 !");
        model->setIsFirstShare(false);
        return;
    }
    auto weak = weakSelf();
    model->loadShareResult(
        {},
        [weak, pickerShown](base::Value const&) {
            auto self = weak.lock();
            if (!self)
                return;
            auto model = self->homeModel();
            self->hideLoading();
            self->freshShakeNumberAndFendraCategoryView();
            // The "+1" tip shows only when the server marked this as the first share. Either way
            // the first-share flag is cleared and the balance is reloaded.
            if (model && model->isFirstShare()) {
                if (pickerShown)
                    self->showTextTipAfter(1.0, "已分享成功，次数+1");
                else
                    self->showTextTip("已分享成功，次数+1");
            } else {
                self->showTextTip("您已分享成功 !");
            }
            if (model)
                model->setIsFirstShare(false);
            self->loadMyFendra();
        },
        [weak](kd::KDErrorDescription const&) {
            auto self = weak.lock();
            if (!self)
                return;
            self->showTextTip("网络问题");
            self->hideLoading();
        });
}

} // namespace app
