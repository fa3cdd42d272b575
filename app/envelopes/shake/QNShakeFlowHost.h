#pragma once

#include <memory>
#include <string>

namespace ui {
class View;
class ViewController;
}

namespace app {

class QNHomeModel;
class QNResultView;
class QNShakeView;

// What the shake screen's flows (QNShakePrizeFlow, QNShakeBalanceFlow, QNShakeClaimFlow,
// QNShakeVerifyFlow, QNShakeBindFlow, QNShakeShareFlow) need of the screen, and how they report back to it. The
// shake screen implements it and holds the flows, which hold it weakly. Main thread only.
class QNShakeFlowHost {
public:
    virtual ~QNShakeFlowHost() = default;

    // The screen itself (its view, navigation and text tips), its model and its panel.
    virtual ui::ViewController& flowScreen() = 0;
    virtual std::shared_ptr<QNHomeModel> homeModel() const = 0;
    virtual std::shared_ptr<QNShakeView> const& shakeView() const = 0;
    // Where popups and sheets go, and the tab container that holds the screen (if any).
    virtual std::shared_ptr<ui::View> tabContainerView() = 0;
    virtual std::shared_ptr<ui::ViewController> homeTabVCL() const = 0;
    // The tab container's subview with the tag, if any.
    virtual std::shared_ptr<ui::View> hostedView(int tag) = 0;

    // "正在加载" over the screen, text tips (now or after a delay), the network error alert and
    // the no-chances toast.
    virtual void showLoading() = 0;
    virtual void hideLoading() = 0;
    virtual void showTextTip(std::string const& text) = 0;
    virtual void showTextTipAfter(double delay, std::string text) = 0;
    virtual void showNetError() = 0;
    virtual void showToastView() = 0;
    // Whether a shake may ask for a prize now (no result popup up, nothing loading), whether a
    // result is on show, and the popup for the model's result.
    virtual bool isCanShake() = 0;
    virtual bool hasShakeResultView() const = 0;
    virtual void showShakeResultView() = 0;
    // The result mask behind popups and the share sheet.
    virtual void showResultMaskView() = 0;
    virtual void hideResultMaskView() = 0;
    // A popup's show-mask and dismiss-mask callbacks: the result mask, the screen held weakly.
    virtual void attachMaskCallbacks(QNResultView& popup) = 0;

    // Whether the win on show was made signed out (its claim may need the SMS check).
    virtual bool isNotLogin() const = 0;
    virtual void setIsNotLogin(bool on) = 0;
    // Whether nobody is signed in; finding nobody also sets isNotLogin, as every signed-out check
    // of the screen does.
    virtual bool needLogin() = 0;

    // Reports back: the balance and the chances are loaded again, the panel redrawn, the won
    // envelope's popup closed, the won coupon forgotten.
    virtual void loadMyFendra() = 0;
    virtual void loadFendraConfig() = 0;
    virtual void freshShakeNumberAndFendraCategoryView() = 0;
    virtual void freshLoginStateView() = 0;
    // The no-chances toast when the day's chances are gone.
    virtual void checkTotalShakeCount() = 0;
    virtual void closeSuccessGetFendraView() = 0;
    virtual void deleteCouponData() = 0;
};

} // namespace app
