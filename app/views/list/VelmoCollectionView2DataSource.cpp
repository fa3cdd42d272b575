/*
 * Passes each cell the toolkit makes to the delegate before returning it.
 */
#include "app/views/list/VelmoCollectionView2DataSource.h"

namespace app {

std::shared_ptr<ui::CollectionViewCell> VelmoCollectionView2DataSource::collectionViewCellForItemAtIndexPath(ui::CollectionView& collection, ui::IndexPath path)
{
    auto cell = KDCollectionViewDataSource::collectionViewCellForItemAtIndexPath(collection, path);
    // Only when the delegate is still alive and a cell was made. The cell is returned either way.
    if (auto listener = delegate(); listener && cell)
        listener->collectionViewWillDisplayCellForItemAtIndexPath(collection, *cell, path);
    return cell;
}

} // namespace app
