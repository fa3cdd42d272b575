/*
 * Builds the heading row of the receiver card and switches it between two looks. initView makes
 * the heading label and an edit button that starts hidden. setObject shows the button, the card
 * edges and the card-coloured hairline only for a VelmoPaymentCreateOrderReceiverTitleItem with
 * editButtonEnabled. layoutSubviews then reads the button's hidden flag to place the heading. A
 * tap on the edit button goes through editAction to the delegate.
 */
#include "app/orders/order/VelmoPaymentCreateOrderReceiverTitleCell.h"

#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "app/views/buttons/VelmoRightArrowButton.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace app {

namespace {

constexpr double editWidth = 60;

} // namespace

void VelmoPaymentCreateOrderReceiverTitleCell::initView()
{
    VelmoPaymentCreateOrderBaseCell::initView();
    contentView()->setBackgroundColor(kd::colorWithHex(groundHex));
    auto title = addLabel({ cardInset, 0, 150, rowHeight }, 14);
    title->setText(titleText);
    m_titleLabel = title;
    auto edit = VelmoRightArrowButton::create({ 0, 0, editWidth, rowHeight });
    edit->setTitle(editTitle, ui::ControlState::Normal);
    edit->setTitleColor(kd::colorWithHex(editTitleHex), ui::ControlState::Normal);
    edit->setTitleColor(ui::Color::darkGray(), ui::ControlState::Highlighted);
    edit->titleLabel()->setFont(ui::Font::systemFont(13));
    edit->addTarget(std::static_pointer_cast<VelmoPaymentCreateOrderReceiverTitleCell>(shared_from_this()),
        &VelmoPaymentCreateOrderReceiverTitleCell::editAction, ui::ControlEvent::TouchUpInside);
    // Stays hidden until setObject decides, so a cell that never receives an item never shows it.
    edit->setHidden(true);
    contentView()->addSubview(edit);
    m_editButton = edit;
}

void VelmoPaymentCreateOrderReceiverTitleCell::setObject(base::Value const& object)
{
    VelmoPaymentCreateOrderBaseCell::setObject(object);
    auto item = object.objectAs<VelmoPaymentCreateOrderReceiverTitleItem>();
    // A missing or differently typed item counts as not editable.
    bool const editable = item && item->editButtonEnabled;
    editButton()->setHidden(!editable);
    // Passing 0 draws no card edges.
    setCardEdges(editable ? LeftEdge | RightEdge | TopEdge : 0);
    // The hairline colour is set on every call, because a reused cell can switch between the two
    // looks.
    if (auto line = lineLayer())
        line->setBackgroundColor(kd::colorWithHex(editable ? cardLineHex : bottomLineHex));
    setNeedsLayout();
}

void VelmoPaymentCreateOrderReceiverTitleCell::layoutSubviews()
{
    VelmoPaymentCreateOrderBaseCell::layoutSubviews();
    auto const size = bounds().size;
    // The button's hidden flag, set in setObject, is the only record of which look is in force.
    // setObject calls setNeedsLayout so that this layout pass follows it.
    bool const editable = !editButton()->isHidden();
    auto title = titleLabel();
    title->setFrame({ editable ? 17.0 : cardInset, 0, 150, size.height });
    // On a 375-wide row the button covers 375 − cardInset − 60 to 375 − cardInset, whether or not
    // it is shown.
    editButton()->setFrame({ size.width - cardInset - editWidth, 0, editWidth, size.height });
}

void VelmoPaymentCreateOrderReceiverTitleCell::editAction()
{
    // Keeps the cell alive for the whole call while the delegate opens the address screens.
    auto protector = shared_from_this();
    if (auto delegate = std::dynamic_pointer_cast<VelmoPaymentCreateOrderReceiverTitleCellDelegate>(m_delegate.lock()))
        delegate->gotoAdressFromTitle(*this);
}

} // namespace app
