/*
 * Picks the cell class for each row of the my-coupons table by the type of the row's object:
 * coupon items get a QNMyCouponCell, load-more items get a VelmoLoadMoreCell, and any other object
 * falls back to the base data source's choice.
 */
#include "app/envelopes/mine/QNMyCouponDataSource.h"

#include "app/envelopes/mine/QNMyCouponCell.h"
#include "app/envelopes/mine/QNMyCouponItem.h"
#include "app/views/list/VelmoLoadMoreCell.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/KDUI/KDCellClass.h"
#include "platform/base/Value.h"

namespace app {

kd::KDCellClass const& QNMyCouponDataSource::tableViewCellClassForObject(ui::TableView& table, base::Value const& object)
{
    if (object.objectAs<QNMyCouponItem>())
        return kd::cellClass<QNMyCouponCell>();
    if (object.objectAs<VelmoLoadMoreItem>())
        return kd::cellClass<VelmoLoadMoreCell>();
    return KDTableViewDataSource::tableViewCellClassForObject(table, object);
}

} // namespace app
