/*
 * Builds the set-receiver prompt. initView makes a 160×36 button with a stretchable red picture
 * behind a white 15-point title. layoutSubviews centres the button in the row. A tap goes through
 * buttonAction to the delegate the table set, but only if that object still exists and implements
 * the set-cell delegate.
 */
#include "app/orders/order/VelmoPaymentCreateOrderReceiverSetCell.h"

#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace app {

namespace {

constexpr double setButtonWidth = 160;
constexpr double setButtonHeight = 36;
constexpr int capInset = 6;

} // namespace

void VelmoPaymentCreateOrderReceiverSetCell::initView()
{
    VelmoPaymentCreateOrderBaseCell::initView();
    contentView()->setBackgroundColor(kd::colorWithHex(groundHex));
    hideBottomLine();
    auto button = ui::Button::create(ui::ButtonType::Custom, { 0, 0, setButtonWidth, setButtonHeight });
    // If the bundled picture can't be found, the button gets no background image but still shows
    // its title.
    if (auto picture = kd::KDURLCache::sharedCache()->imageForURL("bundle://tip_red_bg_btn@2x.png"))
        button->setBackgroundImage(picture->resizable({ capInset, capInset, capInset, capInset }), ui::ControlState::Normal);
    button->setTitle(buttonTitle, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    button->addTarget(std::static_pointer_cast<VelmoPaymentCreateOrderReceiverSetCell>(shared_from_this()),
        &VelmoPaymentCreateOrderReceiverSetCell::buttonAction, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(button);
    m_button = button;
}

void VelmoPaymentCreateOrderReceiverSetCell::layoutSubviews()
{
    VelmoPaymentCreateOrderBaseCell::layoutSubviews();
    auto const size = bounds().size;
    // In a 375-wide, 74-high row the button sits at ((375 − 160) / 2, (74 − 36) / 2) = (107.5,
    // 19).
    button()->setFrame({ (size.width - setButtonWidth) / 2, (size.height - setButtonHeight) / 2, setButtonWidth, setButtonHeight });
}

void VelmoPaymentCreateOrderReceiverSetCell::buttonAction()
{
    // Keeps the cell alive for the whole call, even if the delegate pushes a screen and the table
    // lets the cell go.
    auto protector = shared_from_this();
    if (auto delegate = std::dynamic_pointer_cast<VelmoPaymentCreateOrderReceiverSetCellDelegate>(m_delegate.lock()))
        delegate->gotoAdressFromSetting(*this);
}

} // namespace app
