/*
 * Builds a section heading row. initView places one 15-point label. setObject gives the label the
 * item's text and gives the content view the item's background colour, or none when there is no
 * item. layoutSubviews keeps the label 4 points above the bottom and moves the base cell's
 * hairline so it starts at the card inset.
 */
#include "app/orders/order/VelmoPaymentCreateOrderTitleCell.h"

#include "app/core/VelmoFunctions.h"
#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Transaction.h"

namespace app {

namespace {

constexpr double titleFontSize = 15;
constexpr double titleTextHeight = 18;
constexpr double bottomGap = 4;

} // namespace

void VelmoPaymentCreateOrderTitleCell::initView()
{
    VelmoPaymentCreateOrderBaseCell::initView();
    // In a 25-high row the label's top is 25 − 4 − 18 = 3.
    m_label = addLabel({ cardInset, rowHeight - bottomGap - titleTextHeight, 300, titleTextHeight }, titleFontSize);
}

void VelmoPaymentCreateOrderTitleCell::setObject(base::Value const& object)
{
    VelmoPaymentCreateOrderBaseCell::setObject(object);
    auto item = object.objectAs<VelmoPaymentCreateOrderTitleItem>();
    textLabelView()->setText(item ? item->text : std::string {});
    contentView()->setBackgroundColor(item ? item->bgColor : std::nullopt);
}

void VelmoPaymentCreateOrderTitleCell::layoutSubviews()
{
    VelmoPaymentCreateOrderBaseCell::layoutSubviews();
    auto const size = bounds().size;
    textLabelView()->setFrame({ cardInset, size.height - bottomGap - titleTextHeight, size.width - 2 * cardInset, titleTextHeight });
    if (auto line = lineLayer()) {
        double const h = hairlineWidth();
        // Actions are disabled inside the transaction, so the hairline jumps straight to its new
        // frame instead of animating there on each layout.
        ui::Transaction::begin();
        ui::Transaction::setDisableActions(true);
        line->setFrame({ cardInset, size.height - h, size.width - cardInset, h });
        ui::Transaction::commit();
    }
}

} // namespace app
