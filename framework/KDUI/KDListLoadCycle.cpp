/*
 * Runs a list controller's refresh header and load-more footer through one load cycle. The host's
 * delegate and hook methods forward to the cycle it owns. The cycle marks a load running (on the
 * model when the host has one, else in its own flag) and asks the host for items. The screen later
 * ends the load through doneLoadingHeaderRefresh or doneLoadingFooterRefresh. The views close on
 * the main run loop after a delay, and are held weakly there.
 */
#include "framework/KDUI/KDListLoadCycle.h"

#include "framework/KDUI/KDModel.h"
#include "framework/KDUI/KDTableViewCTL.h"
#include "framework/KDUI/RefreshScrollFeed.h"
#include "framework/KDUI/RefreshTableFooterView.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace kd {

// The host ---------------------------------------------------------------------------------

void KDListLoadHost::addHeaderRefreshView() { loadCycle().addHeaderRefreshView(); }
void KDListLoadHost::addFooterRefreshView() { loadCycle().addFooterRefreshView(); }
void KDListLoadHost::startRefreshHeaderLoading() { loadCycle().startRefreshHeaderLoading(); }
void KDListLoadHost::doneLoadingHeaderRefresh() { loadCycle().doneLoadingHeaderRefresh(); }
void KDListLoadHost::doneLoadingFooterRefresh() { loadCycle().doneLoadingFooterRefresh(); }
void KDListLoadHost::resetLoadState() { loadCycle().resetLoadState(); }

void KDListLoadHost::refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView&) { loadCycle().headerTriggered(); }
bool KDListLoadHost::refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView&) { return loadCycle().loadingNow(); }
// The last-updated line always reads the current moment, not the time of the last load.
base::Date KDListLoadHost::refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView&) { return base::Date::now(); }
void KDListLoadHost::RefreshTableFooterDidTriggerRefresh(RefreshTableFooterView& footer) { loadCycle().footerTriggered(footer); }
bool KDListLoadHost::RefreshTableFooterDataSourceIsLoading(RefreshTableFooterView&) { return loadCycle().loadingNow(); }
base::Date KDListLoadHost::RefreshTableFooterDataSourceLastUpdated(RefreshTableFooterView&) { return base::Date::now(); }

// The cycle --------------------------------------------------------------------------------

KDListLoadCycle::KDListLoadCycle(ui::ViewController& owner, KDListLoadHost& host, KDListLoadSettings settings)
    : m_owner(owner)
    , m_host(host)
    , m_settings(settings)
{
}

KDListLoadCycle::~KDListLoadCycle()
{
    if (auto footer = m_footer.lock())
        footer->setDelegate({});
    if (auto header = m_header.lock())
        header->setDelegate({});
}

bool KDListLoadCycle::loadingNow() const
{
    if (auto model = m_host.listModel())
        return model->loading();
    // With pagesByModelOnly and no model this is always false, so any release may start a load.
    return !m_settings.pagesByModelOnly && m_isLoading;
}

bool KDListLoadCycle::beginLoad()
{
    if (loadingNow())
        return false;
    if (auto model = m_host.listModel())
        model->setLoading(true);
    else if (!m_settings.pagesByModelOnly)
        m_isLoading = true;
    return true;
}

void KDListLoadCycle::endLoad()
{
    // The own flag is cleared even when a model carries the load, since startRefreshHeaderLoading
    // raises both.
    m_isLoading = false;
    if (auto model = m_host.listModel())
        model->setLoading(false);
}

void KDListLoadCycle::requestFirstPage()
{
    if (auto model = m_host.listModel())
        model->setPageNumber(1);
    else if (!m_settings.pagesByModelOnly)
        m_pageNum = 1;
    m_host.firstPageRequested();
    m_host.loadItems();
}

void KDListLoadCycle::addHeaderRefreshView()
{
    auto list = m_host.listScrollView();
    if (!list)
        return;
    if (!refreshHeaderView()) {
        // The header sits just above the content, one refresh height tall, so it shows only when
        // the list is pulled down.
        ui::Rect const frame { 0, -refresh::viewHeight, KDTableViewCTL::headerWidth, refresh::viewHeight };
        auto header = m_settings.plainHeader ? RefreshTableHeaderView::make<RefreshTableHeaderView>(frame)
                                             : RefreshTableHeaderView::create(frame, m_headerParam);
        m_header = header;
        // The aliasing pointer shares ownership with the owner controller but points at the host,
        // so the weak delegate expires with the controller.
        header->setDelegate(std::weak_ptr<RefreshTableHeaderDelegate>(std::shared_ptr<KDListLoadHost>(base::sharedFrom(&m_owner), &m_host)));
        list->addSubview(header);
        header->setActivityStyle(ui::ActivityIndicatorStyle::Gray);
    }
    // Runs also when the header already existed, so each call refreshes its date line.
    if (auto header = refreshHeaderView())
        header->refreshLastUpdatedDate();
}

void KDListLoadCycle::addFooterRefreshView()
{
    auto list = m_host.listScrollView();
    if (list && !refreshFooterView()) {
        auto footer = RefreshTableFooterView::create({ 0, KDTableViewCTL::footerParkedY, KDTableViewCTL::footerWidth, refresh::viewHeight });
        m_footer = footer;
        footer->setDelegate(std::weak_ptr<RefreshTableFooterDelegate>(std::shared_ptr<KDListLoadHost>(base::sharedFrom(&m_owner), &m_host)));
        list->addSubview(footer);
        footer->setActivityStyle(ui::ActivityIndicatorStyle::Gray);
    }
    if (auto footer = refreshFooterView())
        footer->refreshLastUpdatedDate();
    if (m_settings.announcesFooter)
        m_host.didAddFooterView();
}

