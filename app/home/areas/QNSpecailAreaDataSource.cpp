#include "app/home/areas/QNSpecailAreaDataSource.h"

#include "app/home/areas/QNSpecialAreaItem.h"
#include "app/home/areas/QNSpecialAreaListCell.h"
#include "framework/KDUI/KDCellClass.h"

namespace app {

// Two-deal rows take the area cell; any other row falls back to the deal list's cells.
kd::KDCellClass const& QNSpecailAreaDataSource::tableViewCellClassForObject(ui::TableView& table, base::Value const& object)
{
    if (object.isObject() && object.objectAs<QNSpecialAreaItem>())
        return kd::cellClass<QNSpecialAreaListCell>();
    return VelmoDealListDataSource::tableViewCellClassForObject(table, object);
}

} // namespace app
