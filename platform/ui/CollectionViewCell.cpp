#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/CollectionView.h"

namespace ui {

void CollectionViewCell::initWithFrame(Rect frame)
{
    View::initWithFrame(frame);
    m_contentView = View::create(bounds());
    m_contentView->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    addSubview(m_contentView);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView)
        insertSubviewAt(m_backgroundView, 0);
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = std::move(view);
    if (m_selectedBackgroundView)
        insertSubviewAt(m_selectedBackgroundView, m_backgroundView ? 1 : 0);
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
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setHidden(!(m_selected || m_highlighted));
}

void CollectionViewCell::layoutSubviews()
{
    if (m_backgroundView)
        m_backgroundView->setFrame(bounds());
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(bounds());
}

void CollectionViewCell::touchesEnded(Touches const& touches, Event const& event)
{
    for (auto view = superview(); view; view = view->superview()) {
        auto collection = std::dynamic_pointer_cast<CollectionView>(view);
        if (!collection)
            continue;
        if (auto path = collection->indexPathForCell(this)) {
            collection->tapItem(*path);
            return;
        }
    }
    View::touchesEnded(touches, event);
}

} // namespace ui
