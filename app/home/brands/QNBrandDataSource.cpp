/*
 * Picks the cell class for each row of the brand pages by the row object's type. Brand, load-more
 * row and deal pair are checked in that order; non-objects and any other type go to the base data
 * source.
 */
#include "app/home/brands/QNBrandDataSource.h"

#include "app/home/areas/QNBrandItem.h"
#include "app/home/areas/QNBrandListCell.h"
#include "app/home/brands/QNBrandCell.h"
#include "app/views/list/VelmoLoadMoreCell.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/KDUI/KDCellClass.h"
#include "platform/base/Value.h"

namespace app {

kd::KDCellClass const& QNBrandDataSource::tableViewCellClassForObject(ui::TableView& table, base::Value const& object)
{
    if (object.isObject()) {
        if (object.objectAs<QNBrandItem>())
            return kd::cellClass<QNBrandCell>();
        if (object.objectAs<VelmoLoadMoreItem>())
            return kd::cellClass<VelmoLoadMoreCell>();
        if (object.objectAs<QNBrandDealListItem>())
            return kd::cellClass<QNBrandListCell>();
    }
    return VelmoDealListDataSource::tableViewCellClassForObject(table, object);
}

} // namespace app
