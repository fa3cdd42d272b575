/*
 * Helpers shared by the SMS-code account forms, plus the get-code button's countdown. The checks
 * read fields through entered(), and checkPasswordForm stops at the first failing check.
 * canAskForCode gates a get-code tap, styleSending and styleWaitForSend switch the button's look
 * around the request, and showCodeSent and refusalOf read its outcome. QNSmsCodeCountdown sets the
 * button's title and tappability from a repeating one-second timer. start() must run before
 * pause() and resume() have anything to keep or carry on, and stop() or reset() bring the count
 * back to 60.
 */
#include "app/account/pages/QNSmsCodeForm.h"

#include "app/navigation/QNTableVCL.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Clock.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/base/Timer.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

#include <cmath>

namespace app {

namespace smsform {

std::string entered(ui::TextField const& field)
{
    return kd::trim(field.text());
}

std::string enteredPassword(ui::TextField const& field)
{
    // A field of only blanks gives "" so it fails the password length check (length 0). Otherwise
    // the raw text is kept, so " abc12 " counts as 7 characters.
    return entered(field).empty() ? std::string() : field.text();
}

std::optional<std::string> checkPhone(std::string const& phone)
{
    // The length is counted in UTF-16 units and the characters are not checked, so eleven letters
    // also pass.
    if (base::utf16Length(phone) != 11)
        return std::string(phoneLengthText);
    return std::nullopt;
}

std::optional<std::string> checkCode(std::string const& code)
{
    if (code.empty())
        return std::string(codeMissingText);
    return std::nullopt;
}

std::optional<std::string> checkPassword(std::string const& password)
{
    auto const length = base::utf16Length(password);
    // Bounds are inclusive: 5 fails, 6 and 24 pass, 25 fails.
    if (length < 6 || length > 24)
        return std::string(passwordLengthText);
    return std::nullopt;
}

std::optional<std::string> checkRepeat(std::string const& password, std::string const& repeat)
{
    // A repeat of 5 or fewer characters fails even when it matches. Through checkPasswordForm the
    // password check has already rejected such lengths, so this matters only when called alone.
    if (base::utf16Length(repeat) <= 5 || repeat != password)
        return std::string(passwordMismatchText);
    return std::nullopt;
}

std::shared_ptr<ui::TextField> makeField(ui::Rect frame, int tag, std::string placeholder, ui::KeyboardType keyboard,
    bool secure, std::weak_ptr<ui::TextFieldDelegate> delegate, std::shared_ptr<ui::View> toolbar)
{
    auto field = ui::TextField::create(frame);
    field->setTag(tag);
    field->setFont(ui::Font::systemFont(12));
    field->setTextColor(kd::colorWithHex(0x333333));
    field->setBorderStyle(ui::TextBorderStyle::None);
    field->setPlaceholder(std::move(placeholder));
    field->setKeyboardType(keyboard);
    field->setSecureTextEntry(secure);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setEnablesReturnKeyAutomatically(true);
    field->setInputAccessoryView(std::move(toolbar));
    field->setDelegate(std::move(delegate));
    return field;
}

std::shared_ptr<ui::View> makeToolbar(std::function<void()> hide)
{
    auto bar = ui::Toolbar::create({ 0, 0, 320, 44 });
    bar->setBarStyle(ui::BarStyle::Black);
    bar->setTranslucent(true);
    auto item = ui::BarItem::create("隐藏键盘", ui::BarItemStyle::Done);
    // The hook is moved into the action. A null hook makes the item a no-op rather than a crash.
    item->actions().add(nullptr, [hide = std::move(hide)](ui::BarItem&) {
        if (hide)
            hide();
    });
    bar->setItems({ ui::BarItem::create(ui::SystemBarItem::FlexibleSpace), item });
    return bar;
}

int statusOf(base::Value const& reply)
{
    return static_cast<int>(reply["status"].toInt());
}

std::string messageOfBody(std::string const& body)
{
    auto parsed = base::parseJson(body);
    // A body that is not JSON gives "", the same as a body without a text "message".
    if (!parsed)
        return {};
    auto const& message = (*parsed)["message"];
    return message.isText() ? message.text() : std::string();
}

std::optional<std::string> checkPasswordForm(std::string const& phone, std::string const& code, std::string const& password,
    std::string const& repeat)
{
    // Each later check runs only while no error is held. For example, a 10-digit phone with an
    // empty code reports only the phone error.
    std::optional<std::string> error = checkPhone(phone);
    if (!error)
        error = checkCode(code);
    if (!error)
        error = checkPassword(password);
    if (!error)
        error = checkRepeat(password, repeat);
    return error;
}

bool canAskForCode(ui::ViewController& page, std::string const& phone, QNSmsCodeCountdown const& countdown)
{
    // A bad phone shows its tip and refuses. A running countdown refuses silently, since the
    // button already shows the seconds left.
    if (auto error = checkPhone(phone)) {
        kd::showErrorTip(page, *error);
        return false;
    }
    return !countdown.isCounting();
}

void styleSending(ui::Button& button)
{
    // Clears the yellow image that styleWaitForSend sets, or it would cover the grey colour.
    // styleWaitForSend clears the colour in turn.
    button.setBackgroundImage(nullptr, ui::ControlState::Normal);
    button.setBackgroundColor(kd::colorWithHex(0x444444).withAlpha(0.6));
    button.setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    button.titleLabel()->setFont(ui::Font::systemFont(14));
    button.setTitle(sendingTitle, ui::ControlState::Normal);
    button.setEnabled(false);
}

void styleWaitForSend(ui::Button& button)
{
    button.setBackgroundImage(ui::Image::withColor(kd::colorWithHex(0xfeda59)), ui::ControlState::Normal);
    button.setBackgroundColor(ui::Color::clear());
    button.setTitleColor(kd::colorWithHex(0x444444), ui::ControlState::Normal);
    button.titleLabel()->setFont(ui::Font::boldSystemFont(12));
    button.setTitle(getCodeTitle, ui::ControlState::Normal);
    button.setEnabled(true);
}

void showCodeSent(ui::ViewController& page, base::Dictionary const& reply)
{
    // Only 201 counts as sent. Any other status, 200 included, shows the failure text instead of
    // the reply's message.
    if (statusOf(base::Value(reply)) == 201)
        kd::showSuccessTip(page, reply.get("message").toText());
    else
        kd::showFailTip(page, codeFailedText);
}

Refusal refusalOf(base::Dictionary const& userInfo)
{
    // A missing "request", or one of another type, gives a Refusal of zeros and empty text.
    auto request = userInfo.get("request").objectAs<kd::KDASIFormDataRequest>();
    if (!request)
        return {};
    return { request->serviceMethodFlag(), request->statusCode(), messageOfBody(request->responseText()),
        request->url() ? request->url()->path() : std::string() };
}

std::shared_ptr<ui::TableView> installTable(QNTableVCL& page)
{
    auto table = ui::TableView::create(page.view()->bounds(), page.tableViewStyle());
    table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    page.view()->addSubview(table);
    page.setTableView(table);
    // The page itself is both data source and delegate, cast from one shared owner.
    auto self = base::sharedFrom(&page);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    return table;
}

void fitBelowNavigator(QNTableVCL& page, ui::TableView& table)
{
    auto const barBottom = page.kdNavigatorView()->frame().maxY();
    // For example, a navigator ending at 64 on a 568-high view gives a table at y 64 that is 504
    // high.
    table.setFrame({ 0, barBottom, page.view()->frame().width(), page.view()->frame().height() - barBottom });
}

std::shared_ptr<ui::Label> makeTitleView(std::string text)
{
    auto label = ui::Label::create({ 0, 0, 200, 44 });
    label->setText(std::move(text));
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::boldSystemFont(16));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

std::shared_ptr<ui::Button> makeSubmitButton(ui::Rect frame, double cornerRadius)
{
    auto submit = ui::Button::create(ui::ButtonType::Custom, frame);
    submit->setTitle("提交", ui::ControlState::Normal);
    submit->setBackgroundColor(kd::colorWithHex(0xF9464A));
    submit->layer()->setCornerRadius(cornerRadius);
    return submit;
}

void keepNavigationBarHidden(ui::ViewController& page)
{
    if (auto navigation = page.navigationController(); navigation && navigation->isNavigationBarHidden())
        navigation->navigationBar()->setHidden(true);
}

std::shared_ptr<ui::TableCell> emptyCell(ui::TableView& table, std::string const& identifier)
{
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = ui::TableCell::create(ui::TableCellStyle::Default, identifier);
    // The subview list is copied first because each removal changes the content view's own list.
    auto const shown = cell->contentView()->subviews();
    for (auto const& subview : shown)
        subview->removeFromSuperview();
    cell->setSelectionStyle(ui::TableCellSelectionStyle::None);
    return cell;
}

} // namespace smsform

std::shared_ptr<QNSmsCodeCountdown> QNSmsCodeCountdown::create(std::function<void()> ready)
{
    auto countdown = std::make_shared<QNSmsCodeCountdown>();
    // The hook is set after construction, so it is never called during create.
    countdown->m_ready = std::move(ready);
    return countdown;
}

QNSmsCodeCountdown::~QNSmsCodeCountdown()
{
    // Invalidating here stops the repeating timer from ticking after the countdown is gone.
    if (m_timer)
        m_timer->invalidate();
}

bool QNSmsCodeCountdown::isTimerRunning() const
{
    return m_timer && m_timer->isValid();
}

void QNSmsCodeCountdown::scheduleTimer()
{
    // The old timer is invalidated before it is replaced, so only one timer ever steps the count.
    if (m_timer)
        m_timer->invalidate();
    m_timer = base::Timer::scheduled(1.0, base::Timer::Repeat::Repeating,
        base::bindWeak(this, [](auto const& self, base::Timer&) {
            self->refreshCountdown();
        }));
    // Firing at once shows "60s" immediately instead of after the first second.
    m_timer->fire();
}

void QNSmsCodeCountdown::start()
{
    // Trace: the first tick shows "60s" and leaves 59. The tick at 59 s shows "1s" and leaves 0,
    // and the tick at 60 s finds 0 and resets.
    m_countdown = seconds;
    // The start time lets resume() work out the count from the clock after a pause.
    m_startedAt = base::Clock::nowSeconds();
    if (m_button)
        m_button->setEnabled(false);
    scheduleTimer();
}

void QNSmsCodeCountdown::showTitle(std::string const& title)
{
    if (m_button)
        m_button->setTitle(title, ui::ControlState::Normal);
}

void QNSmsCodeCountdown::refreshCountdown()
{
    // The title is shown before the decrement, so the button reads the seconds that were left at
    // this tick.
    if (m_countdown < 1)
        return reset();
    showTitle(base::format("%ds", m_countdown));
    --m_countdown;
}

void QNSmsCodeCountdown::reset()
{
    // The button is tappable again before the ready hook runs, so the hook can restyle it.
    stop();
    if (m_ready)
        m_ready();
}

void QNSmsCodeCountdown::stop()
{
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
    // Setting 60 makes isCounting() false, which lets canAskForCode pass again.
    m_countdown = seconds;
    showTitle(smsform::getCodeTitle);
    if (m_button)
        m_button->setEnabled(true);
}

void QNSmsCodeCountdown::pause()
{
    // The count and start time are left as they are, so isCounting() stays true while paused and
    // no new code can be asked for.
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
}

void QNSmsCodeCountdown::resume()
{
    // There is nothing to do when idle, or when the timer still ticks (a repeated resume).
    if (!isCounting() || isTimerRunning())
        return;
    // Example: back 12.7 s after start, elapsed is 12, the count becomes 48 and the immediate fire
    // shows "48s". Back after 75 s, the countdown resets instead.
    auto const elapsed = std::floor(base::Clock::nowSeconds() - m_startedAt);
    if (elapsed >= seconds)
        return reset();
    m_countdown = seconds - static_cast<int>(std::max(0.0, elapsed));
    scheduleTimer();
}

} // namespace app
