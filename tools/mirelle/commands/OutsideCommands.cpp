#include "app/share/handlers/VelmoAppHandler.h"
#include "app/shell/delegate/QNAppDelegate.h"
#include "platform/base/Bundle.h"
#include "platform/base/Json.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/QqApi.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewTreeDump.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include <ostream>
#include <variant>

namespace mirelle {

namespace {

using Line = Console::Line;

// The commands that answer what the app handed to another app, and so bring it back.
std::string answeredBy(ui::Application::OtherApp const& app)
{
    if (app.errand == "payment")
        return "pay, cancel or fail";
    if (app.errand == "sign-in")
        return "answer qq signin|refuse";
    if (app.errand == "share")
        return std::string("answer ") + (app.name == "QQ" ? "qq" : "wechat") + " success|cancel|fail";
    return {};
}

// What the app handed to the other app in front, in words.
std::string errandWords(ui::Application::OtherApp const& app)
{
    if (app.errand == "payment")
        return "which the app handed a payment";
    if (app.errand == "sign-in")
        return "which the app asked to sign the user in";
    if (app.errand == "share")
        return "which the app handed a message to share";
    if (!app.url.empty())
        return "which the app handed " + app.url + " to open";
    return "which the app opened";
}

// A picture handed over, as the other app shows it: its size, else how many bytes it is.
std::string pictureWords(base::Data const& bytes)
{
    if (auto picture = ui::Image::decode(bytes))
        return std::to_string(picture->pixelWidth()) + "x" + std::to_string(picture->pixelHeight());
    return std::to_string(bytes.size()) + " bytes that are no picture";
}

void sayWechatMessage(std::ostream& out, sdk::WechatSendMessageRequest const& request)
{
    char const* const where = request.scene == sdk::WechatScene::timeline ? "in the moments" : "in a chat";
    if (request.textOnly) {
        out << "the phone opens WeChat with a text to share " << where << ":\n  text " << ui::quotedText(request.text) << '\n';
        return;
    }
    auto const& message = request.message;
    out << "the phone opens WeChat with a link to share " << where << ":\n"
        << "  title " << ui::quotedText(message.title) << "\n  text " << ui::quotedText(message.description) << "\n  link " << message.webpageUrl
        << '\n';
    if (!message.thumbData.empty())
        out << "  picture " << pictureWords(message.thumbData) << '\n';
}

void sayQqMessage(std::ostream& out, sdk::QqApi::Sent const& sent)
{
    char const* const where = sent.toQZone ? "on QZone" : "in a chat";
    if (auto const* text = std::get_if<sdk::QqTextObject>(&sent.request.message)) {
        out << "the phone opens QQ with a text to share " << where << ":\n  text " << ui::quotedText(text->text) << '\n';
        return;
    }
    auto const& news = std::get<sdk::QqNewsObject>(sent.request.message);
    out << "the phone opens QQ with a link to share " << where << ":\n"
        << "  title " << ui::quotedText(news.title) << "\n  text " << ui::quotedText(news.description) << "\n  link " << news.url << '\n';
    if (!news.previewImageData.empty())
        out << "  picture " << pictureWords(news.previewImageData) << '\n';
    else if (!news.previewImageUrl.empty())
        out << "  picture " << news.previewImageUrl << '\n';
}

// How many hand-overs the console has told of, and of each kind's records.
struct Told {
    std::size_t handOvers = 0;
    std::size_t wechatMessages = 0;
    std::size_t wechatPayments = 0;
    std::size_t qqMessages = 0;
    std::size_t alipayPayments = 0;
};

// One hand-over as the other app shows it, from the next record of its kind.
void sayHandOver(Told& told, ui::Application::OtherApp const& handOver, std::ostream& out)
{
    auto const& messages = sdk::Wechat::sentMessages();
    auto const& payments = sdk::Wechat::sentPayments();
    auto const& shares = sdk::QqApi::sent();
    auto const& orders = sdk::Alipay::shared().payments();
    if (handOver.name == "WeChat" && handOver.errand == "share" && told.wechatMessages < messages.size()) {
        sayWechatMessage(out, messages[told.wechatMessages++]);
    } else if (handOver.name == "WeChat" && handOver.errand == "payment" && told.wechatPayments < payments.size()) {
        auto const& prepayId = payments[told.wechatPayments++].prepayId;
        out << "the phone opens WeChat with the payment " << prepayId << " to confirm";
        if (auto const order = prepayOrder(prepayId))
            out << ": order " << order->orderId << ", " << ui::quotedText(order->subject) << ", " << order->yuan << " yuan";
        out << '\n';
    } else if (handOver.name == "QQ" && handOver.errand == "share" && told.qqMessages < shares.size()) {
        sayQqMessage(out, shares[told.qqMessages++]);
    } else if (handOver.name == "QQ" && handOver.errand == "sign-in") {
        out << "the phone opens QQ to sign the user in\n";
    } else if (handOver.name == "Alipay" && told.alipayPayments < orders.size()) {
        auto const& text = orders[told.alipayPayments++].orderText;
        out << "the phone opens Alipay with the order " << alipayOrderField(text, "out_trade_no") << " to pay: " << ui::quotedText(alipayOrderField(text, "subject"))
            << ", " << alipayOrderField(text, "total_fee") << " yuan\n";
    } else if (handOver.url.empty()) {
        out << "the phone opens " << handOver.name << '\n';
    }
    // A URL handed to the phone to open is told as the phone opens it (see addBasicCommands).
}

// What the app handed to other apps during a command, in order, as each app shows it, and
// whether the app waits in the background for an answer or has it already (one given before).
void sayHandOvers(Told& told, std::ostream& out)
{
    auto const& application = ui::Application::shared();
    auto const& handOvers = application.handOvers();
    if (told.handOvers > handOvers.size())
        told = {};
    if (told.handOvers == handOvers.size())
        return;
    for (; told.handOvers < handOvers.size(); ++told.handOvers)
        sayHandOver(told, handOvers[told.handOvers], out);
    auto const& front = application.otherAppInFront();
    if (!front.name.empty()) {
        auto const hint = answeredBy(front);
        out << "the app waits in the background while " << front.name << " shows (" << (hint.empty() ? "foreground" : hint) << " brings it back)\n";
    } else if (application.applicationState() != ui::ApplicationState::Background) {
        out << handOvers.back().name << " came back to the app at once, with the answer given before\n";
    }
}

// The app's own verdict on a URL handed to it: its open-URL entry answers yes to every URL, but
// its dispatcher takes a social network's return only from that network's app.
bool appTakes(std::string const& url, std::string const& source)
{
    auto delegate = std::dynamic_pointer_cast<app::QNAppDelegate>(ui::Application::shared().delegate());
    auto handler = delegate ? delegate->appHandler() : nullptr;
    return !handler || handler->acceptsOpenURL(net::Url::parse(url), source);
}

// Another app opens this one with a URL: the phone brings the app to the front with it.
bool openUrl(Console& console, Line const& line)
{
    if (line.arguments.empty())
        return console.fail("usage: open URL [SOURCE-APP]");
    auto const& url = line.arguments[0];
    auto const bundle = base::Bundle::main();
    if (auto why = bundle ? urlNotForTheApp(url, *bundle) : "the app has no bundle"; !why.empty())
        return console.fail("open: " + why);
    auto source = line.arguments.size() > 1 ? line.arguments[1] : std::string();
    auto& application = ui::Application::shared();
    bool const away = application.applicationState() == ui::ApplicationState::Background;
    bool answer = false;
    application.returnFromOtherApp([&] { answer = application.openIncomingUrl(url, source); });
    if (away)
        console.out() << "the phone brings the app to the front\n";
    if (!answer)
        console.out() << "the app refused " << url << '\n';
    else if (!appTakes(url, source))
        console.out() << "the app refused " << url << ": it takes that scheme's URLs from their own app only, not from " << (source.empty() ? "no app" : source) << '\n';
    else
        console.out() << "the app took " << url << '\n';
    return true;
}

// A remote notification as the phone delivers it: to the app in front at once; while the app is
// in the background, as a notice on the home screen that brings it to the front when tapped.
bool push(Console& console, Line const& line)
{
    auto payload = base::parseJson(line.rest);
    if (!payload || !payload->isDictionary())
        return console.fail("usage: push {JSON payload}, e.g. push {\"aps\":{\"alert\":\"...\"}}");
    auto& application = ui::Application::shared();
    auto const notice = ui::Application::alertTextOf(payload->dictionary());
    if (!application.deliverRemoteNotification(payload->dictionary())) {
        if (notice.empty())
            console.out() << "the push has no alert: with the app in the background the phone shows nothing\n";
        else
            console.out() << "a notice shows on the phone's home screen: " << notice << " (notice " << application.notices().size() << " taps it)\n";
        return true;
    }
    console.out() << "delivered the push to the app in front\n";
    return true;
}

} // namespace

std::string awayFromTheApp()
{
    auto const& application = ui::Application::shared();
    if (application.applicationState() != ui::ApplicationState::Background)
        return {};
    auto const& front = application.otherAppInFront();
    if (front.name.empty())
        return "the app is in the background: the phone shows its home screen (foreground brings the app back)";
    auto const hint = answeredBy(front);
    return "the phone shows " + front.name + ", " + errandWords(front) + " (" + (hint.empty() ? "" : hint + " brings the app back; ")
        + "foreground goes back to the app without an answer)";
}

void addOutsideCommands(Console& console)
{
    // What was handed over before the console started is not its to tell.
    auto told = std::make_shared<Told>(Told { ui::Application::shared().handOvers().size(), sdk::Wechat::sentMessages().size(),
        sdk::Wechat::sentPayments().size(), sdk::QqApi::sent().size(), sdk::Alipay::shared().payments().size() });
    console.addAfterCommand([told](std::ostream& out) { sayHandOvers(*told, out); });
    console.addCommand({ "open", "open URL [SOURCE-APP]", "another app opens this one with a URL (the app comes to the front with it); a URL the phone would hand to no app, or to its browser, is refused, saying why", openUrl });
    console.addCommand(Console::takingTextAsTyped({ "push", "push {JSON}", "a remote notification: to the app in front, or a notice on the home screen", push }));
}

} // namespace mirelle
