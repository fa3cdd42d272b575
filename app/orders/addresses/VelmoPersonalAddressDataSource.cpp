/*
 * Sectioned data source for the address form: create fills it with the given row objects and
 * section titles.
 */
#include "app/orders/addresses/VelmoPersonalAddressDataSource.h"

#include "framework/KDUI/KDTableFlushViewCell.h"

namespace app {

std::shared_ptr<VelmoPersonalAddressDataSource> VelmoPersonalAddressDataSource::create(base::Array rows,
    std::vector<std::string> sections)
{
    auto source = std::make_shared<VelmoPersonalAddressDataSource>();
    source->initWithItems(std::move(rows), std::move(sections));
    return source;
}

std::shared_ptr<ui::TableCell> VelmoPersonalAddressDataSource::tableViewCellForRowAtIndexPath(ui::TableView& table,
    ui::IndexPath path)
{
    auto cell = ui::TableCell::make<kd::KDTableFlushViewCell>(ui::TableCellStyle::Default, std::string(reuseIdentifier));
    // The object comes from the base class's lookup by index path, so cells follow the arrays
    // given to create.
    cell->setObject(tableViewObjectForRowAtIndexPath(table, path));
    return cell;
}

} // namespace app
