/*
 * Builds a collection item's view: a content view that fills the cell, and backgrounds kept by
 * CellBackgrounds that show the selected one while the cell is selected or highlighted. Setters
 * store the state, then rerun showSelection so the shown background follows the latest value.
 */
#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/VisibleCells.h"

namespace ui {

void CollectionViewCell::initWithFrame(Rect frame)
{
    View::initWithFrame(frame);
    m_contentView = View::create(bounds());
    // Flexible width and height keep the content view filling the cell when the collection resizes
    // it.
    m_contentView->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    addSubview(m_contentView);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view)
{
    m_backgrounds.setBackgroundView(*this, std::move(view));
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    m_backgrounds.setSelectedBackgroundView(*this, std::move(view));
    // Applied at once, so a cell that is already selected shows the new background without waiting
    // for a state change.
    showSelection();
    setNeedsLayout();
}

void CollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    showSelection();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    showSelection();
}

void CollectionViewCell::showSelection()
{
    m_backgrounds.showSelection(m_selected || m_highlighted);
}

void CollectionViewCell::layoutSubviews()
{
    m_backgrounds.layout(bounds());
}

void CollectionViewCell::touchesEnded(Touches const& touches, Event const& event)
{
    // When tapInContainer, given CollectionView::tapItem, reports false, the touch goes on to
    // View's own handling.
    if (!tapInContainer(*this, &CollectionView::tapItem))
        View::touchesEnded(touches, event);
}

} // namespace ui
