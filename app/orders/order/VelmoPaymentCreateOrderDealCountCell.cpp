/*
 * Builds the quantity row and passes stepper taps to its delegate. initView lays out the label,
 * the minus button, a count field and the plus button left to right from x 120. setObject shows
 * the item's count and enables each button from the item's count and limit. The button actions
 * only forward to the delegate: the cell never changes the count itself, and a new value shows
 * only when setObject runs with a new item.
 */
#include "app/orders/order/VelmoPaymentCreateOrderDealCountCell.h"

#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace app {

namespace {

constexpr double buttonSize = 30;
constexpr double fieldWidth = 50;
constexpr double stepperX = 120;

std::shared_ptr<ui::Button> addStepper(ui::View& parent, double x, char const* picture, char const* disabledPicture)
{
    // Each button is 30 points square and centred in the 54-point row: (54 − 30) / 2 = 12 from the
    // top.
    auto button = ui::Button::create(ui::ButtonType::Custom, { x, (VelmoPaymentCreateOrderDealCountCell::rowHeight - buttonSize) / 2, buttonSize, buttonSize });
    auto& cache = *kd::KDURLCache::sharedCache();
    button->setImage(cache.imageForURL(picture), ui::ControlState::Normal);
    button->setImage(cache.imageForURL(disabledPicture), ui::ControlState::Disabled);
    button->setBackgroundColor(ui::Color::clear());
    parent.addSubview(button);
    return button;
}

} // namespace

void VelmoPaymentCreateOrderDealCountCell::initView()
{
    VelmoPaymentCreateOrderBaseCell::initView();
    contentView()->setBackgroundColor(kd::colorWithHex(groundHex));
    hideBottomLine();
    auto label = addLabel({ cardInset, 0, 100, rowHeight }, 14);
    label->setText(countTitle);
    m_countLabel = label;
    // The buttons target the cell through a shared pointer to it, so initView must run once the
    // cell is already owned by a shared_ptr.
    auto self = std::static_pointer_cast<VelmoPaymentCreateOrderDealCountCell>(shared_from_this());
    auto& content = *contentView();
    auto minus = addStepper(content, stepperX, minusPicture, minusDisabledPicture);
    minus->addTarget(self, &VelmoPaymentCreateOrderDealCountCell::minusAction, ui::ControlEvent::TouchUpInside);
    m_minusButton = minus;
    auto field = ui::TextField::create({ stepperX + buttonSize, (rowHeight - buttonSize) / 2, fieldWidth, buttonSize });
    field->setTextAlignment(ui::TextAlignment::Center);
    field->setTextColor(kd::colorWithHex(textHex));
    field->setBackgroundColor(ui::Color::whiteColor());
    field->setUserInteractionEnabled(false);
    content.addSubview(field);
    m_countField = field;
    auto plus = addStepper(content, stepperX + buttonSize + fieldWidth, plusPicture, plusDisabledPicture);
    plus->addTarget(self, &VelmoPaymentCreateOrderDealCountCell::plusAction, ui::ControlEvent::TouchUpInside);
    m_plusButton = plus;
}

void VelmoPaymentCreateOrderDealCountCell::setObject(base::Value const& object)
{
    VelmoPaymentCreateOrderBaseCell::setObject(object);
    auto item = object.objectAs<VelmoPaymentCreateOrderDealCountItem>();
    if (!item)
        return;
    countField()->setText(item->text);
    // With a count of 1 minus is off; with limit 5 plus turns off at 5; with limit 0 plus stays on
    // until the count reaches mostCount.
    minusButton()->setEnabled(item->productCount > 1);
    plusButton()->setEnabled(item->productCount < VelmoPaymentCreateOrderDealCountItem::highestCount(item->limitCount));
}

void VelmoPaymentCreateOrderDealCountCell::minusAction()
{
    // Holds a strong reference to the cell for the length of the delegate call, so the cell
    // outlives anything the delegate does to the table.
    auto protector = shared_from_this();
    if (auto delegate = std::dynamic_pointer_cast<VelmoPaymentCreateOrderDealCountCellDelegate>(m_delegate.lock()))
        delegate->handleMinusBtnAction();
}

void VelmoPaymentCreateOrderDealCountCell::plusAction()
{
    auto protector = shared_from_this();
    if (auto delegate = std::dynamic_pointer_cast<VelmoPaymentCreateOrderDealCountCellDelegate>(m_delegate.lock()))
        delegate->handlePlusBtnAction();
}

} // namespace app
