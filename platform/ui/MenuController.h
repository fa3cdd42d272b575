#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;

// The edit menu a long press brings up over a view ("拷贝", ...): one at a time, shown over a
// rectangle of a view until an item is tapped, another menu replaces it or a touch lands
// elsewhere. Main thread only.
class MenuController {
public:
    struct Item {
        std::string title;
        std::function<void()> action;
    };

    static MenuController& shared();
    void resetForTesting();

    // The title the platform gives its copy item in the phone's language ("拷贝" in Chinese).
    static std::string copyTitle();

    void showMenu(std::vector<Item> items, std::shared_ptr<View> const& view, Rect targetRect);
    void hideMenu();
    // Shown while its view is still in a window.
    bool isMenuVisible() const;
    std::vector<std::string> itemTitles() const;
    std::shared_ptr<View> targetView() const { return m_view.lock(); }
    Rect targetRect() const { return m_rect; }
    // A person taps an item: the menu goes, then the item's action runs. False when the menu
    // isn't up or has no such item.
    bool tapItem(std::string const& title);

private:
    std::vector<Item> m_items;
    std::weak_ptr<View> m_view;
    Rect m_rect;
    bool m_visible = false;
};

} // namespace ui
