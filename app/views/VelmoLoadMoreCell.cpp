/*
 * Table row for "load more": an activity label fills the cell, shows the item's text and animates
 * while the item is loading. setObject sets the text and removes the separator line. Layout keeps
 * the animation in step with the item, and reuse stops any running animation.
 */
#include "app/views/VelmoLoadMoreCell.h"

#include "app/views/VelmoActivityLabel.h"
#include "app/views/VelmoLoadMoreItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace app {

void VelmoLoadMoreCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    VelmoBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    // The label starts with the class's initial text; the item's text replaces it once an item is
    // set.
    m_activityLabel = VelmoActivityLabel::create({}, initialText);
    if (auto label = m_activityLabel->label())
        label->setFont(ui::Font::systemFont(16));
    contentView()->addSubview(m_activityLabel);
}

void VelmoLoadMoreCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    if (!m_activityLabel)
        return;
    m_activityLabel->setFrame(bounds());
    if (auto loadMore = item().objectAs<VelmoLoadMoreItem>()) {
        if (loadMore->text)
            m_activityLabel->label()->setText(*loadMore->text);
        // The animation starts or stops only when the item's loading state differs from the
        // label's, so repeated layouts do not restart it.
        if (loadMore->loading != m_activityLabel->isAnimating()) {
            if (loadMore->loading)
                m_activityLabel->startAnimating();
            else
                m_activityLabel->stopAnimating();
        }
    }
    m_activityLabel->layoutSubviews();
}

void VelmoLoadMoreCell::setObject(base::Value const& object)
{
    VelmoBaseCell::setObject(object);
    auto loadMore = item().objectAs<VelmoLoadMoreItem>();
    if (!loadMore)
        return;
    if (loadMore->text && m_activityLabel)
        m_activityLabel->label()->setText(*loadMore->text);
    setSelectionStyle(ui::TableCellSelectionStyle::Gray);
    // A load-more row has no separator line.
    if (auto line = lineLayer()) {
        line->removeFromSuperlayer();
        // The layer is also cleared from the cell, so a second setObject finds no line to remove.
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
