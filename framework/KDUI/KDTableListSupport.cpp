/*
 * Holds the table work that the table list controllers share. scrollToFirstRow jumps to row 0, but
 * only when the table is not pulled below its top and a KDTableViewDataSource holds at least two
 * items. installDataSource keeps the controller's strong reference to the data source in step with
 * the table's own data source. rowHeight asks the row object's cell class for the height. Each
 * function takes a table and a data source and keeps no state of its own.
 */
#include "framework/KDUI/KDTableListSupport.h"

#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDTableViewDataSource.h"
#include "platform/base/Value.h"
#include "platform/ui/TableView.h"

namespace kd::tablelist {

void scrollToFirstRow(ui::TableView* table, std::shared_ptr<KDTableViewDataSourceInterface> const& current)
{
    // A negative y offset means the table is pulled down past its top, for example while the
    // refresh header shows, so no scroll happens then.
    if (!table || table->contentOffset().y < 0)
        return;
    // Only the flat data source is counted; any other interface implementation makes this function
    // return early.
    auto source = std::dynamic_pointer_cast<KDTableViewDataSource>(current);
    if (!source || source->items().size() < 2)
        return;
    table->scrollToRowAtIndexPath({ 0, 0 }, ui::TableScrollPosition::Top, /*animated=*/false);
}

void installDataSource(ui::TableView* table, std::shared_ptr<KDTableViewDataSourceInterface>& current,
    std::shared_ptr<KDTableViewDataSourceInterface> source)
{
    // With a different source, `current` takes ownership first and the table is cleared of its old
    // data source. With the same source, nothing is cleared: the table is just given `current`
    // again and reloaded.
    if (source != current) {
        current = std::move(source);
        if (table)
            table->setDataSource({});
    }
    // Without a table, a new source is still kept in `current`, ready for a later call.
    if (!table)
        return;
    table->setDataSource(current);
    table->reloadData();
}

std::optional<double> rowHeight(ui::TableView& table, ui::IndexPath path)
{
    // The data source the table itself holds is used, which can differ from the controller's
    // `current` if something else set it.
    auto source = std::dynamic_pointer_cast<KDTableViewDataSource>(table.dataSource());
    if (!source)
        return ui::TableView::defaultRowHeight;
    auto object = source->tableViewObjectForRowAtIndexPath(table, path);
    // The row object is looked up first (nil past the end of items), then passed to the height
    // function of the cell class chosen for that same object.
    return source->tableViewCellClassForObject(table, object).tableViewRowHeightForObject(table, object);
}

} // namespace kd::tablelist
