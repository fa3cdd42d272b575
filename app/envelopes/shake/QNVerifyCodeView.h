#pragma once

#include "app/envelopes/shake/QNResultView.h"
#include "platform/ui/TextField.h"

namespace base {
class Timer;
}
namespace ui {
class Control;
class Label;
}

namespace app {

// The popup in which a signed-in user confirms the claim of a win with a code sent by SMS: the
// bound phone number, a button that asks for the code and then counts down 60 s, the code field,
// a confirm button and a close button. The confirm button takes no touches while checkingStatus
// is set (before a code was sent, and while a claim is checked). The shake screen sets the
// callbacks, the phone number and the checking state. The card rests 20 points above the centre
// and rises 45 points while the code is typed. Content from the nib "QNVerifyCodeView".
//
// The countdown's timer holds the popup weakly and stops when the popup is closed, leaves its
// super view or is destroyed. Main thread only.
class QNVerifyCodeView : public QNResultView
    , public ui::TextFieldDelegate {
    BASE_CLASS(QNVerifyCodeView)
public:
    static constexpr char const* nibName = "QNVerifyCodeView";
    static constexpr int countdownSeconds = 60;
    static constexpr double keyboardRaise = 45;
    static constexpr char const* askTitle = "获取验证码";
    static constexpr unsigned askTitleHex = 0x5E4B01;
    static constexpr char const* checkPicture = "bundle://home_verify_check@2x.png";
    static constexpr char const* checkDisabledPicture = "bundle://home_verify_check_unclick@2x.png";
    static constexpr char const* askPicture = "bundle://home_code_btn@2x.png";
    static constexpr char const* askDisabledPicture = "bundle://home_verify_btn_unclick@2x.png";

    static std::shared_ptr<QNVerifyCodeView> create(ui::Rect frame = {}) { return make<QNVerifyCodeView>(frame); }
    ~QNVerifyCodeView() override;
    void initWithFrame(ui::Rect frame) override;
    static void registerNib();

    void freshCheckButtonStatus();
    // One tick of the countdown: shows the seconds left, or gives the ask button back.
    void refreshCountdownCode();
    void requestVerifyCode(ui::Control& sender);
    // Confirm: the button is disabled before checkCallBack runs; the popup stays.
    void exchangeFendra(ui::Control& sender);
    void closeFendraSuccessView(ui::Control& sender);
    void hideKeyboard();
    void resetRealView(bool raised);
    std::shared_ptr<ui::View> toolbar();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void didMoveToSuperview() override;

    int countdown() const { return m_countdown; }
    std::shared_ptr<base::Timer> const& countdownTimer() const { return m_countdownTimer; }
    std::shared_ptr<ui::View> const& customView() const { return m_customView; }
    std::shared_ptr<ui::Button> checkBtn() const { return m_checkBtn.lock(); }
    std::shared_ptr<ui::TextField> verifyCodeTextField() const { return m_verifyCodeTextField.lock(); }
    bool checkingStatus() const { return m_checkingStatus; }
    void setCheckingStatus(bool on) { m_checkingStatus = on; }
    std::shared_ptr<ui::Button> getVerifyBtn() const { return m_getVerifyBtn.lock(); }
    std::shared_ptr<ui::Label> bindPhoneLabel() const { return m_bindPhoneLabel.lock(); }
    std::shared_ptr<ui::Label> verifyBtnLabel() const { return m_verifyBtnLabel.lock(); }
    std::function<void()> const& checkCallBack() const { return m_checkCallBack; }
    void setCheckCallBack(std::function<void()> callBack) { m_checkCallBack = std::move(callBack); }
    std::function<void()> const& closeCallBack() const { return m_closeCallBack; }
    void setCloseCallBack(std::function<void()> callBack) { m_closeCallBack = std::move(callBack); }
    std::function<void()> const& requestCallBack() const { return m_requestCallBack; }
    void setRequestCallBack(std::function<void()> callBack) { m_requestCallBack = std::move(callBack); }

private:
    void stopCountdown();

    int m_countdown = 0;
    std::shared_ptr<base::Timer> m_countdownTimer;
    std::shared_ptr<ui::View> m_customView;
    std::weak_ptr<ui::Button> m_checkBtn;
    std::weak_ptr<ui::TextField> m_verifyCodeTextField;
    bool m_checkingStatus = false;
    std::weak_ptr<ui::Button> m_getVerifyBtn;
    std::weak_ptr<ui::Label> m_bindPhoneLabel;
    std::weak_ptr<ui::Label> m_verifyBtnLabel;
    std::function<void()> m_checkCallBack;
    std::function<void()> m_closeCallBack;
    std::function<void()> m_requestCallBack;
};

} // namespace app
