/*
 * Lets the console stand in for the WeChat and QQ apps a share is handed to. installed says or
 * sets whether each app is on the phone, and answer scripts the URL that app comes back with.
 * shareAppNamed turns the typed name into ShareApp, giving none for anything else, and both
 * commands fail on none before calling any SDK. A QQ sign-in answer goes through the current
 * QqAuthorization, while share outcomes build a reply URL with shareReply and hand it to that
 * SDK's scripted reply.
 */
#include "platform/sdk/QqApi.h"
#include "platform/sdk/QqAuthorization.h"
#include "platform/sdk/Wechat.h"
#include "tools/mirelle/Console.h"

#include <ostream>

namespace mirelle {

namespace {

// The share apps the phone can have: WeChat and QQ.
enum class ShareApp { wechat,
    qq,
    none };

// Names match exactly and are case-sensitive; any other text gives none.
ShareApp shareAppNamed(std::string const& name)
{
    if (name == "wechat")
        return ShareApp::wechat;
    if (name == "qq")
        return ShareApp::qq;
    return ShareApp::none;
}

bool isInstalled(ShareApp app)
{
    // Any value other than wechat is read from the QQ SDK.
    return app == ShareApp::wechat ? sdk::Wechat::isInstalled() : sdk::QqApi::isQqInstalled();
}

// The URL the app comes back with after a share: WeChat's answer codes 0 (sent), -2 (cancelled),
// -1 (failed); QQ's "error" 0, -4 and -1.
std::string shareReply(ShareApp app, std::string const& outcome)
{
    // Any outcome other than success or cancel maps to WeChat's common failure code, or to "-1"
    // for QQ.
    if (app == ShareApp::wechat) {
        int const code = outcome == "success" ? sdk::WechatErrorCode::success
            : outcome == "cancel"             ? sdk::WechatErrorCode::userCancel
                                              : sdk::WechatErrorCode::common;
        return sdk::Wechat::sendMessageReplyUrl(code);
    }
    return sdk::QqApi::shareReplyUrl(outcome == "success" ? "0" : outcome == "cancel" ? "-4"
                                                                                      : "-1");
}

} // namespace

void addShareAppCommands(Console& console)
{
    console.addCommand({ "installed", "installed wechat|qq [yes|no]", "say or set whether a share app is on the phone",
        [](Console& c, Console::Line const& line) {
            // With no argument, or an unknown name, the app is none and the command fails.
            auto app = line.arguments.empty() ? ShareApp::none : shareAppNamed(line.arguments[0]);
            if (app == ShareApp::none)
                return c.fail("installed which app? (wechat, qq)");
            // A second argument sets the state first, and the line printed afterwards reads it
            // back from the SDK.
            if (line.arguments.size() > 1) {
                auto const& answer = line.arguments[1];
                if (answer != "yes" && answer != "no")
                    return c.fail("installed " + line.arguments[0] + " yes|no");
                if (app == ShareApp::wechat)
                    sdk::Wechat::setInstalled(answer == "yes");
                else
                    sdk::QqApi::setQqInstalled(answer == "yes");
            }
            c.out() << line.arguments[0] << (isInstalled(app) ? " is installed" : " is not installed") << '\n';
            return true;
        } });
    console.addCommand({ "answer", "answer wechat|qq success|cancel|fail|signin|refuse",
        "play the share app coming back: the outcome of the share handed to it, or of a QQ sign-in",
        [](Console& c, Console::Line const& line) {
            if (line.arguments.size() < 2)
                return c.fail("answer wechat|qq success|cancel|fail|signin|refuse");
            auto app = shareAppNamed(line.arguments[0]);
            auto const& outcome = line.arguments[1];
            if (app == ShareApp::none)
                return c.fail("answer which app? (wechat, qq)");
            // Replies are scripted only for an app that is set as installed.
            if (!isInstalled(app))
                return c.fail(line.arguments[0] + " is not installed (installed " + line.arguments[0] + " yes)");
            // signin and refuse apply only to QQ; for WeChat they fall through to the outcome
            // check and fail there.
            if (app == ShareApp::qq && (outcome == "signin" || outcome == "refuse")) {
                auto authorization = sdk::QqAuthorization::current();
                if (!authorization)
                    return c.fail("the app has not asked QQ for anything yet");
                authorization->scriptAuthorizeReply(outcome == "signin" ? authorization->loginReplyUrl("standin-qq-token", "standin-openid", 7776000)
                                                                        : authorization->cancelledLoginReplyUrl());
                c.out() << "QQ comes back from the sign-in (" << outcome << ")\n";
                return true;
            }
            if (outcome != "success" && outcome != "cancel" && outcome != "fail")
                return c.fail("answer " + line.arguments[0] + " success|cancel|fail");
            auto const url = shareReply(app, outcome);
            // Read before the reply is scripted, so the message tells whether a share was waiting
            // when the command ran; if none was, the reply serves the next share.
            bool const handedOver = (app == ShareApp::wechat ? sdk::Wechat::unansweredCount() : sdk::QqApi::unansweredCount()) > 0;
            if (app == ShareApp::wechat)
                sdk::Wechat::scriptReply(url);
            else
                sdk::QqApi::scriptReply(url);
            if (handedOver)
                c.out() << line.arguments[0] << " comes back from the share (" << outcome << ")\n";
            else
                c.out() << "nothing is handed to " << line.arguments[0] << " yet: it comes back from the next share (" << outcome << ")\n";
            return true;
        } });
}

} // namespace mirelle
