#include "framework/KDUI/KDCollectionViewCell.h"

#include "platform/base/ClassRegistry.h"

namespace kd {

namespace {

base::ClassRegistration<KDCollectionViewCell> const registration("CollectionViewCell");

} // namespace

void KDCollectionViewCell::setObject(base::Value const& object)
{
    if (object == m_item)
        return;
    m_item = object;
}

} // namespace kd
