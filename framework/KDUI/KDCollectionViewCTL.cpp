#include "framework/KDUI/KDCollectionViewCTL.h"

#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDTableViewCTL.h"
#include "framework/KDUI/RefreshScrollFeed.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/RunLoop.h"

namespace kd {

KDCollectionViewCTL::~KDCollectionViewCTL()
{
    if (auto collection = m_collectionView.lock()) {
        collection->setDelegate({});
        collection->setDataSource({});
    }
    if (auto footer = m_refreshFooterView.lock())
        footer->setDelegate({});
    if (auto header = m_refreshHeaderView.lock())
        header->setDelegate({});
}

void KDCollectionViewCTL::loadView()
{
    KDBaseViewCTL::loadView();
    if (isPad())
        setViewRectPad(padLandscapeFrame(view()->frame()));
}

void KDCollectionViewCTL::viewWillDisappear(bool animated)
{
    KDBaseViewCTL::viewWillDisappear(animated);
    resetLoadState();
}

bool KDCollectionViewCTL::loadingNow() const
{
    return model() && model()->loading();
}

void KDCollectionViewCTL::setModelLoading(bool loading)
{
    if (auto const& screenModel = model())
        screenModel->setLoading(loading);
}

void KDCollectionViewCTL::addHeaderRefreshView()
{
    auto collection = collectionView();
    if (!collection)
        return;
    if (!refreshHeaderView()) {
        auto header = RefreshTableHeaderView::create({ 0, -KDTableViewCTL::refreshViewHeight, KDTableViewCTL::headerWidth, KDTableViewCTL::refreshViewHeight }, m_refreshTableHeaderViewParam);
        m_refreshHeaderView = header;
        header->setDelegate(std::weak_ptr<RefreshTableHeaderDelegate>(base::sharedFrom(this)));
        collection->addSubview(header);
        header->setActivityStyle(ui::ActivityIndicatorStyle::Gray);
    }
    if (auto header = refreshHeaderView())
        header->refreshLastUpdatedDate();
}

void KDCollectionViewCTL::addFooterRefreshView()
{
    auto collection = collectionView();
    if (!collection)
        return;
    if (!refreshFooterView()) {
        auto footer = RefreshTableFooterView::create({ 0, KDTableViewCTL::footerParkedY, KDTableViewCTL::footerWidth, KDTableViewCTL::refreshViewHeight });
        m_refreshFooterView = footer;
        footer->setDelegate(std::weak_ptr<RefreshTableFooterDelegate>(base::sharedFrom(this)));
        collection->addSubview(footer);
        footer->setActivityStyle(ui::ActivityIndicatorStyle::Gray);
    }
    if (auto footer = refreshFooterView())
        footer->refreshLastUpdatedDate();
}

void KDCollectionViewCTL::startRefreshHeaderLoading()
{
    auto const& screenModel = model();
    if (!screenModel || screenModel->loading())
        return;
    auto protector = base::sharedFrom(this);
    screenModel->setLoading(true);
    auto header = refreshHeaderView();
    auto collection = collectionView();
    if (header)
        header->setState(RefreshLoading);
    if (collection && collection->contentOffset().y == 0)
        collection->setContentOffset({ collection->contentOffset().x, -KDTableViewCTL::refreshViewHeight });
    if (header && collection) {
        header->nuvoRefreshScrollViewDidScroll(*collection);
        header->nuvoRefreshScrollViewDidEndDragging(*collection);
    }
    // The load is marked running before the header is fed, so the header's release asks for
    // nothing: the first page is requested here, or the refresh would never end.
    screenModel->setPageNumber(1);
    loadItems();
}

void KDCollectionViewCTL::doneLoadingHeaderRefresh()
{
    setModelLoading(false);
    auto header = refreshHeaderView();
    if (!header)
        return;
    header->setState(RefreshFinished);
    base::RunLoop::main().postDelayed(KDTableViewCTL::headerCloseDelay, [weakHeader = std::weak_ptr(header), weakCollection = m_collectionView] {
        auto header = weakHeader.lock();
        auto collection = weakCollection.lock();
        if (header && collection)
            header->nuvoRefreshScrollViewDataSourceDidFinishedLoading(*collection);
    });
}

void KDCollectionViewCTL::doneLoadingFooterRefresh()
{
    setModelLoading(false);
    auto footer = refreshFooterView();
    if (!footer)
        return;
    footer->setIsLoading(false);
    base::RunLoop::main().postDelayed(KDTableViewCTL::footerCloseDelay, [weakFooter = std::weak_ptr(footer), weakCollection = m_collectionView] {
        auto footer = weakFooter.lock();
        auto collection = weakCollection.lock();
        if (footer && collection)
            footer->Footer_RefreshScrollViewDataSourceDidFinishedLoading(*collection);
    });
}

void KDCollectionViewCTL::resetLoadState()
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
    } else if (auto collection = collectionView()) {
        if (footer)
            footer->stopAnimate(*collection);
        if (header)
            header->resetToDefaultState(*collection);
    }
    if (footer)
        footer->setIsLoading(false);
    setModelLoading(false);
}

void KDCollectionViewCTL::setDataSource(std::shared_ptr<ui::CollectionViewDataSource> dataSource)
{
    auto collection = collectionView();
    if (dataSource != m_dataSource) {
        m_dataSource = std::move(dataSource);
        if (collection)
            collection->setDataSource({});
    }
    if (!collection)
        return;
    collection->setDataSource(m_dataSource);
    collection->reloadData();
}

void KDCollectionViewCTL::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    refresh::feedScroll(scrollView, refreshHeaderView().get(), refreshFooterView().get());
}

void KDCollectionViewCTL::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool)
{
    refresh::feedEndDragging(scrollView, refreshHeaderView().get(), refreshFooterView().get());
}

void KDCollectionViewCTL::refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView&)
{
    auto const& screenModel = model();
    if (!screenModel || screenModel->loading())
        return;
    auto protector = base::sharedFrom(this);
    screenModel->setLoading(true);
    screenModel->setPageNumber(1);
    loadItems();
}

base::Date KDCollectionViewCTL::refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView&)
{
    return base::Date::now();
}

void KDCollectionViewCTL::RefreshTableFooterDidTriggerRefresh(RefreshTableFooterView& footer)
{
    auto const& screenModel = model();
    if (!screenModel || screenModel->loading())
        return;
    auto protector = base::sharedFrom(this);
    screenModel->setLoading(true);
    footer.setIsLoading(true);
    if (screenModel->hasNext()) {
        screenModel->setPageNumber(screenModel->pageNumber() + 1);
        loadItems();
        return;
    }
    // No page after this one: end the release as a finished load, so nothing stays loading.
    doneLoadingFooterRefresh();
}

base::Date KDCollectionViewCTL::RefreshTableFooterDataSourceLastUpdated(RefreshTableFooterView&)
{
    return base::Date::now();
}

} // namespace kd
