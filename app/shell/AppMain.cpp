#include "app/shell/AppMain.h"

#include "app/shell/ShellClasses.h"
#include "app/shell/delegate/QNAppDelegate.h"
#include "platform/ui/Application.h"

namespace app {

// The delegate is made by class name, so its class is registered before the platform asks; the
// delegate's initialiser then runs installApp() for everything else.
int applicationMain(int argc, char** argv)
{
    registerShellClasses();
    return ui::Application::main(argc, argv, QNAppDelegate::staticClassName());
}

bool bootApp(base::Dictionary const& launchOptions)
{
    registerShellClasses();
    return ui::Application::shared().launch(QNAppDelegate::staticClassName(), launchOptions);
}

} // namespace app
