/*
 * Builds the SMS code popup and runs its controls. registerNib lays out a white, 280-wide card
 * centred in the popup, with a title, close button, phone label, code field, ask button with its
 * own label and check button, and wires the buttons to the popup. initWithFrame loads it, sets up
 * the number-pad field with a hide-keyboard toolbar, and makes the popup the field's delegate. The
 * ask button starts a one-second countdown that keeps it disabled until the countdown ends, then
 * calls the request callback. Check turns the check button busy and calls the check callback.
 * Close stops the countdown, dismisses the popup and calls the close callback.
 */
#include "app/envelopes/shake/QNVerifyCodeView.h"

#include "app/views/Picture.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/Format.h"
#include "platform/base/Timer.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Toolbar.h"

namespace app {

void QNVerifyCodeView::registerNib()
{
    ui::NibRegistry::shared().registerNib(nibName, [](std::shared_ptr<base::Object> const& owner) {
        auto popup = std::dynamic_pointer_cast<QNVerifyCodeView>(owner);
        // With no popup owner the content is a 320×480 stand-alone area.
        auto content = ui::View::create(popup ? popup->bounds() : ui::Rect { 0, 0, 320, 480 });
        content->setBackgroundColor(ui::Color::clear());
        double const cardWidth = 280;
        // The card is centred: bounds 375 wide put it at x 47.5, and the flexible margins keep it
        // centred when the bounds change.
        auto card = ui::View::create({ (content->bounds().width() - cardWidth) / 2, 0, cardWidth, 240 });
        card->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
        card->setBackgroundColor(ui::Color::whiteColor());
        content->addSubview(card);
        auto title = ui::Label::create({ 0, 16, cardWidth, 24 });
        title->setText("短信验证");
        title->setTextAlignment(ui::TextAlignment::Center);
        card->addSubview(title);
        auto close = ui::Button::create(ui::ButtonType::Custom, { cardWidth - 36, 6, 30, 30 });
        close->setImage(picture("bundle://home_verify_close@2x.png"), ui::ControlState::Normal);
        card->addSubview(close);
        auto phone = ui::Label::create({ 20, 56, cardWidth - 40, 20 });
        phone->setFont(ui::Font::systemFont(14));
        card->addSubview(phone);
        auto field = ui::TextField::create({ 20, 90, 140, 40 });
        field->setPlaceholder("请输入验证码");
        card->addSubview(field);
        auto ask = ui::Button::create(ui::ButtonType::Custom, { 170, 90, 90, 40 });
        card->addSubview(ask);
        auto askLabel = ui::Label::create({ 0, 0, 90, 40 });
        askLabel->setText(askTitle);
        askLabel->setFont(ui::Font::systemFont(14));
        askLabel->setTextAlignment(ui::TextAlignment::Center);
        askLabel->setTextColor(kd::colorWithHex(askTitleHex));
        askLabel->setBackgroundColor(ui::Color::clear());
        // The countdown writes to this label inside the ask button, so it changes the label's text
        // and colour, not the button's title.
        ask->addSubview(askLabel);
        auto check = ui::Button::create(ui::ButtonType::Custom, { 20, 160, cardWidth - 40, 44 });
        check->setTitle("确认领取", ui::ControlState::Normal);
        card->addSubview(check);
        if (popup) {
            popup->m_customView = content;
            popup->setRealView(card);
            popup->setCloseBtn(close);
            popup->m_bindPhoneLabel = phone;
            popup->m_verifyCodeTextField = field;
            popup->m_getVerifyBtn = ask;
            popup->m_verifyBtnLabel = askLabel;
            popup->m_checkBtn = check;
            // Only a QNVerifyCodeView owner gets the references and button targets.
            close->addTarget(popup, &QNVerifyCodeView::closeFendraSuccessView, ui::ControlEvent::TouchUpInside);
            ask->addTarget(popup, &QNVerifyCodeView::requestVerifyCode, ui::ControlEvent::TouchUpInside);
            check->addTarget(popup, &QNVerifyCodeView::exchangeFendra, ui::ControlEvent::TouchUpInside);
        }
        return ui::NibRegistry::Objects { content };
    });
}

QNVerifyCodeView::~QNVerifyCodeView()
{
    // The timer holds the popup only weakly, so destruction just has to invalidate it.
    stopCountdown();
}

void QNVerifyCodeView::initWithFrame(ui::Rect frame)
{
    QNResultView::initWithFrame(frame);
    ui::NibRegistry::shared().load(nibName, base::sharedFrom(this));
    if (auto field = verifyCodeTextField()) {
        field->setKeyboardType(ui::KeyboardType::NumberPad);
        field->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
        field->setFont(ui::Font::systemFont(14));
        field->setBorderStyle(ui::TextBorderStyle::None);
        field->setReturnKeyType(ui::ReturnKeyType::Done);
        field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
        // The toolbar's hide button is the only way to put the number pad away, since that
        // keyboard shows no return key.
        field->setInputAccessoryView(toolbar());
        field->setEnablesReturnKeyAutomatically(true);
        // Being the delegate routes begin-editing and return to this popup, which raises and
        // lowers the card.
        field->setDelegate(std::static_pointer_cast<QNVerifyCodeView>(base::sharedFrom(this)));
    }
    setOriginY(-40);
    if (m_customView)
        addSubview(m_customView);
}

std::shared_ptr<ui::View> QNVerifyCodeView::toolbar()
{
    auto bar = ui::Toolbar::create({ 0, 0, 320, 44 });
    bar->setBarStyle(ui::BarStyle::Black);
    bar->setTranslucent(true);
    auto hide = ui::BarItem::create("隐藏键盘", ui::BarItemStyle::Done);
    hide->addTarget(std::static_pointer_cast<QNVerifyCodeView>(base::sharedFrom(this)), &QNVerifyCodeView::hideKeyboard);
    bar->setItems({ ui::BarItem::create(ui::SystemBarItem::FlexibleSpace), hide });
    return bar;
}

void QNVerifyCodeView::resetRealView(bool raised)
{
    auto card = realView();
    if (!card)
        return;
    auto frame = card->frame();
    // Raised, the card sits keyboardRaise points above realViewOriginY(); lowered, it goes back to
    // realViewOriginY(). Its x, width and height are kept.
    card->setFrame({ frame.x(), realViewOriginY() - keyboardRaise * (raised ? 1 : 0), frame.width(), frame.height() });
}

bool QNVerifyCodeView::textFieldShouldBeginEditing(ui::TextField&)
{
    resetRealView(true);
    return true;
}

bool QNVerifyCodeView::textFieldShouldReturn(ui::TextField&)
{
    resetRealView(false);
    return true;
}

void QNVerifyCodeView::hideKeyboard()
{
    resetRealView(false);
    // The card is lowered before the keyboard goes away, so the two move back together.
    if (auto field = verifyCodeTextField())
        field->endEditing(true);
}

void QNVerifyCodeView::freshCheckButtonStatus()
{
    auto check = checkBtn();
    if (!check)
        return;
    // While busy, the button shows the disabled picture and ignores touches.
    check->setImage(picture(m_checkingStatus ? checkDisabledPicture : checkPicture), ui::ControlState::Normal);
    check->setUserInteractionEnabled(!m_checkingStatus);
}

void QNVerifyCodeView::requestVerifyCode(ui::Control&)
{
    // Taps during a countdown do nothing, so no second code is requested until it ends.
    if (m_countdown > 0)
        return;
    m_countdown = countdownSeconds;
    // Any earlier timer is stopped before the new one replaces it, so only one timer ticks.
    stopCountdown();
    std::weak_ptr<QNVerifyCodeView> weak = std::static_pointer_cast<QNVerifyCodeView>(base::sharedFrom(this));
    m_countdownTimer = base::Timer::scheduled(1.0, base::Timer::Repeat::Repeating, [weak](base::Timer& timer) {
        auto self = weak.lock();
        if (!self) {
            timer.invalidate();
            return;
        }
        self->refreshCountdownCode();
    });
    // Firing at once shows the first count without waiting. If countdownSeconds were 3: "3 s" at
    // the tap, "2 s" after 1 second, "1 s" after 2 seconds, and the button is ready again after 3
    // seconds.
    m_countdownTimer->fire();
    if (auto ask = getVerifyBtn()) {
        ask->setBackgroundImage(picture(askDisabledPicture), ui::ControlState::Normal);
        ask->setUserInteractionEnabled(false);
    }
    if (auto label = verifyBtnLabel())
        label->setTextColor(ui::Color::whiteColor());
    // The request goes out after the button is disabled, so the countdown runs whether the request
    // succeeds or fails.
    run(m_requestCallBack);
}

void QNVerifyCodeView::refreshCountdownCode()
{
    auto label = verifyBtnLabel();
    // When the count reaches zero, the ask button, its title and its colour are restored and the
    // timer is stopped.
    if (m_countdown < 1) {
        if (auto ask = getVerifyBtn()) {
            ask->setBackgroundImage(picture(askPicture), ui::ControlState::Normal);
            ask->setUserInteractionEnabled(true);
        }
        if (label) {
            label->setText(askTitle);
            label->setTextColor(kd::colorWithHex(askTitleHex));
        }
        stopCountdown();
        return;
    }
    if (label)
        label->setText(base::format("%d s", m_countdown));
    --m_countdown;
}

void QNVerifyCodeView::exchangeFendra(ui::Control&)
{
    m_checkingStatus = true;
    freshCheckButtonStatus();
    setDismissStyle(false);
    // The button stays busy until the owner sets the checking status back and calls
    // freshCheckButtonStatus.
    run(m_checkCallBack);
}

void QNVerifyCodeView::closeFendraSuccessView(ui::Control&)
{
    setDismissStyle(false);
    stopCountdown();
    dismissViewWithAnimation();
    run(m_closeCallBack);
}

void QNVerifyCodeView::didMoveToSuperview()
{
    // A popup taken out of its superview, as closeVerifyCodeView does, stops counting so a
    // detached popup does not keep ticking.
    if (!superview())
        stopCountdown();
}

void QNVerifyCodeView::stopCountdown()
{
    // Invalidated only: this may run inside the timer's own callback.
    if (m_countdownTimer)
        m_countdownTimer->invalidate();
}

} // namespace app
