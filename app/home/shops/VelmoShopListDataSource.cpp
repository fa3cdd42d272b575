/*
 * Picks the cell class for each shop-list row: a shop item gets a shop-list cell, a load-more item
 * gets a load-more cell, and every other value goes to the deal-list rules.
 */
#include "app/home/shops/VelmoShopListDataSource.h"

#include "app/home/shops/VelmoShopListCell.h"
#include "app/home/shops/VelmoShopListItem.h"
#include "app/views/list/VelmoLoadMoreCell.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/KDUI/KDCellClass.h"

namespace app {

kd::KDCellClass const& VelmoShopListDataSource::tableViewCellClassForObject(ui::TableView& table, base::Value const& object)
{
    // Only object values can carry either item. Any other value, or an object of another kind,
    // falls through to the base class.
    if (object.isObject()) {
        if (object.objectAs<VelmoShopListItem>())
            return kd::cellClass<VelmoShopListCell>();
        if (object.objectAs<VelmoLoadMoreItem>())
            return kd::cellClass<VelmoLoadMoreCell>();
    }
    return VelmoDealListDataSource::tableViewCellClassForObject(table, object);
}

} // namespace app
