/*
 * Keeps one shared edit menu. showMenu stores the items, a weak link to the target view and the
 * rectangle. The menu counts as shown only while that view is in a window that isn't hidden, and
 * tapping an item hides the menu before its action runs.
 */
#include "platform/ui/MenuController.h"

#include "platform/ui/SystemTexts.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

MenuController& MenuController::shared()
{
    static MenuController menu;
    return menu;
}

void MenuController::resetForTesting()
{
    *this = MenuController();
}

std::string MenuController::copyTitle()
{
    return systemText(SystemText::Copy);
}

void MenuController::showMenu(std::vector<Item> items, std::shared_ptr<View> const& view, Rect targetRect)
{
    m_items = std::move(items);
    m_view = view;
    m_rect = targetRect;
    // A menu with no items or no view is still stored but never counts as shown.
    m_visible = !m_items.empty() && view;
}

void MenuController::hideMenu()
{
    m_visible = false;
    m_items.clear();
    m_view.reset();
}

bool MenuController::isMenuVisible() const
{
    auto view = m_view.lock();
    return m_visible && view && view->window() && !view->window()->isHidden();
}

std::vector<std::string> MenuController::itemTitles() const
{
    std::vector<std::string> titles;
    if (!isMenuVisible())
        return titles;
    for (auto const& item : m_items)
        titles.push_back(item.title);
    return titles;
}

bool MenuController::tapItem(std::string const& title)
{
    if (!isMenuVisible())
        return false;
    for (auto const& item : m_items) {
        if (item.title != title)
            continue;
        // The action is copied first because hideMenu clears m_items, which owns the item being
        // read.
        auto action = item.action;
        hideMenu();
        if (action)
            action();
        return true;
    }
    return false;
}

} // namespace ui
