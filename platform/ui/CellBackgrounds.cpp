/*
 * Swaps a cell's two background views in and out of the cell and keeps them filling its bounds.
 */
#include "platform/ui/CellBackgrounds.h"

#include "platform/ui/View.h"

namespace ui {

void CellBackgrounds::setBackgroundView(View& cell, std::shared_ptr<View> view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    // Index 0 puts the background behind every other subview of the cell.
    if (m_backgroundView)
        cell.insertSubviewAt(m_backgroundView, 0);
}

void CellBackgrounds::setSelectedBackgroundView(View& cell, std::shared_ptr<View> view)
{
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = std::move(view);
    // The selected background goes just above the background, or at the very back when there is
    // none.
    if (m_selectedBackgroundView)
        cell.insertSubviewAt(m_selectedBackgroundView, m_backgroundView ? 1 : 0);
}

void CellBackgrounds::showSelection(bool on)
{
    // Without a selected background view, selection shows nothing here.
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setHidden(!on);
}

void CellBackgrounds::layout(Rect bounds)
{
    if (m_backgroundView)
        m_backgroundView->setFrame(bounds);
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(bounds);
}

} // namespace ui
