#pragma once

#include "platform/ui/IndexPath.h"

#include <memory>
#include <optional>

namespace ui {
class TableView;
}

namespace kd {

class KDTableViewDataSourceInterface;

// What the table list controllers (built in code or from a storyboard) do alike with their table
// and data source. Main thread only.
namespace tablelist {

// Scrolls to the first row, unless the table is pulled down or the source holds fewer than two
// items.
void scrollToFirstRow(ui::TableView* table, std::shared_ptr<KDTableViewDataSourceInterface> const& source);
// Makes `source` the controller's data source (`current`) and the table's, then reloads the table.
void installDataSource(ui::TableView* table, std::shared_ptr<KDTableViewDataSourceInterface>& current,
    std::shared_ptr<KDTableViewDataSourceInterface> source);
// The row's height as its cell class gives it, or the table's default without a KD data source.
std::optional<double> rowHeight(ui::TableView& table, ui::IndexPath path);

} // namespace tablelist
} // namespace kd
