/*
 * Builds the receiver-error row. initView makes one button that targets the cell's own
 * buttonAction. layoutSubviews stretches the button over the row inside the card insets. A tap is
 * handed to the delegate the table set, but only if that object still exists and implements the
 * error-cell delegate.
 */
#include "app/orders/order/VelmoPaymentCreateOrderReceiverErrorCell.h"

#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace app {

void VelmoPaymentCreateOrderReceiverErrorCell::initView()
{
    VelmoPaymentCreateOrderBaseCell::initView();
    contentView()->setBackgroundColor(kd::colorWithHex(groundHex));
    setCardEdges(LeftEdge | RightEdge | TopEdge);
    auto button = ui::Button::create(ui::ButtonType::Custom, { cardInset, 0, 300, rowHeight });
    button->setTitle(buttonTitle, ui::ControlState::Normal);
    button->setTitleColor(kd::colorWithHex(textHex), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    // Targeting the cell itself through shared_from_this means the cell must already be owned by a
    // shared_ptr when initView runs.
    button->addTarget(std::static_pointer_cast<VelmoPaymentCreateOrderReceiverErrorCell>(shared_from_this()),
        &VelmoPaymentCreateOrderReceiverErrorCell::buttonAction, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(button);
    m_button = button;
}

void VelmoPaymentCreateOrderReceiverErrorCell::layoutSubviews()
{
    VelmoPaymentCreateOrderBaseCell::layoutSubviews();
    auto const size = bounds().size;
    // On a 375-wide row the button spans from cardInset to 375 − cardInset, at the full row
    // height.
    button()->setFrame({ cardInset, 0, size.width - 2 * cardInset, size.height });
}

void VelmoPaymentCreateOrderReceiverErrorCell::buttonAction()
{
    // Keeps the cell alive for the whole call, even if the delegate's handling lets the table
    // release it.
    auto protector = shared_from_this();
    if (auto delegate = std::dynamic_pointer_cast<VelmoPaymentCreateOrderReceiverErrorCellDelegate>(m_delegate.lock()))
        delegate->gotoAdressFromError(*this);
}

} // namespace app
