#pragma once

#include "app/envelopes/shake/QNShakeFlowHost.h"
#include "app/envelopes/shake/QNShakeIntro.h"
#include "app/envelopes/shake/QNShakePrizeFlow.h"
#include "app/envelopes/shake/QNShakeShareFlow.h"
#include "app/envelopes/shake/QNShakeVerifyFlow.h"
#include "app/navigation/QNTableVCL.h"
#include "app/views/alerts/EFAlertView.h"
#include "platform/ui/AnimationDelegate.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Control;
class View;
}

namespace app {

class QNEFAlertView;
class QNHomeModel;
class QNResultView;
class QNShakeBalanceFlow;
class QNShakeBindFlow;
class QNShakeClaimFlow;

// What the shake screen needs of the tab container that hosts it: the page shown now, and how
// much of the page's foot its tab bar covers. The container implements it; the screen finds it
// through homeTabVCL.
class QNShakeScreenHost {
public:
    virtual ~QNShakeScreenHost() = default;
    virtual std::shared_ptr<ui::ViewController> selectedVCL() const = 0;
    virtual double coveredPageFoot() const = 0;
};

// The shake screen, the app's first tab: a shake (or the panel's shake button) wobbles the phone
// picture in four 0.05 s steps and then asks the model for a prize, signed in or out; the reply
// shows the won-envelope, coupon or failed popup with its sound, and the panel shows the chances
// left and the balance. Popups, the result mask, the help mask and the toast go into the tab
// container's view (tabContainerView), so they also cover the tab bar; the popups are found
// there again by tag. A shake is refused while the result mask is up (no sound, no wobble),
// sends nothing while a prize request is in flight, and with no chances left only shows the toast
// (on the shake tab). The screen also shows the first-run intro and the help mask.
//
// Made by the tab container (scene "QNHomeCenterVCL" of the storyboard "Main"), which holds it
// and is held weakly back. It owns its model; every request callback holds the screen weakly.
// The result popups are in QNHomeCenterVCLPopups.cpp. The screen's work is done by objects of
// their own, made together on the screen's first use of them and held by it: the shake and the
// prize request (QNShakePrizeFlow), the chances and the balance (QNShakeBalanceFlow), the claim
// of a win made signed out (QNShakeClaimFlow), the SMS check (QNShakeVerifyFlow), the phone
// binding (QNShakeBindFlow), sharing (QNShakeShareFlow) and the first-run intro and help mask
// (QNShakeIntro). They reach the screen through QNShakeFlowHost and hold it weakly. Main thread
// only.
class QNHomeCenterVCL : public QNTableVCL
    , public ui::AnimationDelegate
    , public EFAlertViewDelegate
    , public QNShakeFlowHost {
    BASE_CLASS(QNHomeCenterVCL)
public:
    static constexpr int getFendraTag = 666;
    static constexpr int failFendraTag = 667;
    static constexpr int verifyCodeTag = QNShakeVerifyFlow::verifyCodeTag;
    static constexpr int couponFendraTag = 669;
    static constexpr int sharePickerTag = QNShakeShareFlow::sharePickerTag;
    static constexpr int netErrorAlertTag = 700;
    static constexpr int bindPhoneAlertTag = 701;
    static constexpr double headerHeight = 500;
    static constexpr double wobbleStep = QNShakePrizeFlow::wobbleStep;
    static constexpr double wobbleAngle = QNShakePrizeFlow::wobbleAngle;
    static constexpr double slideDuration = 0.5;
    static constexpr unsigned tableHex = 0xF05044;
    static constexpr char const* helpTipKey = QNShakeIntro::helpTipKey;
    static constexpr char const* loadingText = "正在加载";

    static std::shared_ptr<QNHomeCenterVCL> create(base::Value const& params = {}) { return makeWithParams<QNHomeCenterVCL>(params); }
    ~QNHomeCenterVCL() override;
    // Forgets that the help mask was made in this run, and the sounds made.
    static void resetForTesting();

    void initWithParams(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool canBecomeFirstResponder() const override { return true; }
    void motionBegan(ui::EventSubtype motion, ui::Event const& event) override;
    void motionEnded(ui::EventSubtype, ui::Event const&) override { }
    void motionCancelled(ui::EventSubtype, ui::Event const&) override { }
    void loadItems() override;
    ui::Rect getLoadingRect() override;

    // Where popups, masks and the toast go: the tab container's view, else the root view of the
    // key window (the screen's navigation), else the screen's own view.
    std::shared_ptr<ui::View> tabContainerView() override;
    std::shared_ptr<ui::View> hostedView(int tag) override;
    // Whether the shake tab is the page shown now.
    bool isSelectedTab();

    // The tab container's call on every tab change: slides the table in (YES: this screen is
    // entered, the last result forgotten and the chances reloaded) or out of sight.
    void showFendraHongView(std::shared_ptr<ui::ViewController> const& leaving, bool animation);
    void endUpAnimation();

    void resetMainView();
    // The help mask (QNShakeIntro): shown once per run until tapped away.
    void showMaskView();
    void tapHomeMaskView();
    std::shared_ptr<ui::View> maskView();
    // The prize request, when a shake may send one.
    void loadShakeFendra();
    // No result popup nor the verify-code popup is up and no request is loading.
    bool isCanShake() override;
    void loadFendraConfig() override;
    void freshShakeNumberAndFendraCategoryView() override;
    void freshLoginStateView() override;
    void showShakeResultView() override;
    void showSuccessGetFendraView(int price);
    void closeSuccessGetFendraView() override;
    void showFailFendraView(int ignored);
    void closeFailFendraView();
    void showCouponGetFendraView();
    void closeCouponGetFendraView();
    void useCouponToWebView();
    void deleteCouponData() override;
    void showResultMaskView() override;
    void hideResultMaskView() override;
    void attachMaskCallbacks(QNResultView& popup) override;
    void showToastView() override;
    void checkTotalShakeCount() override;
    void showNetError() override;
    void cancelAction();
    bool needLogin() override;
    // Nothing in the app calls these three: the envelope deal list they served is not shown here.
    void clearCountData();
    // A deal tile's button: opens the deal its tile holds (the sender's superview), numbered 0.
    void clickItemFendra(ui::Control& sender);
    void openDealPage(base::Value const& deal, int sortId);

    void EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index) override;
    void EFAlertViewButtonIndex(int index, std::function<void()> const& first, std::function<void()> const& second);
    void animationDidStop(std::string const& context, bool finished) override;

    // "您已登录成功!" after a sign-in, and the balance, which goes on to a pending claim.
    void loginSuccessToast();
    void loadMyFendra() override;
    // The alert that asks for a bound phone before points are spent.
    void bidPhoneData();
    void handleLoginHome();

    // The screen's flows, made together on first use and held by the screen.
    struct Flows {
        std::shared_ptr<QNShakeVerifyFlow> verify;
        std::shared_ptr<QNShakeBindFlow> bind;
        std::shared_ptr<QNShakeClaimFlow> claim;
        std::shared_ptr<QNShakeShareFlow> share;
        std::shared_ptr<QNShakeBalanceFlow> balance;
        std::shared_ptr<QNShakePrizeFlow> prize;
        std::shared_ptr<QNShakeIntro> intro;
    };
    Flows const& flows();
    std::shared_ptr<QNShakeClaimFlow> const& claimFlow() { return flows().claim; }
    std::shared_ptr<QNShakeVerifyFlow> const& verifyFlow() { return flows().verify; }
    std::shared_ptr<QNShakeBindFlow> const& bindFlow() { return flows().bind; }
    std::shared_ptr<QNShakeShareFlow> const& shareFlow() { return flows().share; }
    std::shared_ptr<QNShakeBalanceFlow> const& balanceFlow() { return flows().balance; }
    std::shared_ptr<QNShakePrizeFlow> const& prizeFlow() { return flows().prize; }
    std::shared_ptr<QNShakeIntro> const& intro() { return flows().intro; }

    // What the flows need of the screen.
    ui::ViewController& flowScreen() override { return *this; }
    std::shared_ptr<QNHomeModel> homeModel() const override;
    void showLoading() override;
    void hideLoading() override;
    void showTextTip(std::string const& text) override;
    void showTextTipAfter(double delay, std::string text) override;

    std::shared_ptr<ui::View> hzContainerView() const { return m_hzContainerView.lock(); }
    std::shared_ptr<ui::View> headerView() const { return m_headerView.lock(); }
    std::shared_ptr<QNShakeView> const& shakeView() const override { return m_shakeView; }
    std::shared_ptr<ui::View> titleView() const { return m_titleView.lock(); }
    std::shared_ptr<ui::ViewController> homeTabVCL() const override { return m_homeTabVCL.lock(); }
    void setHomeTabVCL(std::weak_ptr<ui::ViewController> container) { m_homeTabVCL = std::move(container); }
    using UpAnimation = std::function<void(std::shared_ptr<ui::ViewController> const&)>;
    UpAnimation const& upAnimation() const { return m_upAnimation; }
    void setUpAnimation(UpAnimation callBack) { m_upAnimation = std::move(callBack); }
    std::shared_ptr<ui::View> const& resultMaskView() const { return m_resultMaskView; }
    bool isNotLogin() const override { return m_isNotLogin; }
    void setIsNotLogin(bool on) override { m_isNotLogin = on; }
    bool hasShakeResultView() const override { return m_hasShakeResultView; }
    std::shared_ptr<QNEFAlertView> const& tip() const { return m_tip; }

private:
    // The scene's views when the screen is made in code: table, header, title strip, mask.
    void buildSceneViews();
    template<typename T>
    std::shared_ptr<T> hostedView(int tag) { return std::dynamic_pointer_cast<T>(hostedView(tag)); }
    void removeHostedView(int tag);
    std::weak_ptr<QNHomeCenterVCL> weakSelf();

    std::weak_ptr<ui::View> m_hzContainerView;
    std::weak_ptr<ui::View> m_headerView;
    std::shared_ptr<QNShakeView> m_shakeView;
    std::weak_ptr<ui::View> m_titleView;
    std::weak_ptr<ui::ViewController> m_homeTabVCL;
    UpAnimation m_upAnimation;
    std::shared_ptr<ui::View> m_resultMaskView;
    bool m_isNotLogin = false;
    bool m_hasShakeResultView = false;
    std::shared_ptr<QNEFAlertView> m_tip;
    // The page leaving for the shake screen's slide; weak, as it may be this screen itself.
    std::weak_ptr<ui::ViewController> m_vcl;
    Flows m_flows;
};

} // namespace app
