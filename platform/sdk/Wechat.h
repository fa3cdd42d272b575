#pragma once

#include "platform/sdk/WechatMessages.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net {
class Url;
}

namespace sdk {

// The WeChat client library: registration under the app id (which is also the URL scheme
// WeChat returns to), the installed check, opening WeChat, handing it a message to share or a
// payment to confirm, and turning the URL WeChat returns with into its answer.
//
// The URLs WeChat returns with, all on the scheme of the registered app id:
//   "<appId>://platformId=wechat?ret=<code>&errStr=<text>"      answer to a shared message
//   "<appId>://oauth?code=<code>&state=<state>"                 sign-in (no code: refused)
//   "<appId>://pay/?returnKey=<key>&ret=<code>&errStr=<text>"   answer to a payment
// A missing "ret" reads as the common error.
//
// Here WeChat is another app on the simulated phone, which comes in front of the app with what
// it is handed (ui::Application::switchToOtherApp): a test says whether it is installed,
// reads what was handed to it, and scripts the URL it returns with (delivered to the
// application through the main run loop, one per request handed over). Main thread only.
class Wechat {
public:
    static bool registerApp(std::string const& appId);
    static bool isInstalled();
    // Where WeChat can be installed from (set by the program; empty until then).
    static std::string const& installUrl();
    // False when WeChat is not installed.
    static bool openApp();
    // False when the app is not registered or WeChat is not installed (nothing is handed over),
    // or when WeChat refuses the request.
    static bool sendRequest(WechatSendMessageRequest const& request);
    static bool sendRequest(WechatPayRequest const& request);
    // Tells the delegate WeChat's answer; false for a URL that is not WeChat's return to this app.
    static bool handleOpenUrl(std::shared_ptr<net::Url> const& url, std::shared_ptr<WechatDelegate> const& delegate);

    // The applications WeChat's returns come from; the app takes its URLs from no other.
    static std::vector<std::string> const& callbackSources();
    static bool isExpectedSender(std::string_view sourceApplication);

    // Test hooks.
    static std::string const& registeredAppId();
    static void setInstalled(bool installed);
    static void setInstallUrl(std::string url);
    // Makes WeChat refuse the requests handed to it from now on (or accept them again).
    static void setRefusesRequests(bool refuses);
    static int openAppCount();
    static std::vector<WechatSendMessageRequest> const& sentMessages();
    static std::vector<WechatPayRequest> const& sentPayments();
    // The URL WeChat returns with after the oldest request still unanswered, or the next one.
    static void scriptReply(std::string url);
    // Requests handed over that WeChat has not returned from yet.
    static std::size_t unansweredCount();
    // The arrival numbers (see ScriptedAnswers) of the requests WeChat has not returned from yet,
    // oldest first; of sentPayments()[index] (0 when its reply was scripted before it came).
    static std::vector<std::uint64_t> waitingArrivals();
    static std::uint64_t paymentArrival(std::size_t index);
    // The URL WeChat returns with after the request that arrived as `arrival`; false when that
    // one is not waiting.
    static bool scriptReplyFor(std::uint64_t arrival, std::string url);
    // The return URLs, for the registered app id.
    static std::string sendMessageReplyUrl(int errCode, std::string const& errStr = {});
    static std::string authReplyUrl(std::string const& code, std::string const& state);
    static std::string payReplyUrl(int errCode, std::string const& errStr = {}, std::string const& returnKey = {});

    static void resetForTesting();
};

} // namespace sdk
