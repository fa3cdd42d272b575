/*
 * Maps the row objects of the my-envelopes table to cells: envelope items get a QNMyFendraCell,
 * and any other object falls back to the base data source's choice.
 */
#include "app/envelopes/mine/QNMyFendraDataSource.h"

#include "app/envelopes/mine/QNMyFendraCell.h"
#include "app/envelopes/mine/QNMyFendraItem.h"
#include "framework/KDUI/KDCellClass.h"
#include "platform/base/Value.h"

namespace app {

kd::KDCellClass const& QNMyFendraDataSource::tableViewCellClassForObject(ui::TableView& table, base::Value const& object)
{
    if (object.objectAs<QNMyFendraItem>())
        return kd::cellClass<QNMyFendraCell>();
    return KDTableViewDataSource::tableViewCellClassForObject(table, object);
}

} // namespace app
