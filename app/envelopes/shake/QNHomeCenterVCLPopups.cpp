// The shake screen's result popups: which one a reply gets, their titles, texts and callbacks,
// and the result mask behind them.

#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/shake/QNCouponFendraView.h"
#include "app/envelopes/shake/QNFailFendraView.h"
#include "app/envelopes/shake/QNGetFendraView.h"
#include "app/envelopes/shake/QNHomeCenterVCL.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNShakeClaimFlow.h"
#include "app/envelopes/shake/QNShakeSounds.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/KDUserVo.h"
#include "app/views/Picture.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/MarkupLabel.h"

#include <algorithm>

namespace app {

namespace {

// The %@ slot takes the caption text. Price captions use size 14 and coupon captions size 13.
constexpr char const* priceCaption = "<font size=14 color='#FFFFFF'>%@</font>";
constexpr char const* couponCaption = "<font size=13 color='#FFFFFF'>%@</font>";

} // namespace

void QNHomeCenterVCL::showShakeResultView()
{
    auto model = homeModel();
    if (!model)
        return;
    // The order matters: a coupon wins first, then no cash in either counter means failure, else
    // success. Example: addPrice 0 and addPriceNotLogin 3 show the success popup with 3.
    if (auto const& coupon = model->couponItem(); coupon && coupon->vo) {
        showCouponGetFendraView();
        return;
    }
    if (model->addPrice() < 1 && model->addPriceNotLogin() < 1) {
        showFailFendraView(0);
        return;
    }
    showSuccessGetFendraView(std::max(model->addPrice(), model->addPriceNotLogin()));
}

void QNHomeCenterVCL::showSuccessGetFendraView(int price)
{
    auto model = homeModel();
    auto const size = view()->frame().size;
    // The popup is twice the view's height. Its button titles depend on m_isNotLogin: a signed-out
    // win offers to claim, otherwise sharing or an extra chance depending on hasShare.
    auto popup = QNGetFendraView::create({ 0, 0, size.width, size.height * 2 });
    popup->setTag(getFendraTag);
    popup->setOriginY(0);
    auto close = popup->closeBtn();
    auto main = popup->getOrShareBtn();
    if (close && main) {
        if (m_isNotLogin) {
            close->setTitle("下次再说", ui::ControlState::Normal);
            main->setTitle("领取红包", ui::ControlState::Normal);
        } else {
            close->setTitle("确定", ui::ControlState::Normal);
            main->setTitle(model && model->hasShare() ? "告诉好友" : "增加1次机会", ui::ControlState::Normal);
        }
    }
    if (auto caption = popup->fendraPriceLabel())
        caption->setMarkup(base::format(priceCaption, "红包请尽快在红包专区使用"));
    if (auto image = popup->priceImgView())
        image->setDefaultImage(picture(base::format("bundle://home_coin_%i@2x.png", price)));

    auto weak = weakSelf();
    popup->setCloseCallBack([weak] {
        if (auto self = weak.lock())
            self->closeSuccessGetFendraView();
    });
    popup->setExchangeCallBack([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // If sign-in is needed, the mask is hidden and the sign-in page opens. A signed-out win is
        // claimed. Otherwise the share picker opens in its popup style.
        if (self->needLogin()) {
            self->hideResultMaskView();
            self->handleLoginHome();
        } else if (self->m_isNotLogin) {
            self->claimFlow()->loadAddFendra();
        } else {
            self->shareFlow()->handleShareFriend(true);
        }
    });
    attachMaskCallbacks(*popup);
    popup->readyForShow(tabContainerView());
}

void QNHomeCenterVCL::closeSuccessGetFendraView()
{
    // Removing the popup always reloads the balance as well.
    removeHostedView(getFendraTag);
    loadMyFendra();
}

void QNHomeCenterVCL::showFailFendraView(int)
{
    auto model = homeModel();
    // An already hosted fail popup is reused. Its buttons are reset from the sign-in and share
    // state each time, and the fail sound plays.
    auto popup = hostedView<QNFailFendraView>(failFendraTag);
    if (!popup) {
        auto const size = view()->frame().size;
        popup = QNFailFendraView::create({ 0, 0, size.width, size.height * 2 });
        popup->setTag(failFendraTag);
    }
    popup->setOriginY(0);
    popup->resetViewButton(!needLogin(), model && model->hasShare());
    auto weak = weakSelf();
    popup->setCloseCallBack([weak] {
        if (auto self = weak.lock())
            self->closeFailFendraView();
    });
    popup->setShareCallBack([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (!self->needLogin()) {
            self->closeFailFendraView();
            self->shareFlow()->handleShareFriend(true);
            return;
        }
        self->handleLoginHome();
    });
    attachMaskCallbacks(*popup);
    popup->readyForShow(tabContainerView());
    QNShakeSounds::playResult(false);
}

void QNHomeCenterVCL::closeFailFendraView()
{
    removeHostedView(failFendraTag);
}

void QNHomeCenterVCL::showCouponGetFendraView()
{
    auto model = homeModel();
    auto const size = view()->frame().size;
    auto popup = QNCouponFendraView::create({ 0, 0, size.width, size.height });
    popup->setTag(couponFendraTag);
    // Signed in, the coupon's close button, code background and code are shown. Signed out, they
    // are hidden.
    bool const user = !needLogin();
    auto close = popup->closeBtn();
    auto main = popup->getOrShareBtn();
    if (close && main) {
        if (user) {
            close->setTitle("使用优惠券", ui::ControlState::Normal);
            main->setTitle(model && model->hasShare() ? "告诉好友" : "增加1次机会", ui::ControlState::Normal);
        } else {
            close->setTitle("下次再说", ui::ControlState::Normal);
            main->setTitle("领取优惠券", ui::ControlState::Normal);
        }
    }
    for (auto const& part : std::initializer_list<std::shared_ptr<ui::View>> { popup->couponCloseBtn(), popup->codeBgImgView(), popup->codeLabel() }) {
        if (part)
            part->setHidden(!user);
    }
    auto const& vo = model->couponItem()->vo;
    if (auto caption = popup->fendraPriceLabel())
        caption->setMarkup(base::format(couponCaption, "奖品可在个人中心查询"));
    if (auto code = popup->codeLabel())
        code->setMarkup(base::format(couponCaption, vo->ticketIdString.value_or("")));
    if (auto image = popup->priceImgView())
        image->setUrlPath(vo->prizeImageString);

    auto weak = weakSelf();
    popup->setCloseCallBack([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // The close button opens the coupon's page only when signed in, and drops the coupon
        // either way.
        if (!self->needLogin())
            self->useCouponToWebView();
        self->deleteCouponData();
    });
    popup->setExchangeCallBack([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // The popup is closed first, which reloads the config. Then the share picker opens, or,
        // when sign-in is needed, the mask is hidden and the sign-in page opens.
        self->closeCouponGetFendraView();
        if (!self->needLogin()) {
            self->shareFlow()->handleShareFriend(true);
            return;
        }
        self->hideResultMaskView();
        self->handleLoginHome();
    });
    popup->setCouponCloseCallBack([weak] {
        if (auto self = weak.lock())
            self->deleteCouponData();
    });
    attachMaskCallbacks(*popup);
    popup->readyForShow(tabContainerView());
}

void QNHomeCenterVCL::closeCouponGetFendraView()
{
    removeHostedView(couponFendraTag);
    loadFendraConfig();
}

void QNHomeCenterVCL::useCouponToWebView()
{
    auto model = homeModel();
    // Nothing opens without a coupon and its description URL. The page opens modally as a simple
    // web view.
    if (!model || !model->couponItem() || !model->couponItem()->vo)
        return;
    auto const& url = model->couponItem()->vo->descriptUrl;
    if (!url)
        return;
    base::Dictionary params;
    params.set("_standard_identifier", "KDBWebViewCTL@QNSimpleWebVCL");
    params.set("KDNavigationCTLIsModelKey", "YES");
    params.set("urlString", *url);
    VelmoForwardSegue::ForwardTo(base::Value(std::move(params)), std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

void QNHomeCenterVCL::deleteCouponData()
{
    // Once cleared, showShakeResultView no longer picks the coupon popup.
    if (auto model = homeModel())
        model->setCouponItem(nullptr);
}

void QNHomeCenterVCL::showResultMaskView()
{
    // m_hasShakeResultView is updated even when no mask view exists, so it tracks whether a result
    // popup is up, not whether the mask is visible.
    if (m_resultMaskView)
        m_resultMaskView->setHidden(false);
    m_hasShakeResultView = true;
}

void QNHomeCenterVCL::hideResultMaskView()
{
    if (m_resultMaskView)
        m_resultMaskView->setHidden(true);
    m_hasShakeResultView = false;
}

void QNHomeCenterVCL::attachMaskCallbacks(QNResultView& popup)
{
    // The popup holds the controller weakly, so a popup that outlives the screen calls nothing.
    auto weak = weakSelf();
    popup.setShowMaskView([weak] {
        if (auto self = weak.lock())
            self->showResultMaskView();
    });
    popup.setDismissMaskView([weak] {
        if (auto self = weak.lock())
            self->hideResultMaskView();
    });
}

} // namespace app
