#include "app/shell/navigation/QNForwardSingleton.h"
#include "app/shell/navigation/VelmoForwardSegue.h"
#include "platform/ui/NavigationController.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

namespace mirelle {

namespace {

// The personal centre's way into the addresses: the list in its manage mode, pushed on the
// navigation in front.
bool addresses(Console& console, Console::Line const&)
{
    auto navigation = app::QNForwardSingleton::sharedInstance()->navigationController();
    auto top = navigation ? navigation->topViewController() : nullptr;
    if (!top)
        return console.fail("no screen to open the address list from");
    base::Dictionary params;
    params.set(app::VelmoForwardSegue::routeKey, "VelmoAddress");
    if (!app::VelmoForwardSegue::ForwardTo(params, top))
        return console.fail("the address list didn't open");
    console.out() << "opened the address list\n";
    return true;
}

} // namespace

void addAddressCommands(Console& console)
{
    console.addCommand({ "addresses", "addresses", "open the delivery-address list (as the personal centre does)", addresses });
}

} // namespace mirelle
