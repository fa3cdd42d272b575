/*
 * Keeps one router that opens account pages modally and pushes registration pages on whichever
 * navigation controller is current. Each open first resolves that controller from the key window
 * and remembers it weakly as a fallback for when the root is no navigation controller. Modal pages
 * are made by class name and wrapped in the home navigation controller. They are presented unless
 * the current controller holds a single page of the same class. Sign-in opens go to an installable
 * usage-event logger.
 */
#include "app/shell/navigation/QNForwardSingleton.h"

#include "app/shell/navigation/QNHomeNavigationViewCTL.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

std::shared_ptr<QNForwardSingleton>& instance()
{
    // Made lazily by sharedInstance and dropped by resetForTesting, so the next sharedInstance
    // call builds a fresh router.
    static std::shared_ptr<QNForwardSingleton> shared;
    return shared;
}

QNForwardSingleton::UsageEventLogger& usageEventLogger()
{
    static QNForwardSingleton::UsageEventLogger logger;
    return logger;
}

} // namespace

void QNForwardSingleton::setUsageEventLogger(UsageEventLogger logger)
{
    usageEventLogger() = std::move(logger);
}

void QNForwardSingleton::logUsageEvent(std::string const& event)
{
    // With no logger installed the event is dropped.
    if (auto const& logger = usageEventLogger())
        logger(event);
}

std::shared_ptr<QNForwardSingleton> QNForwardSingleton::sharedInstance()
{
    auto& shared = instance();
    if (!shared)
        shared = std::make_shared<QNForwardSingleton>();
    return shared;
}

void QNForwardSingleton::resetForTesting()
{
    instance().reset();
}

std::shared_ptr<ui::NavigationController> QNForwardSingleton::navigationController()
{
    auto window = ui::Application::shared().keyWindow();
    auto root = window ? std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController()) : nullptr;
    // When the root is no navigation controller, the last controller found is returned. It is held
    // weakly, so it may have gone.
    if (!root)
        return m_navigationController.lock();
    std::shared_ptr<ui::ViewController> container = root->presentedViewController();
    if (!container)
        container = root;
    std::shared_ptr<ui::ViewController> top = container;
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(container))
        top = navigation->topViewController();
    auto current = top ? top->navigationController() : nullptr;
    // Each lookup from a navigation-controller root overwrites the remembered controller, even
    // with null.
    m_navigationController = current;
    return current;
}

void QNForwardSingleton::setNavigationController(std::shared_ptr<ui::NavigationController> const& navigation)
{
    m_navigationController = navigation;
}

void QNForwardSingleton::presentModelViewCTL(std::shared_ptr<ui::ViewController> const& controller)
{
    auto current = navigationController();
    if (!current || !controller)
        return;
    if (auto presented = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
        auto const& mine = presented->viewControllers();
        auto const& theirs = current->viewControllers();
        // A single-page navigation controller is not presented when its page has the same class as
        // the current one's only page, so a second login request does not stack another login
        // sheet.
        if (mine.size() == 1 && theirs.size() == 1 && mine[0]->className() == theirs[0]->className())
            return;
    }
    current->presentViewController(controller, /*animated=*/true);
}

void QNForwardSingleton::openModalAccountPage(char const* className, base::Value const& params, bool logsSignIn)
{
    // Nothing is logged or created without a navigation controller. The login variants log
    // "ologin" before the page is made, so the event is logged even when creation then fails.
    if (!navigationController())
        return;
    if (logsSignIn)
        logUsageEvent("ologin");
    auto page = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(base::ClassRegistry::shared().create(className));
    if (!page) {
        base::logLine(std::string("Router: no page ") + className);
        return;
    }
    // The page gets its parameters before didInitialize, then is presented inside a new home
    // navigation controller.
    page->initWithParams(params);
    page->didInitialize();
    presentModelViewCTL(QNHomeNavigationViewCTL::create(page));
}

void QNForwardSingleton::openAwakeAcountPage(base::Value const& params)
{
    openModalAccountPage("QNPersonalAwakeAcountViewCTL", params, false);
}

void QNForwardSingleton::openLoginPage(base::Value const& params)
{
    openModalAccountPage("QNPersonalLoginViewCTL", params, true);
}

void QNForwardSingleton::openQNAcountLoginPage(base::Value const& params)
{
    openModalAccountPage("QNAcountLoginVCL", params, true);
}

void QNForwardSingleton::pushByClass(char const* className, int pageTag)
{
    // Pushing needs the current navigation controller to be a KDNavigationViewCTL; with any other
    // kind the call does nothing.
    auto navigation = std::dynamic_pointer_cast<kd::KDNavigationViewCTL>(navigationController());
    if (!navigation)
        return;
    // The page is pushed by class name with its tag under pageTagKey: 22 for the register page and
    // 24 for the password page.
    navigation->forwardTo(className, base::Dictionary { { pageTagKey, pageTag } });
}

void QNForwardSingleton::openUserRegistPage(base::Value const&)
{
    pushByClass("QNPersonalRegisterViewCTL", 22);
}

void QNForwardSingleton::openFetchPasswordPage(base::Value const&)
{
    pushByClass("QNPersonalChangePasswordViewCTL", 24);
}

} // namespace app
