/*
 * Picks the cell class for each row of the envelope area list: rows holding a QNSpecialAreaItem
 * get a QNSpecialAreaListCell, anything else gets the base deal list's choice.
 */
#include "app/home/areas/QNSpecailAreaDataSource.h"

#include "app/home/areas/QNSpecialAreaItem.h"
#include "app/home/areas/QNSpecialAreaListCell.h"
#include "framework/KDUI/KDCellClass.h"
#include "platform/base/Value.h"

namespace app {

kd::KDCellClass const& QNSpecailAreaDataSource::tableViewCellClassForObject(ui::TableView& table, base::Value const& object)
{
    if (object.isObject() && object.objectAs<QNSpecialAreaItem>())
        return kd::cellClass<QNSpecialAreaListCell>();
    return VelmoDealListDataSource::tableViewCellClassForObject(table, object);
}

} // namespace app
