#pragma once

#include "app/navigation/QNTableVCL.h"
#include "app/views/alerts/EFAlertView.h"
#include "platform/ui/AnimationDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class View;
}

namespace app {

struct VelmoShareVo;

class QNEFAlertView;
class QNHomeModel;
class QNLauchRotateVCL;
class QNResultView;
class QNShakeView;
class QNVerifyCodeView;

// What the shake screen needs of the tab container that hosts it: the page shown now. The
// container implements it; the screen finds it through homeTabVCL.
class QNShakeScreenHost {
public:
    virtual ~QNShakeScreenHost() = default;
    virtual std::shared_ptr<ui::ViewController> selectedVCL() const = 0;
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
// The result popups are in QNHomeCenterVCLPopups.cpp; the flows that follow a result (claim,
// SMS check, phone binding, sharing) in QNHomeCenterVCLFlows.cpp. Main thread only.
class QNHomeCenterVCL : public QNTableVCL
    , public ui::AnimationDelegate
    , public EFAlertViewDelegate {
    BASE_CLASS(QNHomeCenterVCL)
public:
    static constexpr int getFendraTag = 666;
    static constexpr int failFendraTag = 667;
    static constexpr int verifyCodeTag = 668;
    static constexpr int couponFendraTag = 669;
    static constexpr int sharePickerTag = 773;
    static constexpr int netErrorAlertTag = 700;
    static constexpr int bindPhoneAlertTag = 701;
    static constexpr double headerHeight = 500;
    static constexpr double wobbleStep = 0.05;
    static constexpr double wobbleAngle = 0.3490658;
    static constexpr double slideDuration = 0.5;
    static constexpr unsigned tableHex = 0xF05044;
    static constexpr char const* helpTipKey = "QNHomeHelpTip";
    static constexpr char const* loadingText = "正在加载";

    static std::shared_ptr<QNHomeCenterVCL> create(base::Value const& params = {}) { return makeWithParams<QNHomeCenterVCL>(params); }
    ~QNHomeCenterVCL() override;
    // Forgets that the help mask was made in this run.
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
    std::shared_ptr<ui::View> tabContainerView();
    // Whether the shake tab is the page shown now.
    bool isSelectedTab();

    // The tab container's call on every tab change: slides the table in (YES: this screen is
    // entered, the last result forgotten and the chances reloaded) or out of sight.
    void showFendraHongView(std::shared_ptr<ui::ViewController> const& leaving, bool animation);
    void endUpAnimation();

    void resetMainView();
    void resetLaunchView();
    void showMaskView();
    void tapHomeMaskView();
    void freshDate();
    bool isDiffierentDay();
    void registerNotifications();
    // One step of the wobble; the next step starts when this one's animation ends.
    void shakeAnmation();
    void playShakeSound();
    void checkGetFendraPlaySound();
    void playShakeResultSound(bool won);
    void loadShakeFendra();
    bool isCanShake();
    void loadFendraConfig();
    void freshShakeNumberAndFendraCategoryView();
    void freshLoginStateView();
    void showShakeResultView();
    void showSuccessGetFendraView(int price);
    void closeSuccessGetFendraView();
    void showFailFendraView(int ignored);
    void closeFailFendraView();
    void showCouponGetFendraView();
    void closeCouponGetFendraView();
    void useCouponToWebView();
    void deleteCouponData();
    void showResultMaskView();
    void hideResultMaskView();
    void showToastView();
    void checkTotalShakeCount();
    void showNetError();
    void cancelAction();
    bool needLogin();
    bool needBidPhone();
    void clearCountData();
    void openDealPage(base::Value const& deal, int sortId);

    void EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index) override;
    void EFAlertViewButtonIndex(int index, std::function<void()> const& first, std::function<void()> const& second);
    void animationDidStop(std::string const& context, bool finished) override;

    // The flows after a result (QNHomeCenterVCLFlows.cpp).
    void loginSuccessToast();
    void loadMyFendra();
    void checkShowCodeView();
    void loadAddFendra();
    void showVerifyCodeView();
    void freshVerifyCodeViewStatus(bool checking);
    void closeVerifyCodeView();
    void loadGetVerifyCode();
    void gotoBidPhone();
    void bidPhoneData();
    void handleLoginHome();
    // The channel sheet over the tab container (tag 773), once; shares go out with shareVo.
    void handleShareFriend(bool fromPopup);
    // The share edit page for a channel that needs one, pushed on the screen's navigation.
    void openSharePage(int channel);
    // The edit page's parameters: the share record filled for the channel, and the page's route.
    base::Dictionary getShareContent(int channel);
    // Fills shareVo for a channel: the download page tagged with the channel, the app's title and
    // logo, and the slogan (or the won coupon's own share text).
    void resetShareVoContent(int channel);
    static std::string outUrlString(std::string const& urlString, int channel);
    std::shared_ptr<VelmoShareVo> const& shareVo() const { return m_shareVo; }
    void loadShareResultFendra();
    // The return from the phone-binding page (viewDidAppear while isBidingPhone).
    void finishBidPhone();

