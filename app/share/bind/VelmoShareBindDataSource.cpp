/*
 * Chooses the cell class for each row of the binding page from the type of the row's item. Any
 * other object is left to the sectioned data source's default choice.
 */
#include "app/share/bind/VelmoShareBindDataSource.h"

#include "app/share/bind/VelmoShareBindCell.h"
#include "app/share/bind/VelmoShareBindItem.h"
#include "app/share/bind/VelmoShareBindQQCell.h"
#include "framework/KDUI/KDCellClass.h"

namespace app {

std::shared_ptr<VelmoShareBindDataSource> VelmoShareBindDataSource::create(base::Array items, std::vector<std::string> sections)
{
    auto source = std::make_shared<VelmoShareBindDataSource>();
    source->initWithItems(std::move(items), std::move(sections));
    return source;
}

kd::KDCellClass const& VelmoShareBindDataSource::tableViewCellClassForObject(ui::TableView& table, base::Value const& object)
{
    // The one-network item and the QQ item are sibling classes, so at most one of these checks
    // matches.
    if (object.objectAs<VelmoShareBindItem>())
        return kd::cellClass<VelmoShareBindCell>();
    if (object.objectAs<VelmoShareBindQQItem>())
        return kd::cellClass<VelmoShareBindQQCell>();
    return KDSectionedDataSource::tableViewCellClassForObject(table, object);
}

} // namespace app
