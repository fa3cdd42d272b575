/*
 * A grid controller that keeps its data source and passes the grid's scroll events to a load
 * cycle. The cycle pages only by the model and never announces a footer. The data source is held
 * here and handed to the grid, and the grid is detached from it on destruction.
 */
#include "framework/KDUI/KDCollectionViewCTL.h"

#include "framework/Core/Utilities/KDUIFunctions.h"

namespace kd {

KDCollectionViewCTL::KDCollectionViewCTL()
    : m_loadCycle(*this, *this, { .pagesByModelOnly = true, .announcesFooter = false })
{
}

KDCollectionViewCTL::~KDCollectionViewCTL()
{
    // If the grid outlives the controller, it is cut loose so it cannot call back into it.
    if (auto collection = m_collectionView.lock()) {
        collection->setDelegate({});
        collection->setDataSource({});
    }
}

void KDCollectionViewCTL::loadView()
{
    KDBaseViewCTL::loadView();
    if (isPad())
        setViewRectPad(padLandscapeFrame(view()->frame()));
}

void KDCollectionViewCTL::setDataSource(std::shared_ptr<ui::CollectionViewDataSource> dataSource)
{
    // When the source changes, the grid is first cleared of it and then handed the new one. A call
    // with the same source still reattaches it and reloads, so it can serve as a refresh. With no
    // grid yet, the source is only stored for later.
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
    m_loadCycle.scrolled(scrollView);
}

void KDCollectionViewCTL::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool)
{
    m_loadCycle.endedDragging(scrollView);
}

} // namespace kd
