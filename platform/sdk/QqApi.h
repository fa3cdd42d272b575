#pragma once

#include "platform/sdk/QqMessages.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net {
class Url;
}

namespace sdk {

// The QQ library's message side: hands a message to the QQ app (a chat) or to QZone and reads
// the answer QQ returns with. Each send answers at once with a result code (QqSendResult);
// the outcome of a message that was handed over comes later, when QQ reopens the app with
//   "tencent<appId>://response_from_qq?source=qq&source_scheme=mqqapi&error=<code>"
// and an optional "error_description" ("error" 0 shared, -4 cancelled). The app id is that of
// the authorisation object made last (QqAuthorization).
//
// Here QQ is another app on the simulated phone, which comes in front of the app with a message
// handed over (ui::Application::switchToOtherApp): a test says whether it is installed, scripts
// the result codes (else 0 when installed, 1 when not) and the URL QQ returns with after a
// message handed over (delivered to the application through the main run loop), and reads the
// messages. Main thread only.
class QqApi {
public:
    static bool isQqInstalled();
    static int sendToQq(QqSendMessageRequest const& request);
    static int sendToQZone(QqSendMessageRequest const& request);
    // Tells the delegate QQ's answer to a shared message; false for any other URL.
    static bool handleOpenUrl(std::shared_ptr<net::Url> const& url, std::shared_ptr<QqApiDelegate> const& delegate);

    // The applications QQ's returns come from; the app takes its URLs from no other.
    static std::vector<std::string> const& callbackSources();
    static bool isExpectedSender(std::string_view sourceApplication);

    // Test hooks.
    static void setQqInstalled(bool installed);
    // The result code of the next send (either kind), in order.
    static void scriptResult(int code);
    struct Sent {
        bool toQZone = false;
        QqSendMessageRequest request;
    };
    static std::vector<Sent> const& sent();
    // The URL QQ returns with after the oldest message handed over and still unanswered, or
    // after the next one.
    static void scriptReply(std::string url);
    // Messages handed over that QQ has not returned from yet.
    static std::size_t unansweredCount();
    // QQ's return after a shared message, for the authorisation object made last.
    static std::string shareReplyUrl(std::string const& error, std::string const& errorDescription = {});

    static void resetForTesting();
};

} // namespace sdk
