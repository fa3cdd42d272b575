#include "framework/KDUI/KDStoryboardTableViewCTL.h"

#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDTableListSupport.h"
#include "framework/KDUI/KDTableViewCTL.h"
#include "framework/KDUI/KDTableViewDataSource.h"

namespace kd {

KDStoryboardTableViewCTL::KDStoryboardTableViewCTL()
    : m_loadCycle(*this, *this,
        { .plainHeader = true, .headerShowsFinished = false, .headerCloseDelay = headerCloseDelay, .feedsOnlyItsOwnList = true })
{
}

KDStoryboardTableViewCTL::~KDStoryboardTableViewCTL()
{
    if (auto table = loadedTable()) {
        table->setDelegate({});
        table->setDataSource({});
    }
}

std::shared_ptr<ui::ScrollView> KDStoryboardTableViewCTL::listScrollView()
{
    return loadedTable();
}

std::shared_ptr<ui::TableView> KDStoryboardTableViewCTL::loadedTable()
{
    if (!isViewLoaded())
        return nullptr;
    return tableView();
}

// Life cycle ---------------------------------------------------------------------------------

void KDStoryboardTableViewCTL::initWithNibName(std::optional<std::string> nibName)
{
    TableViewController::initWithNibName(std::move(nibName));
    m_items = base::Array {};
}

void KDStoryboardTableViewCTL::initWithCoder(ui::SceneCoder const& coder)
{
    TableViewController::initWithCoder(coder);
    m_items = base::Array {};
}

void KDStoryboardTableViewCTL::viewWillDisappear(bool animated)
{
    TableViewController::viewWillDisappear(animated);
    resetLoadState();
}

// List ---------------------------------------------------------------------------------------

void KDStoryboardTableViewCTL::scrollToFirstRow()
{
    tablelist::scrollToFirstRow(loadedTable().get(), m_dataSource);
}

void KDStoryboardTableViewCTL::setDataSource(std::shared_ptr<KDTableViewDataSourceInterface> dataSource)
{
    tablelist::installDataSource(tableView().get(), m_dataSource, std::move(dataSource));
}

// Table and scroll callbacks -------------------------------------------------------------------

std::optional<double> KDStoryboardTableViewCTL::tableViewHeightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    return tablelist::rowHeight(table, path);
}

void KDStoryboardTableViewCTL::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    m_loadCycle.scrolled(scrollView);
}

void KDStoryboardTableViewCTL::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool)
{
    m_loadCycle.endedDragging(scrollView);
}

} // namespace kd
