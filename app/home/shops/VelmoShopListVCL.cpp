/*
 * Gives the shop-list screen a table of its own when it loads without one.
 */
#include "app/home/shops/VelmoShopListVCL.h"

#include "platform/ui/TableView.h"

namespace app {

void VelmoShopListVCL::viewDidLoad()
{
    if (!tableView()) {
        auto root = view();
        auto table = ui::TableView::create(root->bounds(), ui::TableViewStyle::Plain);
        table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        root->addSubview(table);
        setTableView(table);
        // The screen becomes the table's delegate. The base viewDidLoad runs after this, so it
        // already sees the table.
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(base::sharedFrom(this)));
    }
    QNTableVCL::viewDidLoad();
}

} // namespace app
