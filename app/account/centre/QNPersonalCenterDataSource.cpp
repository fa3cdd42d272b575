/*
 * Creates the personal centre's sectioned source and picks the cell class for each of its objects.
 */
#include "app/account/centre/QNPersonalCenterDataSource.h"

#include "app/account/centre/QNPersonalCenterCell.h"
#include "app/account/centre/QNPersonalCenterItem.h"
#include "framework/KDUI/KDCellClass.h"
#include "platform/base/Value.h"

namespace app {

std::shared_ptr<QNPersonalCenterDataSource> QNPersonalCenterDataSource::create(base::Array items,
    std::vector<std::string> sections)
{
    auto source = std::make_shared<QNPersonalCenterDataSource>();
    source->initWithItems(std::move(items), std::move(sections));
    return source;
}

kd::KDCellClass const& QNPersonalCenterDataSource::tableViewCellClassForObject(ui::TableView& table, base::Value const& object)
{
    // Only QNPersonalCenterItem objects get the personal-centre cell. Any other object falls back
    // to the sectioned source's own choice.
    if (object.objectAs<QNPersonalCenterItem>())
        return kd::cellClass<QNPersonalCenterCell>();
    return KDSectionedDataSource::tableViewCellClassForObject(table, object);
}

} // namespace app
