#include "app/startup/VelmoStartupLaunch.h"
#include "app/startup/crash/KDErrorLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Window.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include <cstdlib>
#include <ostream>

// The start-up pieces the app's own launch leaves out, run as code that starts them would: the
// start-up loader with its start advert and update offer, and the crash report's handlers.

namespace mirelle {

namespace {

std::shared_ptr<app::VelmoStartupLaunch>& startupRun()
{
    static std::shared_ptr<app::VelmoStartupLaunch> run;
    return run;
}

bool runStartupLoader(Console& console, Console::Line const&)
{
    if (startupRun())
        return console.fail("startup: the start-up loader has run in this run already (a start runs it once)");
    auto delegate = ui::Application::shared().delegate();
    auto window = delegate ? delegate->window() : nullptr;
    if (!window)
        return console.fail("startup: the app has no window yet");
    bool const firstRun = app::VelmoStartupLaunch::isFirstRun();
    startupRun() = app::VelmoStartupLaunch::start(window, firstRun);
    console.out() << "the start-up loader asks for the configuration, the URL filter and the start banners\n";
    if (firstRun)
        console.out() << "no start banner is stored yet: this run stores them and fetches the first one's pictures, and shows no advert and no "
                         "update offer (a later run's startup does)\n";
    return true;
}

bool installCrashHandlers(Console& console, Console::Line const&)
{
    app::KDErrorLog::installSignalHandlers();
    console.out() << "the crash report's handlers are installed for the rest of the run (abort, illegal instruction, bad memory access, "
                     "arithmetic error, bus error, broken pipe): a crash leaves its signal, which the next start offers to send\n";
    return true;
}

} // namespace

void addStartupCommands(Console& console)
{
    // The report a crash left while the handlers were installed: the crash report handles it now,
    // on the main thread of this start.
    app::KDErrorLog::offerPendingReport();
    console.addCommand(Console::touching({ "startup", "startup",
        "run the start-up loader as start-up code would: configuration, URL filter and start banners, then the start advert and the update offer",
        runStartupLoader }));
    console.addCommand({ "crashhandler", "crashhandler",
        "install the crash report's signal handlers for the rest of the run (then a crash leaves a report the next start offers)",
        installCrashHandlers });
    console.addCommand({ "crash", "crash", "end the app as a crash does (after crashhandler, the next start offers a report)",
        [](Console&, Console::Line const&) -> bool {
            // The terminal is left as the console found it, as the crash report's handler
            // doesn't know it.
            Console::restoreTerminal();
            std::abort();
        } });
}

} // namespace mirelle
