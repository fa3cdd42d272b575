#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TableCell;
class TableView;
class View;

// Where a table's rows come from. The counts and the cell are required.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView&, int section) = 0;
    virtual std::shared_ptr<TableCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath path) = 0;
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, int) { return std::nullopt; }
    virtual std::optional<std::string> tableViewTitleForFooterInSection(TableView&, int) { return std::nullopt; }
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView&) { return {}; }
    virtual int tableViewSectionForSectionIndexTitleAtIndex(TableView&, std::string const&, int index) { return index; }
};

// A table's listener; also its scroll view's. A height left unanswered (nullopt) takes the
// table's own value. Will-select may redirect the selection to another row or cancel it.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> tableViewHeightForRowAtIndexPath(TableView&, IndexPath) { return std::nullopt; }
    virtual std::optional<double> tableViewHeightForHeaderInSection(TableView&, int) { return std::nullopt; }
    virtual std::optional<double> tableViewHeightForFooterInSection(TableView&, int) { return std::nullopt; }
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView&, int) { return nullptr; }
    virtual void tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableCell&, IndexPath) { }
    virtual void tableViewDidEndDisplayingCellForRowAtIndexPath(TableView&, TableCell&, IndexPath) { }
    virtual std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView&, IndexPath path) { return path; }
    virtual void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath) { }
    virtual void tableViewDidDeselectRowAtIndexPath(TableView&, IndexPath) { }
};

} // namespace ui
