/*
 * Finds the navigation controller that pages open on, starting again from the key window's root on
 * each call and caching nothing.
 */
#include "app/shell/navigation/CurrentNavigation.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace app {

CurrentNavigation CurrentNavigation::lookUp(bool padRule)
{
    auto window = ui::Application::shared().keyWindow();
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(window ? window->rootViewController() : nullptr);
    if (!root)
        return {};
    if (padRule) {
        auto const& children = root->viewControllers();
        if (!children.empty()) {
            // With one child the first is used, with two or more the second. A child that is not a
            // navigation controller leaves the root as it is.
            auto child = children.size() >= 2 ? children[1] : children[0];
            if (auto nested = std::dynamic_pointer_cast<ui::NavigationController>(child))
                root = nested;
        }
    }
    // Only a controller presented by the root itself is considered; deeper presentations are not
    // followed.
    std::shared_ptr<ui::ViewController> container = root->presentedViewController();
    if (!container)
        container = root;
    std::shared_ptr<ui::ViewController> top = container;
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(container))
        top = navigation->topViewController();
    // found stays true even when the top controller has no navigation controller, so the caller
    // gets null rather than keeping what it had.
    return { true, top ? top->navigationController() : nullptr };
}

} // namespace app
