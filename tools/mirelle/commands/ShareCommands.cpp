#include "app/core/AppSecrets.h"
#include "framework/share/KDOAuth2Controller.h"
#include "framework/share/KDOAuth2Engine.h"
#include "platform/base/Bundle.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace mirelle {

namespace {

// Prints how a web authorisation ended; lives as long as the console. While an answer's page is
// closing the line waits, so that it comes once the page has gone; one that ends during another
// command (a tap on the page's 返回) comes after that command's own answer.
struct AuthorizeOutcome : kd::KDOAuth2ControllerDelegate {
    explicit AuthorizeOutcome(Console& console)
        : console(console)
    {
    }
    void oAuth2Success(int type) override { say("authorised " + kd::KDOAuth2Controller::titleForType(type) + ": token kept"); }
    void oAuth2Fail(int type) override { say("authorisation failed: " + kd::KDOAuth2Controller::titleForType(type)); }
    void oAuth2Canceled(int type) override { say("authorisation cancelled: " + kd::KDOAuth2Controller::titleForType(type)); }

    void say(std::string line)
    {
        if (holding)
            held.push_back(std::move(line));
        else if (console.runningCommand())
            later.push_back(std::move(line));
        else
            console.out() << line << '\n';
    }
    // What a command led to, once it has said its own answer.
    void sayLater(std::ostream& out)
    {
        for (auto const& line : later)
            out << line << '\n';
        later.clear();
    }
    // Prints what waited; answers whether there was anything.
    bool release()
    {
        holding = false;
        for (auto const& line : held)
            console.out() << line << '\n';
        bool const any = !held.empty();
        held.clear();
        return any;
    }

    Console& console;
    bool holding = false;
    std::vector<std::string> held;
    std::vector<std::string> later;
};

std::shared_ptr<ui::ViewController> topController()
{
    auto window = ui::Application::shared().keyWindow();
    auto top = window ? window->rootViewController() : nullptr;
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

bool onScreen(ui::ViewController& page)
{
    return page.isViewLoaded() && page.view()->window();
}

// Plays the user answering on the network's page: the page's allow or refuse link sends the
// browser on to the app's redirect address, which the web view is then asked to load. When the
// app takes the redirect, the command ends once the page has closed, then says how it ended.
bool answer(Console& console, AuthorizeOutcome& outcome, char const* link)
{
    auto page = std::dynamic_pointer_cast<kd::KDOAuth2Controller>(topController());
    auto url = page && page->oAuth2Engine() ? page->oAuth2Engine()->authorizeURL() : nullptr;
    if (!url)
        return console.fail("no authorisation page is open (authorize opens one)");
    // The answer is a link of the page a person taps: where a finger can't touch the page, it
    // isn't given.
    ui::View& answered = page->webView() ? static_cast<ui::View&>(*page->webView()) : *page->view();
    if (auto why = outOfReach(answered, "the authorisation page (" + describeTarget(answered) + ")", "the page"); !why.empty())
        return console.fail(why);
    auto text = url->absoluteString();
    auto query = text.find('?');
    auto request = net::FormRequest::create(net::Url::parse(text.substr(0, query) + "/" + link + text.substr(query)));
    request->setMethod("GET");
    request->startSynchronous();
    if (request->statusCode() != 200)
        return console.fail("the network's page did not answer");
    auto web = page->webView();
    outcome.holding = true;
    bool const loads = web && web->navigate(request->responseText(), ui::WebNavigationType::LinkClicked);
    // The page loading on is the network's own page: the authorisation goes on there.
    bool const taken = !loads || page->hasEnded();
    bool const closed = taken && console.runUntil([&] { return !onScreen(*page); }, Console::settleLimit);
    bool const told = outcome.release();
    if (!closed)
        console.out() << (taken ? "answered; the page is still open" : "answered; the page loads on") << '\n';
    else if (!told)
        console.out() << "answered; the page closed\n";
    return true;
}

} // namespace

// A network the app authorises with on the web, and the names of the settings that hold the app's
// key, secret and callback address with that network.
struct Network {
    int type;
    char const* keySetting;
    char const* secretSetting;
    char const* callbackSetting;
};

std::optional<std::string> callbackAddress(char const* setting)
{
    auto bundle = base::Bundle::main();
    auto const& value = bundle ? bundle->applicationConfig()[setting] : base::Value();
    return value.isText() && !value.text().empty() ? std::optional(value.text()) : std::nullopt;
}

void addShareCommands(Console& console)
{
    static std::map<std::string, Network> const networks {
        { "sina", { kd::KDOAuth2Engine::sina, "weiboAppKey", "weiboAppSecret", "weiboRedirectUrl" } },
        { "renren", { kd::KDOAuth2Engine::renren, "renrenAppKey", "renrenAppSecret", "renrenRedirectUrl" } },
        { "tencent", { kd::KDOAuth2Engine::tencent, "tencentWeiboAppKey", "tencentWeiboAppSecret", "tencentWeiboRedirectUrl" } },
        { "qzone", { kd::KDOAuth2Engine::qzone, "qqAppId", "qqAppKey", "qzoneRedirectUrl" } },
    };
    auto outcome = std::make_shared<AuthorizeOutcome>(console);
    console.addAfterCommand([outcome](std::ostream& out) { outcome->sayLater(out); });
    console.addCommand(Console::touching({ "authorize", "authorize [NETWORK]", "open a network's web authorisation (sina, renren, tencent, qzone)",
        [outcome](Console& c, Console::Line const& line) {
            auto network = networks.find(line.arguments.empty() ? std::string("sina") : line.arguments[0]);
            if (network == networks.end())
                return c.fail("authorize which network? (sina, renren, tencent, qzone)");
            if (auto why = openingRefusal(); !why.empty())
                return c.fail(why);
            // A screen going away (the first-run wheel) has gone in the settle step before. A page
            // opens only over a page of the app's navigation (not the first screen's wheel).
            auto top = topController();
            if (!top || !pageToOpenFrom())
                return c.fail("authorize: no page to open it from");
            auto const& ids = network->second;
            auto& secrets = app::AppSecrets::shared();
            auto engine = kd::KDOAuth2Engine::create(ids.type, secrets.value(ids.keySetting), secrets.value(ids.secretSetting),
                callbackAddress(ids.callbackSetting));
            if (!engine->authorizeURL())
                return c.fail("the network's host is not configured for HTTPS");
            auto page = kd::KDOAuth2Controller::create(engine, outcome);
            top->presentViewController(page, /*animated=*/true);
            if (!page->presentingViewController())
                return c.fail("the screen on top can't show the page now (try again once it has settled)");
            c.out() << "opened " << kd::KDOAuth2Controller::titleForType(ids.type) << '\n';
            return true;
        } }));
    console.addCommand(Console::touching({ "approve", "approve", "allow the app on the open authorisation page (refused where a finger can't touch it)",
        [outcome](Console& c, Console::Line const&) { return answer(c, *outcome, "approve"); } }));
    console.addCommand(Console::touching({ "refuse", "refuse", "refuse the app on the open authorisation page (refused where a finger can't touch it)",
        [outcome](Console& c, Console::Line const&) { return answer(c, *outcome, "refuse"); } }));
}

} // namespace mirelle
