/*
 * Holds what a navigation bar shows for one controller. Every setter stores its value and then
 * calls changed(), which tells the bar recorded by setShownIn to show this item again. The single
 * left or right item and the matching item list are kept in step, so after any setter both getters
 * for a side agree.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/BarItem.h"
#include "platform/ui/NavigationBar.h"

namespace ui {

std::shared_ptr<NavigationItem> NavigationItem::create(std::string title)
{
    auto item = std::make_shared<NavigationItem>();
    item->m_title = std::move(title);
    return item;
}

void NavigationItem::changed()
{
    // lock() fails when no bar was set or the bar has been destroyed, so a change to an item that
    // is not shown reaches no bar and does nothing further.
    if (auto bar = m_shownIn.lock())
        bar->itemDidChange(*this);
}

void NavigationItem::setTitle(std::string title)
{
    m_title = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view)
{
    m_titleView = std::move(view);
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarItem> item)
{
    m_back = std::move(item);
    changed();
}

// The single item and the list describe the same side: setting one resets the other to match.
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarItem> item, bool)
{
    m_left = std::move(item);
    m_lefts.clear();
    if (m_left)
        m_lefts.push_back(m_left);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarItem> item, bool)
{
    m_right = std::move(item);
    m_rights.clear();
    if (m_right)
        m_rights.push_back(m_right);
    changed();
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarItem>> items, bool)
{
    m_lefts = std::move(items);
    // The list's first item becomes the single item, and an empty list clears it. For example,
    // setting {a, b} makes leftBarButtonItem() return a.
    m_left = m_lefts.empty() ? nullptr : m_lefts.front();
    changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarItem>> items, bool)
{
    m_rights = std::move(items);
    m_right = m_rights.empty() ? nullptr : m_rights.front();
    changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool)
{
    m_hidesBack = hides;
    changed();
}

} // namespace ui
