/*
 * Shows one postage row from a carriage item, filling both labels in setObject.
 */
#include "app/orders/order/VelmoPaymentCreateOrderCarriageCell.h"

#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Label.h"

namespace app {

void VelmoPaymentCreateOrderCarriageCell::initView()
{
    VelmoPaymentCreateOrderBaseCell::initView();
    contentView()->setBackgroundColor(kd::colorWithHex(groundHex));
    hideBottomLine();
    m_titleLabel = addLabel({ cardInset, 0, 45, rowHeight }, 14, textHex);
    m_contentLabel = addLabel({ cardInset + 45, 0, 200, rowHeight }, 14, textHex);
}

void VelmoPaymentCreateOrderCarriageCell::setObject(base::Value const& object)
{
    VelmoPaymentCreateOrderBaseCell::setObject(object);
    auto item = object.objectAs<VelmoPaymentCreateOrderCarriageItem>();
    // A non-item object leaves both labels as they were.
    if (!item)
        return;
    auto title = titleLabel();
    auto content = contentLabel();
    // Free postage puts the item's text in the title and hides and clears the amount. Otherwise
    // the title is the fixed postage label and the amount shows the text.
    title->setText(item->postFree ? item->text : postageTitle);
    content->setHidden(item->postFree);
    content->setText(item->postFree ? std::string {} : item->text);
}

} // namespace app
