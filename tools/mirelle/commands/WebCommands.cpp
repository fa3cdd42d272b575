#include "app/shell/navigation/QNForwardSingleton.h"
#include "app/shell/navigation/VelmoForwardSegue.h"
#include "framework/Network/HostTable.h"
#include "platform/net/Url.h"
#include "platform/ui/NavigationController.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

namespace mirelle {

namespace {

// "/m/h5/toast.html" on the mobile site's host; any other text as it stands.
std::shared_ptr<net::Url> pageUrl(std::string const& text)
{
    if (!text.starts_with("/"))
        return net::Url::parse(text);
    auto site = net::Url::parse(kd::HostTable::shared().baseUrl("mobileWeb"));
    if (!site)
        return nullptr;
    auto origin = site->scheme() + "://" + site->host();
    if (auto port = site->port())
        origin += ":" + std::to_string(*port);
    return net::Url::parse(origin + text);
}

bool openWebPage(Console& console, Console::Line const& line)
{
    if (line.arguments.empty())
        return console.fail("usage: web URL [TITLE] (a path such as /m/h5/toast.html is on the mobile site)");
    auto url = pageUrl(line.arguments[0]);
    if (!url || !url->isHttp())
        return console.fail("web: not an http or https address: " + line.arguments[0]);
    auto navigation = app::QNForwardSingleton::sharedInstance()->navigationController();
    auto top = navigation ? navigation->topViewController() : nullptr;
    if (!top)
        return console.fail("web: no page to open it from");
    base::Dictionary params { { "url", base::Value(std::static_pointer_cast<base::Object>(url)) },
        { app::VelmoForwardSegue::routeKey, "KDBWebViewCTL@QNInteractionWapWebVCL" } };
    if (line.arguments.size() > 1)
        params.set("title", line.rest.substr(line.rest.find(line.arguments[1])));
    if (!app::VelmoForwardSegue::ForwardTo(base::Value(params), top))
        return console.fail("web: the interaction page could not be opened");
    console.out() << "opened " << url->absoluteString() << " in the interaction page\n";
    return true;
}

} // namespace

void addWebCommands(Console& console)
{
    console.addCommand({ "web", "web URL [TITLE]", "open a web page in the interaction page (its toasts, dialogs and title show on the screen)", openWebPage });
}

} // namespace mirelle
