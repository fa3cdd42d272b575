#include "platform/ui/NavigationItem.h"

#include "platform/ui/BarItem.h"

namespace ui {

std::shared_ptr<NavigationItem> NavigationItem::create(std::string title)
{
    auto item = std::make_shared<NavigationItem>();
    item->m_title = std::move(title);
    return item;
}

// The single item and the list describe the same side: setting one resets the other to match.
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarItem> item, bool)
{
    m_left = std::move(item);
    m_lefts.clear();
    if (m_left)
        m_lefts.push_back(m_left);
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarItem> item, bool)
{
    m_right = std::move(item);
    m_rights.clear();
    if (m_right)
        m_rights.push_back(m_right);
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarItem>> items, bool)
{
    m_lefts = std::move(items);
    m_left = m_lefts.empty() ? nullptr : m_lefts.front();
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarItem>> items, bool)
{
    m_rights = std::move(items);
    m_right = m_rights.empty() ? nullptr : m_rights.front();
}

void NavigationItem::setHidesBackButton(bool hides, bool)
{
    m_hidesBack = hides;
}

} // namespace ui
