/*
 * Keeps a lazily created shared page controller. Its navigation controller is recomputed from the
 * key window on every request, replacing whatever setNavigationController stored.
 */
#include "app/shell/navigation/VelmoPageController.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

std::shared_ptr<VelmoPageController>& sharedController()
{
    static std::shared_ptr<VelmoPageController> controller;
    return controller;
}

} // namespace

std::shared_ptr<VelmoPageController> VelmoPageController::shareInstance()
{
    auto& controller = sharedController();
    if (!controller)
        controller = std::make_shared<VelmoPageController>();
    return controller;
}

void VelmoPageController::resetForTesting()
{
    sharedController().reset();
}

// Example: a root that presents a navigation stack yields the navigation controller of that
// stack's top screen. With no key window, or a top screen without a navigation controller, the
// stored value is cleared and null is returned.
std::shared_ptr<ui::NavigationController> VelmoPageController::navigationController()
{
    auto window = ui::Application::shared().keyWindow();
    std::shared_ptr<ui::ViewController> root = window ? window->rootViewController() : nullptr;
    // Only one level of presentation is followed.
    if (root && root->presentedViewController())
        root = root->presentedViewController();
    std::shared_ptr<ui::ViewController> top = root;
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(root))
        top = navigation->topViewController();
    m_navigationController.reset();
    if (top && top->navigationController())
        m_navigationController = top->navigationController();
    return m_navigationController;
}

} // namespace app
