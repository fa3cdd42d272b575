/*
 * Maps deal-list row objects to their cell classes for both the flat and the sectioned data
 * source, each of which falls back to its own base for any other row.
 */
#include "app/deallists/VelmoDealListDataSource.h"

#include "app/deallists/VelmoDealListCell.h"
#include "app/deallists/VelmoDealListGridCell.h"
#include "app/deallists/VelmoDealListItem.h"
#include "app/views/list/VelmoLoadMoreCell.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/KDUI/KDCellClass.h"

namespace app {

kd::KDCellClass const* dealListCellClass(base::Value const& object)
{
    // A non-object row is never a deal-list row; after that the kinds are tried in order and the
    // first match wins.
    if (!object.isObject())
        return nullptr;
    if (object.objectAs<VelmoDealListItem>())
        return &kd::cellClass<VelmoDealListCell>();
    if (object.objectAs<VelmoDealListGridItem>())
        return &kd::cellClass<VelmoDealListGridCell>();
    if (object.objectAs<VelmoLoadMoreItem>())
        return &kd::cellClass<VelmoLoadMoreCell>();
    return nullptr;
}

kd::KDCellClass const& VelmoDealListDataSource::tableViewCellClassForObject(ui::TableView& table, base::Value const& object)
{
    // A null result means the row is of no deal-list kind, so the base class picks the cell.
    if (auto const* cellClass = dealListCellClass(object))
        return *cellClass;
    return KDTableViewDataSource::tableViewCellClassForObject(table, object);
}

kd::KDCellClass const& VelmoDealSectionDataSource::tableViewCellClassForObject(ui::TableView& table, base::Value const& object)
{
    if (auto const* cellClass = dealListCellClass(object))
        return *cellClass;
    return KDSectionedDataSource::tableViewCellClassForObject(table, object);
}

} // namespace app
