#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDListLoadCycle.h"
#include "platform/ui/CollectionView.h"

#include <memory>

namespace kd {

// The base of the grid screens: the grid counterpart of KDTableViewCTL, with the same load
// cycle (KDListLoadCycle: pull-to-refresh header, load-more footer). Its paging state is always
// the screen's model (loading, pageNumber, hasNext); without a model the grid reads as not
// loading with no next page, so a pull still asks for items (loadItems) and the footer asks for
// none.
//
// The screen makes its grid, sets collectionView and makes the controller the grid's delegate.
// The grid, the header and the footer are held weakly, the data source strongly. Main thread only.
class KDCollectionViewCTL : public KDBaseViewCTL
    , public ui::CollectionViewDataSource
    , public ui::CollectionViewDelegate
    , public KDListLoadHost {
    BASE_CLASS(KDCollectionViewCTL)
public:
    KDCollectionViewCTL();
    ~KDCollectionViewCTL() override;

    // On a tablet, viewRectPad becomes the view's frame turned to landscape.
    void loadView() override;

    // The data source object feeds the grid, never the controller.
    int numberOfSectionsInCollectionView(ui::CollectionView&) override { return 0; }
    int collectionViewNumberOfItemsInSection(ui::CollectionView&, int) override { return 0; }
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override { return nullptr; }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;

    std::shared_ptr<ui::ScrollView> listScrollView() override { return m_collectionView.lock(); }
    std::shared_ptr<KDModel> listModel() const override { return model(); }
    KDListLoadCycle& loadCycle() override { return m_loadCycle; }
    KDListLoadCycle const& loadCycle() const override { return m_loadCycle; }

    std::shared_ptr<ui::CollectionView> collectionView() const { return m_collectionView.lock(); }
    void setCollectionView(std::weak_ptr<ui::CollectionView> collection) { m_collectionView = std::move(collection); }
    std::shared_ptr<ui::CollectionViewDataSource> const& dataSource() const { return m_dataSource; }
    // Gives the grid the object as its data source and reloads it.
    virtual void setDataSource(std::shared_ptr<ui::CollectionViewDataSource> dataSource);
    std::shared_ptr<RefreshTableHeaderViewParam> const& refreshTableHeaderViewParam() const { return m_loadCycle.headerParam(); }
    void setRefreshTableHeaderViewParam(std::shared_ptr<RefreshTableHeaderViewParam> param) { m_loadCycle.setHeaderParam(std::move(param)); }
    std::shared_ptr<RefreshTableHeaderView> refreshHeaderView() const { return m_loadCycle.refreshHeaderView(); }
    std::shared_ptr<RefreshTableFooterView> refreshFooterView() const { return m_loadCycle.refreshFooterView(); }

private:
    std::weak_ptr<ui::CollectionView> m_collectionView;
    KDListLoadCycle m_loadCycle;
    std::shared_ptr<ui::CollectionViewDataSource> m_dataSource;
};

} // namespace kd
