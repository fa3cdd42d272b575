/*
 * Lays out one toolbar row: setItems swaps the subviews for the items' views, and layoutSubviews
 * measures the fixed parts, then gives the leftover width to flexible spaces.
 */
#include "platform/ui/Toolbar.h"

#include "platform/ui/BarItem.h"

#include <algorithm>

namespace ui {

void Toolbar::setItems(std::vector<std::shared_ptr<BarItem>> items, bool)
{
    // Only views this toolbar added are removed; items without a view add no subview.
    for (auto const& view : m_itemViews)
        view->removeFromSuperview();
    m_itemViews.clear();
    m_items = std::move(items);
    for (auto const& item : m_items) {
        if (auto view = item->view()) {
            addSubview(view);
            m_itemViews.push_back(view);
        }
    }
    setNeedsLayout();
}

void Toolbar::layoutSubviews()
{
    // Widths of everything but the flexible spaces, and the gaps between neighbours.
    double used = 0;
    int flexible = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        auto const& item = m_items[i];
        if (item->isFlexibleSpace())
            ++flexible;
        else if (item->isSpace())
            used += item->width();
        else
            used += item->view()->frame().width();
        // The gap goes only between two items that are not spaces: [button, button] adds 8,
        // [button, space, button] adds none.
        if (i > 0 && !item->isSpace() && !m_items[i - 1]->isSpace())
            used += gap;
    }
    // E.g. width 320, used 100: slack 320 − 24 − 100 = 196, so two flexible spaces get 98 each;
    // crowded items clamp slack at 0.
    double slack = std::max(0.0, bounds().width() - 2 * margin - used);
    double share = flexible ? slack / flexible : 0;

    double x = margin;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        auto const& item = m_items[i];
        if (i > 0 && !item->isSpace() && !m_items[i - 1]->isSpace())
            x += gap;
        if (item->isFlexibleSpace()) {
            x += share;
            continue;
        }
        if (item->isSpace()) {
            x += item->width();
            continue;
        }
        auto view = item->view();
        Size size = view->frame().size;
        // Only x comes from layout; the size stays and y centres it: height 44 with a 30-high view
        // gives y 7.
        view->setFrame({ x, (bounds().height() - size.height) / 2, size.width, size.height });
        x += size.width;
    }
}

} // namespace ui
