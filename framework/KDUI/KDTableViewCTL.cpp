#include "framework/KDUI/KDTableViewCTL.h"

#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDTableListSupport.h"
#include "framework/KDUI/KDTableViewDataSource.h"
#include "framework/KDUI/RefreshScrollFeed.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/RunLoop.h"

namespace kd {

KDTableViewCTL::~KDTableViewCTL()
{
    if (auto table = m_tableView.lock()) {
        table->setDelegate({});
        table->setDataSource({});
    }
    if (auto footer = m_refreshFooterView.lock())
        footer->setDelegate({});
    if (auto header = m_refreshHeaderView.lock())
        header->setDelegate({});
}

// Life cycle ---------------------------------------------------------------------------------

void KDTableViewCTL::initWithNibName(std::optional<std::string> nibName)
{
    KDBaseViewCTL::initWithNibName(std::move(nibName));
    m_tableViewStyle = ui::TableViewStyle::Plain;
}

void KDTableViewCTL::viewDidLoad()
{
    KDBaseViewCTL::viewDidLoad();
    m_items = base::Array {};
}

void KDTableViewCTL::viewWillDisappear(bool animated)
{
    KDBaseViewCTL::viewWillDisappear(animated);
    resetLoadState();
}

void KDTableViewCTL::viewDidUnload()
{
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

// Refresh views and loading --------------------------------------------------------------------

bool KDTableViewCTL::loadingNow() const
{
    if (auto const& screenModel = model())
        return screenModel->loading();
    return m_isLoading;
}

void KDTableViewCTL::addHeaderRefreshView()
{
    auto table = tableView();
    if (!table)
        return;
    if (!refreshHeaderView()) {
        auto header = RefreshTableHeaderView::create({ 0, -refreshViewHeight, headerWidth, refreshViewHeight }, m_refreshTableHeaderViewParam);
        m_refreshHeaderView = header;
        header->setDelegate(std::weak_ptr<RefreshTableHeaderDelegate>(base::sharedFrom(this)));
        table->addSubview(header);
        header->setActivityStyle(ui::ActivityIndicatorStyle::Gray);
    }
    if (auto header = refreshHeaderView())
        header->refreshLastUpdatedDate();
}

void KDTableViewCTL::addFooterRefreshView()
{
    auto table = tableView();
    if (!table)
        return;
    if (!refreshFooterView()) {
        auto footer = RefreshTableFooterView::create({ 0, footerParkedY, footerWidth, refreshViewHeight });
        m_refreshFooterView = footer;
        footer->setDelegate(std::weak_ptr<RefreshTableFooterDelegate>(base::sharedFrom(this)));
        table->addSubview(footer);
        footer->setActivityStyle(ui::ActivityIndicatorStyle::Gray);
    }
    if (auto footer = refreshFooterView())
        footer->refreshLastUpdatedDate();
    didAddFooterView();
}

void KDTableViewCTL::startRefreshHeaderLoading()
{
    if (loadingNow())
        return;
    auto protector = base::sharedFrom(this);
    m_isLoading = true;
    if (auto const& screenModel = model())
        screenModel->setLoading(true);
    auto header = refreshHeaderView();
    auto table = tableView();
    if (header)
        header->setState(RefreshLoading);
    if (table && table->contentOffset().y == 0)
        table->setContentOffset({ table->contentOffset().x, -refreshViewHeight });
    if (header && table) {
        header->nuvoRefreshScrollViewDidScroll(*table);
        header->nuvoRefreshScrollViewDidEndDragging(*table);
    }
    // The load is marked running before the header is fed, so the header's release asks for
    // nothing: the first page is requested here.
    if (auto const& screenModel = model())
        screenModel->setPageNumber(1);
    else
        m_pageNum = 1;
    loadItems();
}

void KDTableViewCTL::doneLoadingHeaderRefresh()
{
    m_isLoading = false;
    if (auto const& screenModel = model())
        screenModel->setLoading(false);
    auto header = refreshHeaderView();
    if (!header)
        return;
    header->setState(RefreshFinished);
    // Not cancelled by a later load: each finished load closes the header once.
    base::RunLoop::main().postDelayed(headerCloseDelay, [weakHeader = std::weak_ptr(header), weakTable = m_tableView] {
        auto header = weakHeader.lock();
        auto table = weakTable.lock();
        if (header && table)
            header->nuvoRefreshScrollViewDataSourceDidFinishedLoading(*table);
    });
}

void KDTableViewCTL::doneLoadingFooterRefresh()
{
    m_isLoading = false;
    if (auto const& screenModel = model())
        screenModel->setLoading(false);
    auto footer = refreshFooterView();
    if (!footer)
        return;
    footer->setIsLoading(false);
    base::RunLoop::main().postDelayed(footerCloseDelay, [weakFooter = std::weak_ptr(footer), weakTable = m_tableView] {
        auto footer = weakFooter.lock();
        auto table = weakTable.lock();
        if (footer && table)
            footer->Footer_RefreshScrollViewDataSourceDidFinishedLoading(*table);
    });
}

void KDTableViewCTL::resetLoadState()
{
    auto protector = base::sharedFrom(this);
    auto footer = refreshFooterView();
    auto header = refreshHeaderView();
    auto top = topViewController(*this);
    if (top && top->className() == className()) {
        if (loadingNow()) {
            if (footer && footer->IsLoading())
                doneLoadingFooterRefresh();
            else
                doneLoadingHeaderRefresh();
        }
    } else if (auto table = tableView()) {
        if (footer)
            footer->stopAnimate(*table);
        if (header)
            header->resetToDefaultState(*table);
    }
    m_isLoading = false;
    if (footer)
        footer->setIsLoading(false);
    if (auto const& screenModel = model())
        screenModel->setLoading(false);
}

void KDTableViewCTL::scrollToFirstRow()
{
    tablelist::scrollToFirstRow(tableView().get(), m_dataSource);
}

void KDTableViewCTL::setDataSource(std::shared_ptr<KDTableViewDataSourceInterface> dataSource)
{
    tablelist::installDataSource(tableView().get(), m_dataSource, std::move(dataSource));
}

// Table and scroll callbacks -------------------------------------------------------------------

std::optional<double> KDTableViewCTL::tableViewHeightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    return tablelist::rowHeight(table, path);
}

void KDTableViewCTL::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    refresh::feedScroll(scrollView, refreshHeaderView().get(), refreshFooterView().get());
}

