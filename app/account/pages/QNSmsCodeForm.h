#pragma once

#include "platform/base/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace base {
class Dictionary;
class Timer;
class Value;
}

namespace ui {
class Button;
class Label;
class TableCell;
class TableView;
class TextField;
class TextFieldDelegate;
class View;
class ViewController;
struct Rect;
enum class KeyboardType;
}

namespace app {

class QNSmsCodeCountdown;
class QNTableVCL;

// What the account forms that ask for an SMS code share: the input checks (each answers the
// error text to show, or nothing when the input passes), the fields and their keyboard toolbar,
// and the get-code button's 60-second countdown.
namespace smsform {

inline constexpr char const* phoneLengthText = "手机号码只能为11位数字";
inline constexpr char const* codeMissingText = "请输入验证码";
inline constexpr char const* passwordLengthText = "密码只能为6-24位";
inline constexpr char const* passwordMismatchText = "密码不一致";
inline constexpr char const* getCodeTitle = "获取验证码";
inline constexpr char const* sendingTitle = "发送中...";
inline constexpr char const* sendingCodeText = "正在发送验证码...";
inline constexpr char const* codeFailedText = "验证码发送失败";
inline constexpr char const* networkErrorText = "网络连接错误";
inline constexpr char const* noticeTitle = "温馨提示";

// What a person typed in the field without the blanks at either end, white space of every kind
// (the full-width and the no-break space too): a field of blanks is empty. Every check reads a
// field through this, and a request sends what it gives.
std::string entered(ui::TextField const& field);
// A password as typed, blanks and all (an account may have been given one with a blank at an
// end), or "" when it holds nothing but blanks, so that such a password fails its length check.
std::string enteredPassword(ui::TextField const& field);

// Exactly 11 characters (only the length is checked).
std::optional<std::string> checkPhone(std::string const& phone);
std::optional<std::string> checkCode(std::string const& code);
// 6 to 24 characters.
std::optional<std::string> checkPassword(std::string const& password);
// More than 5 characters and the same as the password.
std::optional<std::string> checkRepeat(std::string const& password, std::string const& repeat);

// A field of the forms: 12 pt, 0x333333, no border, the done return key enabled only with
// text, a clear button while editing, and the toolbar as its accessory view.
std::shared_ptr<ui::TextField> makeField(ui::Rect frame, int tag, std::string placeholder, ui::KeyboardType keyboard,
    bool secure, std::weak_ptr<ui::TextFieldDelegate> delegate, std::shared_ptr<ui::View> toolbar);
// The 320 x 44 translucent black keyboard toolbar whose "隐藏键盘" item calls `hide`.
std::shared_ptr<ui::View> makeToolbar(std::function<void()> hide);
// The reply's "status" read as an integer (0 when it is missing or not a number).
int statusOf(base::Value const& reply);
// The body of a refused request parsed as JSON, its "message" as text ("" when there is none).
std::string messageOfBody(std::string const& body);

// The phone, code and password checks of a form that sets a password, in that order: the
// first error text, or nothing when all pass.
std::optional<std::string> checkPasswordForm(std::string const& phone, std::string const& code, std::string const& password,
    std::string const& repeat);

// Whether a get-code tap may ask for a code: the phone passes its check (else its error tip
// shows) and no countdown runs.
bool canAskForCode(ui::ViewController& page, std::string const& phone, QNSmsCodeCountdown const& countdown);

// The "sending" look of the yellow get-code button: grey, "发送中...", not tappable.
void styleSending(ui::Button& button);
// The yellow get-code button ready for a tap: "获取验证码".
void styleWaitForSend(ui::Button& button);
// The tip after the passport answered a get-code request: its message on status 201, else
// "验证码发送失败".
void showCodeSent(ui::ViewController& page, base::Dictionary const& reply);

// What the failure of a passport request says: the service method, the HTTP status, the
// "message" of the body and the path asked for (0 and "" where there was no request).
struct Refusal {
    int method = 0;
    int status = 0;
    std::string message;
    std::string path;
};
Refusal refusalOf(base::Dictionary const& userInfo);

// The account pages' table: it fills the page, whose data source and delegate it is.
// Called before QNTableVCL::viewDidLoad, which finds it there.
std::shared_ptr<ui::TableView> installTable(QNTableVCL& page);
// Moves the table below the page's own navigator, over the rest of the page.
void fitBelowNavigator(QNTableVCL& page, ui::TableView& table);
// The navigation item's title: white bold 16 pt, centred in 200 x 44.
std::shared_ptr<ui::Label> makeTitleView(std::string text);
// The red "提交" button of the forms' footers.
std::shared_ptr<ui::Button> makeSubmitButton(ui::Rect frame, double cornerRadius);
// The pages draw their own navigator where the platform bar would be: a hidden bar stays
// hidden, or it would take the navigator's taps.
void keepNavigationBarHidden(ui::ViewController& page);
// A row of the pages' table, dequeued or made, emptied of what it showed, not selectable.
std::shared_ptr<ui::TableCell> emptyCell(ui::TableView& table, std::string const& identifier);

} // namespace smsform

// The get-code button's countdown. start() shows "60s" at once and counts down one step per
// second on a repeating timer; 60 s after the start the button reads "获取验证码" and is
// tappable again. While it counts, isCounting() is true and the form sends no other request.
//
// The countdown remembers when it started, so a page that stops the timer when it goes away
// (pause) picks the count up where the clock says it is when it comes back (resume), or ends it
// when the 60 s are over: the button can't stay untappable. Main thread only.
class QNSmsCodeCountdown : public base::Object {
    BASE_CLASS(QNSmsCodeCountdown)
public:
    static constexpr int seconds = 60;

    // `ready` runs when the countdown ends or is reset (after the button is tappable again),
    // for a form that gives the button another look while waiting.
    static std::shared_ptr<QNSmsCodeCountdown> create(std::function<void()> ready = {});
    ~QNSmsCodeCountdown() override;

    void setButton(std::shared_ptr<ui::Button> button) { m_button = std::move(button); }
    std::shared_ptr<ui::Button> const& button() const { return m_button; }

    // Seconds left as the form counts them: 60 when no countdown runs.
    int countdown() const { return m_countdown; }
    bool isCounting() const { return m_countdown != seconds; }
    bool isTimerRunning() const;

    void start();
    // One step: "%ds" and one second less, or the end of the countdown when none is left.
    void refreshCountdown();
    // Ends any countdown at once: "获取验证码", tappable, 60, then the ready hook.
    void reset();
    // Ends any countdown as reset() does but leaves the button's look alone (no ready hook): a
    // countdown started next keeps the look the button has.
    void stop();
    // Stops the timer and keeps the count and the start.
    void pause();
    // Carries on from the start after a pause: ends the countdown when its time is over.
    void resume();

private:
    void scheduleTimer();
    void showTitle(std::string const& title);

    std::function<void()> m_ready;
    std::shared_ptr<ui::Button> m_button;
    std::shared_ptr<base::Timer> m_timer;
    int m_countdown = seconds;
    double m_startedAt = 0;
};

} // namespace app
