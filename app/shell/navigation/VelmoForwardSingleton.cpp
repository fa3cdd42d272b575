/*
 * Implements the shared router. The single instance lives in a function-local static guarded by a
 * function-local mutex. Its navigation controller is looked up through CurrentNavigation on every
 * request, falling back to the last one found. sharedInstance creates the instance through
 * allocWithZone, which refuses once an instance is stored, and presentModelViewCTL presents from
 * the looked-up controller.
 */
#include "app/shell/navigation/VelmoForwardSingleton.h"

#include "app/shell/navigation/CurrentNavigation.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/NavigationController.h"

namespace app {

namespace {

std::mutex& classLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<VelmoForwardSingleton>& sharedRouter()
{
    static std::shared_ptr<VelmoForwardSingleton> router;
    return router;
}

} // namespace

// The lock is released while the instance is built. If another call stores an instance first,
// allocWithZone returns null and the retry returns the stored one.
std::shared_ptr<VelmoForwardSingleton> VelmoForwardSingleton::sharedInstance()
{
    {
        std::lock_guard lock(classLock());
        if (auto const& router = sharedRouter())
            return router;
    }
    auto router = allocWithZone();
    if (!router)
        return sharedInstance();
    router->initData();
    std::lock_guard lock(classLock());
    sharedRouter() = router;
    return router;
}

std::shared_ptr<VelmoForwardSingleton> VelmoForwardSingleton::allocWithZone()
{
    std::lock_guard lock(classLock());
    if (sharedRouter())
        return nullptr;
    return std::make_shared<VelmoForwardSingleton>();
}

void VelmoForwardSingleton::resetForTesting()
{
    std::lock_guard lock(classLock());
    sharedRouter().reset();
}

// A found controller replaces the stored weak one and is returned. When none is found, the stored
// one is returned instead, which is null once it has been released.
std::shared_ptr<ui::NavigationController> VelmoForwardSingleton::lookUp(bool padRule)
{
    auto current = CurrentNavigation::lookUp(padRule);
    if (!current.found)
        return m_navigationController.lock();
    m_navigationController = current.navigationController;
    return current.navigationController;
}

// On a tablet the tablet rule applies; with no device profile the phone rule is used.
std::shared_ptr<ui::NavigationController> VelmoForwardSingleton::navigationController()
{
    auto profile = base::DeviceProfile::current();
    if (profile && profile->isPad())
        return padNavigationController();
    return lookUp(/*padRule=*/false);
}

std::shared_ptr<ui::NavigationController> VelmoForwardSingleton::padNavigationController()
{
    return lookUp(/*padRule=*/true);
}

// Called only so that the lookup stores whatever controller it finds.
void VelmoForwardSingleton::resetNavigationController()
{
    navigationController();
}

void VelmoForwardSingleton::setNavigationController(std::shared_ptr<ui::NavigationController> const& navigationController)
{
    m_navigationController = navigationController;
}

void VelmoForwardSingleton::presentModelViewCTL(std::shared_ptr<ui::ViewController> const& controller)
{
    if (!controller)
        return;
    auto current = navigationController();
    if (!current)
        return;
    auto given = std::dynamic_pointer_cast<ui::NavigationController>(controller);
    // Does not present a navigation controller whose single page has the same class as the single
    // page of the current one, so the same screen is not opened over itself.
    if (given && given->viewControllers().size() == 1 && current->viewControllers().size() == 1
        && given->viewControllers()[0]->className() == current->viewControllers()[0]->className())
        return;
    // Before system 6.0 the older call presented the same way, without a completion.
    if (kd::isSystemVersionAtLeast("6.0"))
        current->presentViewController(controller, /*animated=*/true, [] {});
    else
        current->presentViewController(controller, /*animated=*/true);
}

} // namespace app
