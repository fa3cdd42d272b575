/*
 * Finds the navigation controller the user is working on, starting from the key window's root, and
 * keeps it for two routers. VelmoForwardSingleton holds it weakly and recomputes it on each query
 * through currentNavigationController. VelmoPageController holds it strongly and walks a shorter
 * path: the root, what it presents, the top screen, with no tablet step and no fallback.
 * Presenting recomputes the current controller first and then goes through
 * presentOnCurrentNavigation.
 */
#include "app/navigation/VelmoNavigationVCL.h"

#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/base/Singleton.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

std::shared_ptr<ui::ViewController> keyRoot()
{
    // Null when there is no key window, and then every caller takes its no-root path.
    auto window = ui::Application::shared().keyWindow();
    return window ? window->rootViewController() : nullptr;
}

} // namespace

std::shared_ptr<VelmoForwardSingleton> VelmoForwardSingleton::sharedInstance()
{
    // The first lambda uses new because the constructor is private, which std::make_shared cannot
    // reach; the second calls initData on the made instance.
    return base::Singleton<VelmoForwardSingleton>::get([] { return std::shared_ptr<VelmoForwardSingleton>(new VelmoForwardSingleton); },
        [](VelmoForwardSingleton& forward) { forward.initData(); });
}

void VelmoForwardSingleton::resetForTesting()
{
    base::Singleton<VelmoForwardSingleton>::reset();
}

std::shared_ptr<ui::NavigationController> currentNavigationController(std::weak_ptr<ui::NavigationController>& stored, bool tablet)
{
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(keyRoot());
    // A window whose root is not a navigation controller, or no window at all, answers the stored
    // controller. lock() gives null once that controller is gone, and stored is not touched.
    if (!root)
        return stored.lock();
    if (tablet && !root->viewControllers().empty()) {
        auto const& children = root->viewControllers();
        // Tablet layout: with two or more children the second is taken, with one child the first.
        // If that child is not a navigation controller, the root itself is kept.
        auto child = children.size() >= 2 ? children[1] : children[0];
        if (auto nested = std::dynamic_pointer_cast<ui::NavigationController>(child))
            root = nested;
    }
    // A controller presented by the root wins over the root's own stack.
    std::shared_ptr<ui::ViewController> container = root->presentedViewController();
    if (!container)
        container = root;
    std::shared_ptr<ui::ViewController> top = container;
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(container))
        top = navigation->topViewController();
    auto current = top ? top->navigationController() : nullptr;
    // Overwritten even with null, so a later no-root call then answers null too.
    stored = current;
    return current;
}

void presentOnCurrentNavigation(std::shared_ptr<ui::NavigationController> const& current,
    std::shared_ptr<ui::ViewController> const& controller)
{
    if (!current || !controller)
        return;
    if (auto presented = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
        auto const& mine = presented->viewControllers();
        auto const& theirs = current->viewControllers();
        // Only one-page stacks on both sides are compared, and only by the class of their single
        // screen against the current controller's own stack, not against what it presents.
        if (mine.size() == 1 && theirs.size() == 1 && mine[0]->className() == theirs[0]->className())
            return;
    }
    current->presentViewController(controller, /*animated=*/true, [] {});
}

std::shared_ptr<ui::NavigationController> VelmoForwardSingleton::navigationController()
{
    // On a phone the tablet step is skipped; padNavigationController always takes it. Both write
    // the same stored controller.
    return currentNavigationController(m_navigationController, kd::isPad());
}

std::shared_ptr<ui::NavigationController> VelmoForwardSingleton::padNavigationController()
{
    return currentNavigationController(m_navigationController, true);
}

void VelmoForwardSingleton::presentModelViewCTL(std::shared_ptr<ui::ViewController> const& controller)
{
    presentOnCurrentNavigation(navigationController(), controller);
}

std::shared_ptr<VelmoPageController> VelmoPageController::shareInstance()
{
    // Made on first call with a public constructor; a function-local static, so it is never reset.
    static auto const shared = std::make_shared<VelmoPageController>();
    return shared;
}

std::shared_ptr<ui::NavigationController> VelmoPageController::navigationController()
{
    // With no key window (or no root) there is no top screen either: the stored controller is
    // cleared all the same, so a controller that is gone from the screen isn't answered.
    auto root = keyRoot();
    if (root) {
        if (auto presented = root->presentedViewController())
            root = presented;
    }
    // A root that is not a navigation controller is its own top screen; its navigationController()
    // may be null.
    std::shared_ptr<ui::ViewController> top = root;
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(root))
        top = navigation->topViewController();
    m_navigationController = top ? top->navigationController() : nullptr;
    return m_navigationController;
}

} // namespace app
