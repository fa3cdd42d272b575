/*
 * Keeps a cell's row object, skipping the assignment when the object is equal to the stored one.
 */
#include "framework/KDUI/KDTableViewCell.h"

namespace kd {

void KDTableViewCell::setObject(base::Value const& object)
{
    if (object == m_item)
        return;
    m_item = object;
}

} // namespace kd
