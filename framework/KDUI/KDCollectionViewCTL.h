#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/RefreshTableFooterView.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "platform/ui/CollectionView.h"

#include <memory>

namespace kd {

// The base of the grid screens: the grid counterpart of KDTableViewCTL, with the same
// pull-to-refresh header and load-more footer. Its paging state is always the screen's model
// (loading, pageNumber, hasNext); without a model nothing loads. A release of the header asks
// for page 1, a release of the footer for the next page while the model has one, both through
// loadItems; the screen ends every load with doneLoadingHeaderRefresh or doneLoadingFooterRefresh.
//
// The screen makes its grid, sets collectionView and makes the controller the grid's delegate.
// The grid, the header and the footer are held weakly, the data source strongly. Main thread only.
class KDCollectionViewCTL : public KDBaseViewCTL
    , public ui::CollectionViewDataSource
    , public ui::CollectionViewDelegate
    , public RefreshTableHeaderDelegate
    , public RefreshTableHeaderLastUpdatedSource
    , public RefreshTableFooterDelegate
    , public RefreshTableFooterLastUpdatedSource
    , public KDLoadItemsHook
    , public KDResetLoadStateHook {
    BASE_CLASS(KDCollectionViewCTL)
public:
    ~KDCollectionViewCTL() override;

    void loadView() override;
    void viewWillDisappear(bool animated) override;

    // The screen requests the model's pageNumber here.
    void loadItems() override { }

    virtual void addHeaderRefreshView();
    virtual void addFooterRefreshView();
    // A refresh started by code: opens the header and asks for page 1, unless a load runs.
    virtual void startRefreshHeaderLoading();
    virtual void doneLoadingHeaderRefresh();
    virtual void doneLoadingFooterRefresh();
    void resetLoadState() override;

    // The data source object feeds the grid, never the controller.
    int numberOfSectionsInCollectionView(ui::CollectionView&) override { return 0; }
    int collectionViewNumberOfItemsInSection(ui::CollectionView&, int) override { return 0; }
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override { return nullptr; }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;

    void refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView& header) override;
    bool refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView&) override { return loadingNow(); }
    base::Date refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView& header) override;
    void RefreshTableFooterDidTriggerRefresh(RefreshTableFooterView& footer) override;
    bool RefreshTableFooterDataSourceIsLoading(RefreshTableFooterView&) override { return loadingNow(); }
    base::Date RefreshTableFooterDataSourceLastUpdated(RefreshTableFooterView& footer) override;

    std::shared_ptr<ui::CollectionView> collectionView() const { return m_collectionView.lock(); }
    void setCollectionView(std::weak_ptr<ui::CollectionView> collection) { m_collectionView = std::move(collection); }
    std::shared_ptr<ui::CollectionViewDataSource> const& dataSource() const { return m_dataSource; }
    // Gives the grid the object as its data source and reloads it.
    void setDataSource(std::shared_ptr<ui::CollectionViewDataSource> dataSource);
    std::shared_ptr<RefreshTableHeaderViewParam> const& refreshTableHeaderViewParam() const { return m_refreshTableHeaderViewParam; }
    void setRefreshTableHeaderViewParam(std::shared_ptr<RefreshTableHeaderViewParam> param) { m_refreshTableHeaderViewParam = std::move(param); }
    std::shared_ptr<RefreshTableHeaderView> refreshHeaderView() const { return m_refreshHeaderView.lock(); }
    std::shared_ptr<RefreshTableFooterView> refreshFooterView() const { return m_refreshFooterView.lock(); }

private:
    bool loadingNow() const;
    void setModelLoading(bool loading);

    std::weak_ptr<ui::CollectionView> m_collectionView;
    std::shared_ptr<ui::CollectionViewDataSource> m_dataSource;
    std::shared_ptr<RefreshTableHeaderViewParam> m_refreshTableHeaderViewParam;
    std::weak_ptr<RefreshTableHeaderView> m_refreshHeaderView;
    std::weak_ptr<RefreshTableFooterView> m_refreshFooterView;
};

} // namespace kd
