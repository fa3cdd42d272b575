#include "tools/mirelle/Boot.h"

#include "app/shell/InstallApp.h"

namespace mirelle {

bool bootApp(BootOptions const& options, std::string& error)
{
    if (!app::launchApp(options.launchOptions)) {
        error = "can't make the app delegate QNAppDelegate";
        return false;
    }
    return true;
}

} // namespace mirelle
