/*
 * Answers a waterfall view's questions from the item list: how many rows, which object is at an
 * index, a cell filled with that object, and a row height. Both the cell and the height go through
 * collectionViewCellClassForObject, so a subclass that overrides it changes both what is made and
 * how tall it is.
 */
#include "app/views/list/VelmoCollectionViewDataSource.h"

namespace app {

base::Value VelmoCollectionViewDataSource::collectionViewObjectForRowAtIndexPath(kd::TesselCollectionView&, int index)
{
    // A negative index, or one at or past the count, gives an empty value; e.g. with 3 items, both
    // -1 and 3 return empty.
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
        return {};
    return m_items[static_cast<std::size_t>(index)];
}

kd::TesselCellClass const& VelmoCollectionViewDataSource::collectionViewCellClassForObject(kd::TesselCollectionView&, base::Value const&)
{
    return kd::tesselCellClass<kd::TesselCollectionViewCell>();
}

int VelmoCollectionViewDataSource::numberOfViewsInCollectionView(kd::TesselCollectionView&)
{
    return static_cast<int>(m_items.size());
}

std::shared_ptr<ui::View> VelmoCollectionViewDataSource::collectionViewCellForRowAtIndex(kd::TesselCollectionView& view, int index)
{
    auto object = collectionViewObjectForRowAtIndexPath(view, index);
    auto const& cellClass = collectionViewCellClassForObject(view, object);
    // The idle cell is dequeued as the base cell type, not the object's class; the class makes a
    // new cell only when no idle one exists.
    std::shared_ptr<kd::TesselCollectionViewCell> cell = view.dequeueReusableViewForClass<kd::TesselCollectionViewCell>();
    if (!cell)
        cell = cellClass.make();
    if (cell)
        cell->collectionViewFillCellWithObject(base::sharedFrom(&view), std::move(object), index);
    return cell;
}

double VelmoCollectionViewDataSource::collectionViewHeightForRowAtIndex(kd::TesselCollectionView& view, int index)
{
    auto object = collectionViewObjectForRowAtIndexPath(view, index);
    return collectionViewCellClassForObject(view, object).rowHeightForObject(object, view.colWidth());
}

} // namespace app
