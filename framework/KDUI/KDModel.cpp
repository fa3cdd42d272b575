/*
 * Sets up an empty row list with room for initialCapacity rows.
 */
#include "framework/KDUI/KDModel.h"

namespace kd {

KDModel::KDModel()
{
    m_items.reserve(initialCapacity);
}

void KDModel::loadItems(base::Value const&, Completion, Failure)
{
}

} // namespace kd
