/*
 * Makes a table view controller, and when its view loads, uses the loaded view if it is a table or
 * else makes a new one. It then sets itself as the table's data source and delegate wherever those
 * are still unset. Each setter takes a weak pointer, so the table does not keep the controller
 * alive.
 */
#include "platform/ui/TableViewController.h"

#include "platform/ui/Screen.h"

namespace ui {

std::shared_ptr<TableViewController> TableViewController::create(TableViewStyle style)
{
    auto controller = std::make_shared<TableViewController>();
    controller->initWithStyle(style);
    controller->didInitialize();
    return controller;
}

void TableViewController::initWithStyle(TableViewStyle style)
{
    initWithNibName(std::nullopt);
    m_style = style;
}

void TableViewController::loadView()
{
    ViewController::loadView();
    // A view loaded from a nib or scene that is not a table fails the cast. A new table of the
    // stored style, filling the application frame, then replaces it.
    auto table = std::dynamic_pointer_cast<TableView>(view());
    if (!table) {
        table = TableView::create(Screen::main().applicationFrame(), m_style);
        table->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        setView(table);
    }
    // The style of a table that came from loading wins over the style given at creation.
    m_style = table->style();
    if (!table->dataSource())
        table->setDataSource(std::weak_ptr<TableViewDataSource>(base::sharedFrom(this)));
    if (!table->tableDelegate())
        table->setDelegate(std::weak_ptr<TableViewDelegate>(base::sharedFrom(this)));
}

std::shared_ptr<TableView> TableViewController::tableView()
{
    return std::dynamic_pointer_cast<TableView>(view());
}

} // namespace ui