void KDListLoadCycle::startRefreshHeaderLoading()
{
    // Holds the controller alive while host calls run, since they may release it.
    auto protector = base::sharedFrom(&m_owner);
    if (!beginLoad())
        return;
    // The controller's own flag is raised too, also when the model carries the load.
    m_isLoading = true;
    auto header = refreshHeaderView();
    auto list = m_host.listScrollView();
    if (header)
        header->setState(RefreshLoading);
    // Only a list resting at the top is shifted to reveal the header; a list scrolled elsewhere
    // keeps its offset.
    if (list && list->contentOffset().y == 0)
        list->setContentOffset({ list->contentOffset().x, -refresh::viewHeight });
    if (header && list) {
        m_startingRefresh = true;
        // Feeds the header a scroll and a drag end so it reacts as to a pull. m_startingRefresh
        // keeps headerTriggered from requesting page 1 a second time.
        header->nuvoRefreshScrollViewDidScroll(*list);
        header->nuvoRefreshScrollViewDidEndDragging(*list);
        m_startingRefresh = false;
    }
    // The load is marked running before the header is fed, so the header's release asks for
    // nothing: the first page is requested here, or the refresh would never end.
    requestFirstPage();
}

void KDListLoadCycle::doneLoadingHeaderRefresh()
{
    endLoad();
    auto header = refreshHeaderView();
    if (!header)
        return;
    if (m_settings.headerShowsFinished)
        header->setState(RefreshFinished);
    // Not cancelled by a later load: each finished load closes the header once.
    base::RunLoop::main().postDelayed(m_settings.headerCloseDelay, [weakHeader = std::weak_ptr(header), weakList = std::weak_ptr(m_host.listScrollView())] {
        auto header = weakHeader.lock();
        auto list = weakList.lock();
        if (header && list)
            header->nuvoRefreshScrollViewDataSourceDidFinishedLoading(*list);
    });
}

void KDListLoadCycle::doneLoadingFooterRefresh()
{
    endLoad();
    auto footer = refreshFooterView();
    if (!footer)
        return;
    // The loading flag drops at once, while the closing waits footerCloseDelay (0.2 s by default).
    footer->setIsLoading(false);
    base::RunLoop::main().postDelayed(m_settings.footerCloseDelay, [weakFooter = std::weak_ptr(footer), weakList = std::weak_ptr(m_host.listScrollView())] {
        auto footer = weakFooter.lock();
        auto list = weakList.lock();
        if (footer && list)
            footer->Footer_RefreshScrollViewDataSourceDidFinishedLoading(*list);
    });
}

void KDListLoadCycle::resetLoadState()
{
    auto protector = base::sharedFrom(&m_owner);
    auto footer = refreshFooterView();
    auto header = refreshHeaderView();
    auto top = topViewController(m_owner);
    // The top screen is compared by class name, so another instance of the same class on top also
    // counts.
    if (top && top->className() == m_owner.className()) {
        if (loadingNow()) {
            // A footer still loading decides which end runs; both go through the host so the
            // screens' overrides run.
            if (footer && footer->IsLoading())
                m_host.doneLoadingFooterRefresh();
            else
                m_host.doneLoadingHeaderRefresh();
        }
    } else if (auto list = m_host.listScrollView()) {
        if (footer)
            footer->stopAnimate(*list);
        if (header)
            header->resetToDefaultState(*list);
    }
    // Cleared on both paths, so a footer never stays loading after a reset.
    if (footer)
        footer->setIsLoading(false);
    endLoad();
}

void KDListLoadCycle::headerTriggered()
{
    auto protector = base::sharedFrom(&m_owner);
    if (!m_startingRefresh && beginLoad())
        requestFirstPage();
}

void KDListLoadCycle::footerTriggered(RefreshTableFooterView& footer)
{
    auto protector = base::sharedFrom(&m_owner);
    if (!beginLoad())
        return;
    // Marked before the request, so resetLoadState can tell a footer load from a header one.
    footer.setIsLoading(true);
    if (auto model = m_host.listModel()) {
        if (model->hasNext()) {
            // Example: a model on page 2 with hasNext asks for page 3. Without a model, pageNum 2
            // becomes 3 unless isNoMoreData is set.
            model->setPageNumber(model->pageNumber() + 1);
            m_host.loadItems();
            return;
        }
    } else if (!m_settings.pagesByModelOnly && !m_isNoMoreData) {
        ++m_pageNum;
        m_host.loadItems();
        return;
    }
    // No page after this one: end the release as a finished load, so nothing stays loading.
    m_host.doneLoadingFooterRefresh();
}

void KDListLoadCycle::scrolled(ui::ScrollView& scrollView)
{
    // With feedsOnlyItsOwnList, events from any other scroll view are dropped.
    if (m_settings.feedsOnlyItsOwnList && &scrollView != m_host.listScrollView().get())
        return;
    // A missing header or footer is passed as null.
    refresh::feedScroll(scrollView, refreshHeaderView().get(), refreshFooterView().get());
}

void KDListLoadCycle::endedDragging(ui::ScrollView& scrollView)
{
    if (m_settings.feedsOnlyItsOwnList && &scrollView != m_host.listScrollView().get())
        return;
    refresh::feedEndDragging(scrollView, refreshHeaderView().get(), refreshFooterView().get());
}

} // namespace kd