void KDTableViewCTL::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool)
{
    refresh::feedEndDragging(scrollView, refreshHeaderView().get(), refreshFooterView().get());
}

// Header and footer delegate -------------------------------------------------------------------

void KDTableViewCTL::refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView&)
{
    auto protector = base::sharedFrom(this);
    if (auto const& screenModel = model()) {
        if (screenModel->loading())
            return;
        screenModel->setLoading(true);
        screenModel->setPageNumber(1);
    } else {
        if (m_isLoading)
            return;
        m_isLoading = true;
        m_pageNum = 1;
    }
    loadItems();
}

bool KDTableViewCTL::refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView&)
{
    return loadingNow();
}

base::Date KDTableViewCTL::refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView&)
{
    return base::Date::now();
}

void KDTableViewCTL::RefreshTableFooterDidTriggerRefresh(RefreshTableFooterView& footer)
{
    if (loadingNow())
        return;
    auto protector = base::sharedFrom(this);
    footer.setIsLoading(true);
    if (auto const& screenModel = model()) {
        screenModel->setLoading(true);
        if (screenModel->hasNext()) {
            screenModel->setPageNumber(screenModel->pageNumber() + 1);
            loadItems();
            return;
        }
    } else {
        m_isLoading = true;
        if (!m_isNoMoreData) {
            ++m_pageNum;
            loadItems();
            return;
        }
    }
    // No page after this one: end the release as a finished load, so nothing stays loading.
    doneLoadingFooterRefresh();
}

bool KDTableViewCTL::RefreshTableFooterDataSourceIsLoading(RefreshTableFooterView&)
{
    return loadingNow();
}

base::Date KDTableViewCTL::RefreshTableFooterDataSourceLastUpdated(RefreshTableFooterView&)
{
    return base::Date::now();
}

} // namespace kd
