/*
 * Runs the pull-to-refresh header and the load-more footer of a storyboard table controller around
 * its load cycle. The header and footer are created once on request, added to the table and held
 * weakly. Their release callbacks and the table's scroll events come back here, and each path sets
 * the loading flag and page number before it calls loadItems. The finishing methods clear the flag
 * at once and close the header or footer after a delay, and leaving the screen ends or resets any
 * load under way.
 */
#include "framework/KDUI/KDStoryboardTableViewCTL.h"

#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDTableListSupport.h"
#include "framework/KDUI/KDTableViewCTL.h"
#include "framework/KDUI/KDTableViewDataSource.h"
#include "framework/KDUI/RefreshScrollFeed.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/RunLoop.h"

namespace kd {

KDStoryboardTableViewCTL::~KDStoryboardTableViewCTL()
{
    // Only a loaded table is detached, so destruction never loads the view; the header and footer
    // are told to drop this controller because the table may keep them alive longer.
    if (auto table = loadedTable()) {
        table->setDelegate({});
        table->setDataSource({});
    }
    if (auto footer = m_refreshFooterView.lock())
        footer->setDelegate({});
    if (auto header = m_refreshHeaderView.lock())
        header->setDelegate({});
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
    // Both creation paths start with an empty item array.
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
    // Leaving the screen ends any running load, so neither the header nor the footer stays in its
    // loading state.
    resetLoadState();
}

// Refresh views and loading --------------------------------------------------------------------

void KDStoryboardTableViewCTL::addHeaderRefreshView()
{
    auto table = tableView();
    if (!table)
        return;
    if (!refreshHeaderView()) {
        // Parked one header height above the content, so it shows only when the table is pulled
        // down past its top.
        auto header = RefreshTableHeaderView::make<RefreshTableHeaderView>({ 0, -refresh::viewHeight, KDTableViewCTL::headerWidth, refresh::viewHeight });
        m_refreshHeaderView = header;
        header->setDelegate(std::weak_ptr<RefreshTableHeaderDelegate>(base::sharedFrom(this)));
        table->addSubview(header);
        header->setActivityStyle(ui::ActivityIndicatorStyle::Gray);
    }
    // The date is refreshed on every call, not only when the header is new.
    if (auto header = refreshHeaderView())
        header->refreshLastUpdatedDate();
}

void KDStoryboardTableViewCTL::addFooterRefreshView()
{
    auto table = tableView();
    if (!table)
        return;
    if (!refreshFooterView()) {
        auto footer = RefreshTableFooterView::create({ 0, KDTableViewCTL::footerParkedY, KDTableViewCTL::footerWidth, refresh::viewHeight });
        m_refreshFooterView = footer;
        footer->setDelegate(std::weak_ptr<RefreshTableFooterDelegate>(base::sharedFrom(this)));
        table->addSubview(footer);
        footer->setActivityStyle(ui::ActivityIndicatorStyle::Gray);
    }
    if (auto footer = refreshFooterView())
        footer->refreshLastUpdatedDate();
    didAddFooterView();
}

void KDStoryboardTableViewCTL::startRefreshHeaderLoading()
{
    if (m_isLoading)
        return;
    // Keeps the controller alive until this method returns, whatever loadItems does to its owners.
    auto protector = base::sharedFrom(this);
    m_isLoading = true;
    auto header = refreshHeaderView();
    auto table = loadedTable();
    if (header)
        header->setState(RefreshLoading);
    // Only a table resting at the top is pulled down by the header height, and a scrolled table
    // keeps its offset; the fed scroll and end of drag then let the header take its loading
    // position.
    if (table && table->contentOffset().y == 0)
        table->setContentOffset({ table->contentOffset().x, -refresh::viewHeight });
    if (header && table) {
        header->nuvoRefreshScrollViewDidScroll(*table);
        header->nuvoRefreshScrollViewDidEndDragging(*table);
    }
    // The load is marked running before the header is fed, so the header's release asks for
    // nothing: the first page is requested here.
    m_pageNum = 1;
    loadItems();
}

void KDStoryboardTableViewCTL::doneLoadingHeaderRefresh()
{
    m_isLoading = false;
    auto header = refreshHeaderView();
    if (!header)
        return;
    // Without a loaded table the weak pointer is empty and the delayed close does nothing; the
    // weak captures also skip a header or table released during the delay.
    auto weakTable = std::weak_ptr(loadedTable());
    base::RunLoop::main().postDelayed(headerCloseDelay, [weakHeader = std::weak_ptr(header), weakTable] {
        auto header = weakHeader.lock();
        auto table = weakTable.lock();
        if (header && table)
            header->nuvoRefreshScrollViewDataSourceDidFinishedLoading(*table);
    });
}

void KDStoryboardTableViewCTL::doneLoadingFooterRefresh()
{
    m_isLoading = false;
    auto footer = refreshFooterView();
    if (!footer)
        return;
    // The flag and the footer's own loading mark drop at once; only the closing waits
    // footerCloseDelay.
    footer->setIsLoading(false);
    auto weakTable = std::weak_ptr(loadedTable());
    base::RunLoop::main().postDelayed(KDTableViewCTL::footerCloseDelay, [weakFooter = std::weak_ptr(footer), weakTable] {
        auto footer = weakFooter.lock();
        auto table = weakTable.lock();
        if (footer && table)
            footer->Footer_RefreshScrollViewDataSourceDidFinishedLoading(*table);
    });
}

void KDStoryboardTableViewCTL::resetLoadState()
{
    auto protector = base::sharedFrom(this);
    auto footer = refreshFooterView();
    auto header = refreshHeaderView();
    auto top = topViewController(*this);
    // Classes are compared, not instances. While any controller of this class is on top, a running
    // load is finished as if its data had arrived: through the footer when the footer is loading,
    // otherwise through the header.
    if (top && top->className() == className()) {
        if (m_isLoading) {
            if (footer && footer->IsLoading())
                doneLoadingFooterRefresh();
            else
                doneLoadingHeaderRefresh();
        }
    } else if (auto table = loadedTable()) {
        // Otherwise the views are reset at once, without the delayed close.
        if (footer)
            footer->stopAnimate(*table);
        if (header)
            header->resetToDefaultState(*table);
    }
    // Whatever branch ran, the controller ends up not loading.
    m_isLoading = false;
    if (footer)
        footer->setIsLoading(false);
}

void KDStoryboardTableViewCTL::scrollToFirstRow()
{
    // Passes a null table when the view is not loaded.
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
    // While the view is unloaded, no scroll view matches.
    if (&scrollView != loadedTable().get())
        return;
    refresh::feedScroll(scrollView, refreshHeaderView().get(), refreshFooterView().get());
}

void KDStoryboardTableViewCTL::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool)
{
    if (&scrollView != loadedTable().get())
        return;
    refresh::feedEndDragging(scrollView, refreshHeaderView().get(), refreshFooterView().get());
}

