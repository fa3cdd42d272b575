/*
 * Builds and refreshes the load-more table cell. A label made at init sits in the content view and
 * is placed at each layout from the cell's bounds and item. It takes the item's text when one is
 * set, and its spinner is stopped on reuse.
 */
#include "app/views/list/VelmoLoadMoreCell.h"

#include "app/views/list/LoadMoreCellLabel.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "app/views/loading/VelmoActivityLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace app {

void VelmoLoadMoreCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    VelmoBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    m_activityLabel = makeLoadMoreCellLabel();
    contentView()->addSubview(m_activityLabel);
}

void VelmoLoadMoreCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    if (!m_activityLabel)
        return;
    layoutLoadMoreCellLabel(*m_activityLabel, bounds(), item());
}

void VelmoLoadMoreCell::setObject(base::Value const& object)
{
    VelmoBaseCell::setObject(object);
    // An object that is not a VelmoLoadMoreItem leaves the cell as the base class set it, with the
    // selection style and separator untouched.
    auto loadMore = item().objectAs<VelmoLoadMoreItem>();
    if (!loadMore)
        return;
    if (loadMore->text && m_activityLabel)
        m_activityLabel->label()->setText(*loadMore->text);
    setSelectionStyle(ui::TableCellSelectionStyle::Gray);
    // A load-more row has no separator line.
    if (auto line = lineLayer()) {
        line->removeFromSuperlayer();
        // The stored layer is cleared too, so lineLayer() no longer returns the removed line and a
        // later setObject skips this step.
        setLineLayer({});
    }
}

void VelmoLoadMoreCell::prepareForReuse()
{
    VelmoBaseCell::prepareForReuse();
    if (m_activityLabel && m_activityLabel->isAnimating())
        m_activityLabel->stopAnimating();
}

} // namespace app
