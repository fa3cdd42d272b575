#include "framework/KDUI/KDModel.h"

KDModel::KDModel()
{
    m_items.reserve(initialCapacity);
}

void KDModel::loadItems(base::Value const&, Completion, Failure)
{
}
