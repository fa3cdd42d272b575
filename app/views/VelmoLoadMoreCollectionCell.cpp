/*
 * Collection-view version of the load-more row. It builds its label with the shared load-more
 * helper and leaves layout to layoutLoadMoreCellLabel, passing the cell's bounds and item. It sets
 * the text when a load-more item is given and stops any animation on reuse.
 */
#include "app/views/VelmoLoadMoreCollectionCell.h"

#include "app/views/LoadMoreCellLabel.h"
#include "app/views/VelmoActivityLabel.h"
#include "app/views/VelmoLoadMoreItem.h"
#include "platform/ui/Label.h"

namespace app {

void VelmoLoadMoreCollectionCell::initWithFrame(ui::Rect frame)
{
    KDCollectionViewCell::initWithFrame(frame);
    m_activityLabel = makeLoadMoreCellLabel();
    contentView()->addSubview(m_activityLabel);
}

void VelmoLoadMoreCollectionCell::layoutSubviews()
{
    KDCollectionViewCell::layoutSubviews();
    if (!m_activityLabel)
        return;
    // The helper gets the whole bounds and the item; nothing else is laid out here.
    layoutLoadMoreCellLabel(*m_activityLabel, bounds(), item());
}

void VelmoLoadMoreCollectionCell::setObject(base::Value const& object)
{
    KDCollectionViewCell::setObject(object);
    auto loadMore = item().objectAs<VelmoLoadMoreItem>();
    if (loadMore && loadMore->text && m_activityLabel)
        m_activityLabel->label()->setText(*loadMore->text);
}

void VelmoLoadMoreCollectionCell::prepareForReuse()
{
    KDCollectionViewCell::prepareForReuse();
    if (m_activityLabel && m_activityLabel->isAnimating())
        m_activityLabel->stopAnimating();
}

} // namespace app
