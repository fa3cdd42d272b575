#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {

// A controller whose view is a table. The table comes from the scene or the nib when they give
// one (they set its style); otherwise loadView makes a table of the controller's style filling
// the application frame. A table that has no data source or delegate yet gets this controller,
// which answers no rows until a subclass says otherwise. Main thread only.
class TableViewController : public ViewController
    , public TableViewDataSource
    , public TableViewDelegate {
    BASE_CLASS(TableViewController)
public:
    static std::shared_ptr<TableViewController> create(TableViewStyle style = TableViewStyle::Plain);
    // The code path with a style; initWithNibName keeps the plain style.
    virtual void initWithStyle(TableViewStyle style);

    void loadView() override;
    // The controller's view as a table (loads it); null when something else replaced the view.
    std::shared_ptr<TableView> tableView();
    TableViewStyle style() const { return m_style; }

    int tableViewNumberOfRowsInSection(TableView&, int) override { return 0; }
    std::shared_ptr<TableCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath) override { return nullptr; }

private:
    TableViewStyle m_style = TableViewStyle::Plain;
};

} // namespace ui
