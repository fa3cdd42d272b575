#pragma once

#include "platform/base/Forward.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableViewDelegate.h"

#include <optional>

namespace kd {

struct KDCellClass;

// What the toolkit's table screens ask of a data source besides the platform's questions: the
// object of a row, the cell class that shows an object, the row of an object, and a hook run on
// every cell just before it goes to the table.
class KDTableViewDataSourceInterface : public ui::TableViewDataSource {
public:
    virtual base::Value tableViewObjectForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) = 0;
    virtual KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) = 0;
    virtual std::optional<ui::IndexPath> tableViewIndexPathForObject(ui::TableView& table, base::Value const& object) = 0;
    virtual void tableViewCellWillAppearAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path) = 0;
};

} // namespace kd
