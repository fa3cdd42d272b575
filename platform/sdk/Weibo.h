#pragma once

#include "platform/sdk/WeiboMessages.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net {
class Url;
}

namespace sdk {

class WeiboHttpRequest;
class WeiboHttpRequestDelegate;

// The Sina Weibo client library: registration under the app key (the app's Weibo URL scheme is
// "wb" and the key), sign-in requests handed to the Weibo app, the answers it returns with,
// and token revocation. Calls of the Weibo API go out as WeiboHttpRequest, through net.
//
// Weibo returns to "wb<appKey>://response" with the query
//   "type=authorize&statusCode=<code>&requestId=<id>&uid=<user>&access_token=<token>&expires_in=<seconds>"
//   "type=sendMessage&statusCode=<code>&requestId=<id>&userInfo=<JSON>"
// where <id> names the request answered (whose user information the answer carries) and an
// absent token means the sign-in was refused or turned back from.
//
// Here Weibo is another app on the simulated phone: requests are recorded, and each one handed
// over is answered by the return URL a test scripts (delivered to the application through the
// main run loop). Main thread only.
class Weibo {
public:
    static void enableDebugMode(bool on);
    static bool isDebugMode();
    static bool registerApp(std::string const& appKey);
    // Where the library's API calls go: the Weibo API host's base URL, from the app's settings.
    static void setApiBaseUrl(std::string baseUrl);
    // False when the app is not registered.
    static bool sendRequest(WeiboAuthorizeRequest const& request);
    // Tells the delegate Weibo's answer; false for a URL that is not Weibo's return to this app.
    static bool handleOpenUrl(std::shared_ptr<net::Url> const& url, std::shared_ptr<WeiboDelegate> const& delegate);
    // Revokes the token; null (nothing sent) without a token or an API base URL.
    static std::shared_ptr<WeiboHttpRequest> logOut(std::string const& accessToken,
        std::weak_ptr<WeiboHttpRequestDelegate> delegate, std::string const& tag);

    // The applications Weibo's returns come from; the app takes its URLs from no other.
    static std::vector<std::string> const& callbackSources();
    static bool isExpectedSender(std::string_view sourceApplication);

    // Test hooks.
    static std::string const& registeredAppKey();
    struct SentRequest {
        std::string requestId;
        WeiboAuthorizeRequest request;
    };
    static std::vector<SentRequest> const& sentRequests();
    // The URL Weibo returns with after the oldest request still unanswered, or the next one.
    static void scriptReply(std::string url);
    // The return URLs for the registered key; an empty request id names the latest request sent.
    static std::string authorizeReplyUrl(int statusCode, std::string const& userId, std::string const& accessToken,
        double expiresIn, std::string const& requestId = {});
    static std::string sendMessageReplyUrl(int statusCode, base::Value const& userInfo, std::string const& requestId = {});

    static void resetForTesting();
};

} // namespace sdk
