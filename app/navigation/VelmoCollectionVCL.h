#pragma once

#include "app/navigation/ListScreenRows.h"
#include "app/views/list/VelmoCollectionView2DataSource.h"
#include "framework/KDUI/KDCollectionViewCTL.h"
#include "framework/Network/KDErrorDescription.h"

#include <memory>

namespace app {

// The grid screen shared with the sibling app: the grid twin of VelmoTableVCL, with the app's
// load-more grid cell, the end-of-refresh messages and the failures shown as the page tip, the
// failed load-more item or a text tip (a 401 ends quietly). It follows the cells of its
// VelmoCollectionView2DataSource to load the next page when the load-more item shows, through
// the next-page gate of the list screens. Only a storyboard scene makes one. Main thread only.
class VelmoCollectionVCL : public kd::KDCollectionViewCTL
    , public VelmoCollectionView2DataSourceDelegate
    , public listrows::PagedScreen {
    BASE_CLASS(VelmoCollectionVCL)
public:
    static constexpr char const* loadMoreFailedText = "加载失败，点击重试";

    void viewDidLoad() override;
    void doneLoadingHeaderRefresh() override;
    void dealError(kd::KDErrorDescription const& error) override;
    bool resetLoadMoreItem(base::Value const& row);
    void resetLoadMoreState();
    void collectionViewWillDisplayCellForItemAtIndexPath(ui::CollectionView& collection, ui::CollectionViewCell& cell, ui::IndexPath path) override;
    void startRefreshHeaderLoading() override;
    void firstPageRequested() override;
    listrows::NextPageGate::List nextPageList() override;
    void setDataSource(std::shared_ptr<ui::CollectionViewDataSource> dataSource) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collection, ui::IndexPath path) override;

    std::shared_ptr<kd::KDErrorDescription> const& netErrorDescription() const { return m_netErrorDescription; }
    void setNetErrorDescription(std::shared_ptr<kd::KDErrorDescription> error) { m_netErrorDescription = std::move(error); }

private:
    std::shared_ptr<kd::KDErrorDescription> m_netErrorDescription;
    bool m_refreshFailing = false;
};

} // namespace app
