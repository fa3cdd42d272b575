#include "tools/mirelle/Boot.h"

#include "app/shell/InstallApp.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace mirelle {

namespace {

char const* const appDelegateClass = "QNAppDelegate";

// The phone while the app has no delegate: a window saying so, so the console still runs.
class BarePhoneDelegate : public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(ui::Application&, base::Dictionary const&) override
    {
        m_window = ui::Window::create(ui::Screen::main().bounds());
        auto controller = ui::ViewController::create();
        auto label = ui::Label::create({ 20, 200, ui::Screen::main().bounds().width() - 40, 40 });
        label->setText("Mirelle: the app delegate is not in this build yet");
        controller->view()->addSubview(label);
        m_window->setRootViewController(controller);
        m_window->makeKeyAndVisible();
        return true;
    }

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
    // What the app delegate does first, so the app's own parts are in place.
    app::installApp();
    auto delegate = std::make_shared<BarePhoneDelegate>();
    application.setDelegate(delegate);
    delegate->applicationDidFinishLaunchingWithOptions(application, options.launchOptions);
    application.becomeActive();
    return true;
}

} // namespace mirelle
