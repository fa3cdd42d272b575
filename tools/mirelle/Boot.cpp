#include "tools/mirelle/Boot.h"

#include "app/shell/InstallApp.h"
#include "app/shell/navigation/VelmoForwardSegue.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace mirelle {

namespace {

char const* const appDelegateClass = "QNAppDelegate";

// Until the app has its delegate: what its launch ends in, the window with the home tab
// container of the main storyboard in a navigation controller that drags back.
class InterimDelegate : public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(ui::Application&, base::Dictionary const&) override
    {
        app::installApp();
        m_window = ui::Window::create(ui::Screen::main().bounds());
        auto tabs = app::VelmoForwardSegue::LoadViewControllerFromStoryboard("Main", "QNHomeTabVCL");
        if (!tabs)
            return false;
        auto navigation = kd::KDUINavigationController::create(tabs);
        navigation->setCanDragBack(true);
        m_window->setRootViewController(navigation);
        m_window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<ui::Window> window() const override { return m_window; }

private:
    std::shared_ptr<ui::Window> m_window;
};

} // namespace

bool bootApp(BootOptions const& options, std::string& error)
{
    auto& application = ui::Application::shared();
    app::registerAllClasses();
    if (base::ClassRegistry::shared().isRegistered(appDelegateClass)) {
        if (!application.launch(appDelegateClass, options.launchOptions)) {
            error = std::string("can't make the app delegate ") + appDelegateClass;
            return false;
        }
        return true;
    }
    auto delegate = std::make_shared<InterimDelegate>();
    application.setDelegate(delegate);
    if (!delegate->applicationDidFinishLaunchingWithOptions(application, options.launchOptions)) {
        error = "the main storyboard has no QNHomeTabVCL";
        return false;
    }
    application.becomeActive();
    return true;
}

} // namespace mirelle