// Header and footer delegate -------------------------------------------------------------------

void KDStoryboardTableViewCTL::refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView&)
{
    // A release during a running load is ignored; otherwise loading restarts from page 1.
    if (m_isLoading)
        return;
    auto protector = base::sharedFrom(this);
    m_isLoading = true;
    m_pageNum = 1;
    loadItems();
}

base::Date KDStoryboardTableViewCTL::refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView&)
{
    // The header's last-updated date is always the moment it asks.
    return base::Date::now();
}

void KDStoryboardTableViewCTL::RefreshTableFooterDidTriggerRefresh(RefreshTableFooterView& footer)
{
    if (m_isLoading)
        return;
    auto protector = base::sharedFrom(this);
    m_isLoading = true;
    // The footer is marked loading before the check, so both branches end it the same way.
    // Example: page 3 moves to 4 and loads.
    footer.setIsLoading(true);
    if (!m_isNoMoreData) {
        ++m_pageNum;
        loadItems();
        return;
    }
    // No page after this one: end the release as a finished load, so nothing stays loading.
    doneLoadingFooterRefresh();
}

base::Date KDStoryboardTableViewCTL::RefreshTableFooterDataSourceLastUpdated(RefreshTableFooterView&)
{
    return base::Date::now();
}

} // namespace kd
