/*
 * Sets up the receiver card's foot row once: the ground colour, no bottom hairline, and card edges
 * on three sides.
 */
#include "app/orders/order/VelmoPaymentCreateOrderReceiverBottomCell.h"

#include "framework/KDUI/UIColorHex.h"

namespace app {

void VelmoPaymentCreateOrderReceiverBottomCell::initView()
{
    VelmoPaymentCreateOrderBaseCell::initView();
    contentView()->setBackgroundColor(kd::colorWithHex(groundHex));
    hideBottomLine();
    setCardEdges(LeftEdge | RightEdge | BottomEdge);
}

} // namespace app
