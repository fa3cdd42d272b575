/*
 * Stores a grid cell's item, skipping an object equal to it.
 */
#include "framework/KDUI/KDCollectionViewCell.h"

namespace kd {

void KDCollectionViewCell::setObject(base::Value const& object)
{
    if (object == m_item)
        return;
    m_item = object;
}

} // namespace kd
