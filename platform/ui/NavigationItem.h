#pragma once

#include "platform/base/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class BarItem;
class NavigationBar;
class View;

// What a controller shows in a navigation bar while it is on top: a title or title view, the
// items on either side, and the back item the next controller's bar shows to return here. The
// bar that holds the item shows each change at once.
class NavigationItem : public base::Object {
    BASE_CLASS(NavigationItem)
public:
    static std::shared_ptr<NavigationItem> create(std::string title = {});

    std::string const& title() const { return m_title; }
    void setTitle(std::string title);
    std::shared_ptr<View> const& titleView() const { return m_titleView; }
    void setTitleView(std::shared_ptr<View> view);
    std::shared_ptr<BarItem> const& leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(std::shared_ptr<BarItem> item, bool animated = false);
    std::shared_ptr<BarItem> const& rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(std::shared_ptr<BarItem> item, bool animated = false);
    std::vector<std::shared_ptr<BarItem>> const& leftBarButtonItems() const { return m_lefts; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarItem>> items, bool animated = false);
    std::vector<std::shared_ptr<BarItem>> const& rightBarButtonItems() const { return m_rights; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarItem>> items, bool animated = false);
    std::shared_ptr<BarItem> const& backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(std::shared_ptr<BarItem> item);
    bool hidesBackButton() const { return m_hidesBack; }
    void setHidesBackButton(bool hides, bool animated = false);

    // The bar that shows the item (NavigationBar::setItems sets it).
    void setShownIn(std::weak_ptr<NavigationBar> bar) { m_shownIn = std::move(bar); }

private:
    void changed();

    std::weak_ptr<NavigationBar> m_shownIn;
    std::string m_title;
    std::shared_ptr<View> m_titleView;
    std::shared_ptr<BarItem> m_left;
    std::shared_ptr<BarItem> m_right;
    std::vector<std::shared_ptr<BarItem>> m_lefts;
    std::vector<std::shared_ptr<BarItem>> m_rights;
    std::shared_ptr<BarItem> m_back;
    bool m_hidesBack = false;
};

} // namespace ui
