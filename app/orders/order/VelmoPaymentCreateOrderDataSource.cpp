/*
 * Maps each row item of the order screen to the cell class that draws it; the items themselves
 * come from the order model's rebuilt row list. The checks run one after another and the first
 * item class that matches wins, so their order decides the cell. A value that matches none of them
 * is handed to the base data source's own mapping.
 */
#include "app/orders/order/VelmoPaymentCreateOrderDataSource.h"

#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderCarriageCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderCarriageDescriptionCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderDealCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderDealCountCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "app/orders/order/VelmoPaymentCreateOrderPayMethodCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverBottomCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverErrorCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverSetCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverTitleCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderTitleCell.h"
#include "framework/KDUI/KDCellClass.h"

namespace app {

kd::KDCellClass const& VelmoPaymentCreateOrderDataSource::tableViewCellClassForObject(ui::TableView& table, base::Value const& object)
{
    // The most derived item classes first: every item but the bottom one is a base item.
    if (object.objectAs<VelmoPaymentCreateOrderDealItem>())
        return kd::cellClass<VelmoPaymentCreateOrderDealCell>();
    if (object.objectAs<VelmoPaymentCreateOrderDealCountItem>())
        return kd::cellClass<VelmoPaymentCreateOrderDealCountCell>();
    if (object.objectAs<VelmoPaymentCreateOrderReceiverTitleItem>())
        return kd::cellClass<VelmoPaymentCreateOrderReceiverTitleCell>();
    if (object.objectAs<VelmoPaymentCreateOrderReceiverItem>())
        return kd::cellClass<VelmoPaymentCreateOrderReceiverCell>();
    // The bottom item derives straight from base::Object rather than the base item, so it needs
    // its own test and would never reach the base-item case below.
    if (object.objectAs<VelmoPaymentCreateOrderReceiverBottomItem>())
        return kd::cellClass<VelmoPaymentCreateOrderReceiverBottomCell>();
    if (object.objectAs<VelmoPaymentCreateOrderReceiverSetItem>())
        return kd::cellClass<VelmoPaymentCreateOrderReceiverSetCell>();
    if (object.objectAs<VelmoPaymentCreateOrderReceiverErrorItem>())
        return kd::cellClass<VelmoPaymentCreateOrderReceiverErrorCell>();
    if (object.objectAs<VelmoPaymentCreateOrderTitleItem>())
        return kd::cellClass<VelmoPaymentCreateOrderTitleCell>();
    if (object.objectAs<VelmoPaymentCreateOrderCarriageItem>())
        return kd::cellClass<VelmoPaymentCreateOrderCarriageCell>();
    if (object.objectAs<VelmoPaymentCreateOrderCarriageDescriptionItem>())
        return kd::cellClass<VelmoPaymentCreateOrderCarriageDescriptionCell>();
    if (object.objectAs<VelmoPaymentCreateOrderPayMethodItem>())
        return kd::cellClass<VelmoPaymentCreateOrderPayMethodCell>();
    // A base item of no class above, including a plain VelmoPaymentCreateOrderBaseItem, is drawn
    // by the plain base cell.
    if (object.objectAs<VelmoPaymentCreateOrderBaseItem>())
        return kd::cellClass<VelmoPaymentCreateOrderBaseCell>();
    // Values that are no order item at all get whatever cell the base data source picks for them.
    return KDTableViewDataSource::tableViewCellClassForObject(table, object);
}

} // namespace app
