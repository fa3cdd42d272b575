#include "app/navigation/VelmoForwardSegue.h"
#include "framework/Network/HostTable.h"
#include "platform/net/Url.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/WebView.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include <variant>

namespace mirelle {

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

namespace {

bool openWebPage(Console& console, Console::Line const& line)
{
    if (line.arguments.empty())
        return console.fail("usage: web URL [TITLE] (a path such as /m/h5/toast.html is on the mobile site)");
    // A page opens from what the app shows, which an alert keeps the finger from.
    if (auto why = openingRefusal(); !why.empty())
        return console.fail(why);
    auto url = pageUrl(line.arguments[0]);
    if (!url || !url->isHttp())
        return console.fail("web: not an http or https address: " + line.arguments[0]);
    auto top = pageToOpenFrom();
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

// The web page a person sees: the front-most web view on the screen that shows (a page's, a
// presented authorisation page's), else why none does: the one there is covered or out of sight,
// or there is none.
std::variant<std::shared_ptr<ui::WebView>, std::string> shownWebView()
{
    std::shared_ptr<ui::WebView> seen;
    std::string unseen;
    for (auto const& [view, sight] : ui::surveyScreen()) {
        auto web = std::dynamic_pointer_cast<ui::WebView>(view);
        if (!web || !sight.present())
            continue;
        if (sight.seen())
            seen = web;
        else
            unseen = "the web page on the screen can't be seen (" + sight.reason() + ")";
    }
    if (seen)
        return seen;
    return unseen.empty() ? std::string("the screen shows no web page") : unseen;
}

// What a button of the page does: its onclick script, run in the page.
bool runPageScript(Console& console, Console::Line const& line)
{
    if (line.rest.empty())
        return console.fail("usage: script TEXT (e.g. buy(), as the page's button says in its onclick)");
    auto const shown = shownWebView();
    if (auto const* why = std::get_if<std::string>(&shown))
        return console.fail("script: " + *why);
    auto const& web = std::get<std::shared_ptr<ui::WebView>>(shown);
    // The page's buttons run its scripts: where a finger can't touch the page (an alert, a sheet,
    // a dialog in front), nothing runs them.
    if (auto why = outOfReach(*web, "the web page (" + describeTarget(*web) + ")", "the page"); !why.empty())
        return console.fail(why);
    if (web->isLoading() && !web->documentUrl())
        return console.fail("script: the web page is still loading");
    auto outcome = web->runScript(line.rest);
    if (outcome.error)
        return console.fail("script: " + line.rest + " stopped: " + *outcome.error);
    console.out() << "ran " << line.rest << (outcome.result.empty() ? std::string() : " -> " + outcome.result) << '\n';
    return true;
}

} // namespace

void addWebCommands(Console& console)
{
    console.addCommand(Console::touching({ "web", "web URL [TITLE]", "open a web page in the interaction page (its toasts, dialogs and title show on the screen)", openWebPage }));
    console.addCommand(Console::touching(Console::takingTextAsTyped({ "script", "script TEXT",
        "run a script in the web page a person sees on the screen (a pushed page's or a presented one's), as its buttons do (e.g. script buy()); "
        "refused where a finger can't touch the page",
        runPageScript })));
}

} // namespace mirelle
