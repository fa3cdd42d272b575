/*
 * Keeps one dot subview per page. setNumberOfPages adds or removes dots at the end to match the
 * count and keeps the current page in range. Every setter ends in refresh, which colours and hides
 * the dots and asks for layout. layoutSubviews centres the row using the width from
 * sizeForNumberOfPages.
 */
#include "platform/ui/PageDots.h"

#include "platform/ui/Layer.h"

#include <algorithm>

namespace ui {

void PageDots::setNumberOfPages(int pages)
{
    // A negative count becomes 0.
    m_pages = std::max(0, pages);
    while (static_cast<int>(m_dots.size()) > m_pages) {
        m_dots.back()->removeFromSuperview();
        m_dots.pop_back();
    }
    while (static_cast<int>(m_dots.size()) < m_pages) {
        auto dot = View::create({ 0, 0, dotSize, dotSize });
        dot->setUserInteractionEnabled(false);
        dot->layer()->setCornerRadius(dotSize / 2);
        addSubview(dot);
        m_dots.push_back(dot);
    }
    // Keeps the current page in range: going from 5 pages at page 4 to 3 pages makes it page 2,
    // and 0 pages gives page 0.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    refresh();
}

void PageDots::setCurrentPage(int page)
{
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    refresh();
}

void PageDots::setHidesForSinglePage(bool on)
{
    m_hidesForSinglePage = on;
    refresh();
}

void PageDots::setPageIndicatorTintColor(Color color)
{
    m_tint = color;
    refresh();
}

void PageDots::setCurrentPageIndicatorTintColor(Color color)
{
    m_currentTint = color;
    refresh();
}

void PageDots::refresh()
{
    // The dots hide only when hidesForSinglePage is on and there are 0 or 1 pages.
    bool hide = m_hidesForSinglePage && m_pages <= 1;
    for (int i = 0; i < static_cast<int>(m_dots.size()); ++i) {
        m_dots[i]->setHidden(hide);
        m_dots[i]->setBackgroundColor(i == m_current ? m_currentTint : m_tint);
    }
    setNeedsLayout();
}

Size PageDots::sizeForNumberOfPages(int pages) const
{
    // For 3 pages the width is 3 × 7 + 2 × 9 = 39; the height is always 37.
    double width = pages > 0 ? pages * dotSize + (pages - 1) * dotSpacing : 0;
    return { width, 37 };
}

void PageDots::layoutSubviews()
{
    double width = sizeForNumberOfPages(m_pages).width;
    // x is negative when the row is wider than the bounds, so the dots then spill out equally on
    // both sides.
    double x = (bounds().width() - width) / 2;
    double y = (bounds().height() - dotSize) / 2;
    for (auto const& dot : m_dots) {
        dot->setFrame({ x, y, dotSize, dotSize });
        x += dotSize + dotSpacing;
    }
}

} // namespace ui