    std::shared_ptr<QNHomeModel> homeModel() const;
    std::shared_ptr<ui::View> hzContainerView() const { return m_hzContainerView.lock(); }
    std::shared_ptr<ui::View> headerView() const { return m_headerView.lock(); }
    std::shared_ptr<QNShakeView> const& shakeView() const { return m_shakeView; }
    std::shared_ptr<ui::View> titleView() const { return m_titleView.lock(); }
    std::shared_ptr<ui::ViewController> homeTabVCL() const { return m_homeTabVCL.lock(); }
    void setHomeTabVCL(std::weak_ptr<ui::ViewController> container) { m_homeTabVCL = std::move(container); }
    using UpAnimation = std::function<void(std::shared_ptr<ui::ViewController> const&)>;
    UpAnimation const& upAnimation() const { return m_upAnimation; }
    void setUpAnimation(UpAnimation callBack) { m_upAnimation = std::move(callBack); }
    std::shared_ptr<ui::View> const& resultMaskView() const { return m_resultMaskView; }
    bool endShaking() const { return m_endShaking; }
    void setEndShaking(bool on) { m_endShaking = on; }
    bool isBidingPhone() const { return m_isBidingPhone; }
    void setIsBidingPhone(bool on) { m_isBidingPhone = on; }
    bool isNotLogin() const { return m_isNotLogin; }
    void setIsNotLogin(bool on) { m_isNotLogin = on; }
    bool justLogin() const { return m_justLogin; }
    void setJustLogin(bool on) { m_justLogin = on; }
    bool hasShakeResultView() const { return m_hasShakeResultView; }
    std::shared_ptr<QNEFAlertView> const& tip() const { return m_tip; }
    std::string const& activeDateStr() const { return m_activeDateStr; }
    void setActiveDateStr(std::string day) { m_activeDateStr = std::move(day); }
    std::shared_ptr<ui::View> maskView() const { return m_maskView.lock(); }
    std::shared_ptr<QNLauchRotateVCL> const& lRotateVCL() const { return m_lRotateVCL; }

private:
    // The scene's views when the screen is made in code: table, header, title strip, mask.
    void buildSceneViews();
    void playSound(char const* name, char const* type);
    // The popup's show-mask and dismiss-mask callbacks: the result mask, screen held weakly.
    void attachMaskCallbacks(QNResultView& popup);
    // A signed-in user: one with a user id. Unlike needLogin, it changes nothing.
    static bool signedIn();
    // The tab container's subview with the tag, if any.
    std::shared_ptr<ui::View> hostedView(int tag);
    template<typename T>
    std::shared_ptr<T> hostedView(int tag) { return std::dynamic_pointer_cast<T>(hostedView(tag)); }
    void removeHostedView(int tag);
    std::weak_ptr<QNHomeCenterVCL> weakSelf();
    // Shows "正在加载" over the screen / removes it.
    void showLoading();
    void hideLoading();
    void showTextTip(std::string const& text);
    void showTextTipAfter(double delay, std::string text);
    // What a claim's reply with a status shows, for a coupon and for an envelope.
    void claimedCoupon(int status);
    void claimedEnvelope(int status);
    // Every claim ends here: a signed-in user has no win pending from before the sign-in.
    void endClaim();

    std::weak_ptr<ui::View> m_hzContainerView;
    std::weak_ptr<ui::View> m_headerView;
    std::shared_ptr<QNShakeView> m_shakeView;
    std::weak_ptr<ui::View> m_titleView;
    std::weak_ptr<ui::ViewController> m_homeTabVCL;
    UpAnimation m_upAnimation;
    std::shared_ptr<ui::View> m_resultMaskView;
    bool m_endShaking = false;
    bool m_isBidingPhone = false;
    bool m_isNotLogin = false;
    std::shared_ptr<VelmoShareVo> m_shareVo;
    bool m_justLogin = false;
    bool m_hasShakeResultView = false;
    std::shared_ptr<QNEFAlertView> m_tip;
    std::string m_activeDateStr;
    // The page leaving for the shake screen's slide; weak, as it may be this screen itself.
    std::weak_ptr<ui::ViewController> m_vcl;
    std::weak_ptr<ui::View> m_maskView;
    std::shared_ptr<QNLauchRotateVCL> m_lRotateVCL;
    bool m_observing = false;
};

} // namespace app
