/*
 * Chooses each row's cell class: address items get VelmoAddressListCell, load-more items get the
 * load-more cell, and any other object falls back to the base data source's choice.
 */
#include "app/orders/addresses/VelmoAddressListDataSource.h"

#include "app/orders/addresses/VelmoAddressListCell.h"
#include "app/orders/addresses/VelmoAddressListItems.h"
#include "app/views/list/VelmoLoadMoreCell.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/KDUI/KDCellClass.h"

namespace app {

kd::KDCellClass const& VelmoAddressListDataSource::tableViewCellClassForObject(ui::TableView& table, base::Value const& object)
{
    if (object.objectAs<VelmoAddressListItems>())
        return kd::cellClass<VelmoAddressListCell>();
    if (object.objectAs<VelmoLoadMoreItem>())
        return kd::cellClass<VelmoLoadMoreCell>();
    return KDTableViewDataSource::tableViewCellClassForObject(table, object);
}

} // namespace app
