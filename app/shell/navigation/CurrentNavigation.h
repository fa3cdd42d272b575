#pragma once

#include <memory>

namespace ui {
class NavigationController;
}

namespace app {

// The routers' rule for the navigation controller that pages open on. When the key window's
// root is a navigation controller: the controller it presents, else the root, is the container;
// the container's top controller (its own top when it is a navigation controller) gives its
// navigation controller, or none. `found` is false when the root is no navigation controller
// (the caller then keeps what it had). `padRule` first replaces the root by its first child, or
// its second when it has two or more, when that child is itself a navigation controller.
struct CurrentNavigation {
    bool found = false;
    std::shared_ptr<ui::NavigationController> navigationController;

    static CurrentNavigation lookUp(bool padRule = false);
};

} // namespace app
