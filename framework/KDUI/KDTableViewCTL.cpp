/*
 * Implements the table screen base. Life cycle events reset the items and the load state and
 * detach the table. List operations go to the shared tablelist helpers, which receive the weakly
 * held table and may find it gone. Scroll callbacks go to the load cycle, which drives the header
 * and the footer.
 */
#include "framework/KDUI/KDTableViewCTL.h"

#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDTableListSupport.h"
#include "framework/KDUI/KDTableViewDataSource.h"
#include "platform/ui/TableView.h"

namespace kd {

std::shared_ptr<ui::ScrollView> KDTableViewCTL::listScrollView() { return m_tableView.lock(); }

// The load cycle is built with this controller for both of its constructor arguments, so it must
// not be used before the controller is fully built.
KDTableViewCTL::KDTableViewCTL()
    : m_loadCycle(*this, *this)
{
}

KDTableViewCTL::~KDTableViewCTL()
{
    // The view tree can keep the table alive after the controller is gone; clearing the table's
    // delegate and data source stops it calling back into the destroyed controller.
    if (auto table = m_tableView.lock()) {
        table->setDelegate({});
        table->setDataSource({});
    }
}

// Life cycle ---------------------------------------------------------------------------------

void KDTableViewCTL::initWithNibName(std::optional<std::string> nibName)
{
    KDBaseViewCTL::initWithNibName(std::move(nibName));
    // Every nib-based set-up starts again from the plain style, whatever was set before.
    m_tableViewStyle = ui::TableViewStyle::Plain;
}

void KDTableViewCTL::viewDidLoad()
{
    KDBaseViewCTL::viewDidLoad();
    // Items are nil until here and become an empty array on each load.
    m_items = base::Array {};
}

void KDTableViewCTL::viewWillDisappear(bool animated)
{
    KDBaseViewCTL::viewWillDisappear(animated);
    // Leaving the screen always ends with resetLoadState, after the base class has handled the
    // event.
    resetLoadState();
}

void KDTableViewCTL::viewDidUnload()
{
    // The same detach as in the destructor, done before the base class drops the view.
    if (auto table = tableView()) {
        table->setDelegate({});
        table->setDataSource({});
    }
    KDBaseViewCTL::viewDidUnload();
}

void KDTableViewCTL::didReceiveMemoryWarning()
{
    KDBaseViewCTL::didReceiveMemoryWarning();
}

// List ---------------------------------------------------------------------------------------

void KDTableViewCTL::scrollToFirstRow()
{
    // A null table pointer is passed through; the helper then does nothing.
    tablelist::scrollToFirstRow(tableView().get(), m_dataSource);
}

void KDTableViewCTL::setDataSource(std::shared_ptr<KDTableViewDataSourceInterface> dataSource)
{
    tablelist::installDataSource(tableView().get(), m_dataSource, std::move(dataSource));
}

// Table and scroll callbacks -------------------------------------------------------------------

std::optional<double> KDTableViewCTL::tableViewHeightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    // The table asking is used, not tableView(), so the height comes from that table's own data
    // source.
    return tablelist::rowHeight(table, path);
}

void KDTableViewCTL::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    m_loadCycle.scrolled(scrollView);
}

void KDTableViewCTL::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool)
{
    m_loadCycle.endedDragging(scrollView);
}

ui::Rect KDTableViewCTL::tableFrame() const
{
    auto table = tableView();
    return table ? table->frame() : ui::Rect {};
}

} // namespace kd
