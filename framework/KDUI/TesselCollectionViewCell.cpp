/*
 * Gives the base waterfall cell a row height of 0 and stores the view, object and index that a
 * data source fills it with.
 */
#include "framework/KDUI/TesselCollectionViewCell.h"

#include "framework/KDUI/TesselCollectionView.h"

namespace kd {

double TesselCollectionViewCell::rowHeightForObject(base::Value const&, double)
{
    return 0.0;
}

void TesselCollectionViewCell::collectionViewFillCellWithObject(std::shared_ptr<TesselCollectionView> const& collectionView, base::Value object, int index)
{
    m_collectionView = collectionView;
    m_object = std::move(object);
    m_index = index;
}

} // namespace kd
