/*
 * Keeps the simulated Weibo library's state in one function-local static: the registered key, the
 * API base URL, a debug flag, each sign-in request handed over with the id it was numbered under,
 * and the queue of scripted reply URLs. sendRequest records a request and hands ScriptedAnswers a
 * callback that delivers a reply URL back to the application. handleOpenUrl checks that a URL is
 * on "wb<appKey>" with host "response", then builds the typed answer from its query and attaches
 * the user information of the request whose id it names. The reply-URL builders produce that same
 * shape for tests. registerApp must come first, because sendRequest and handleOpenUrl refuse while
 * no key is set.
 */
#include "platform/sdk/Weibo.h"

#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/sdk/CallbackUrl.h"
#include "platform/sdk/ScriptedAnswers.h"
#include "platform/sdk/WeiboHttpRequest.h"

namespace sdk {

namespace {

// Host of every Weibo return URL; handleOpenUrl turns away any other host.
constexpr char const* kWeiboReplyHost = "response";
// Appended to the API base URL to make the revocation call.
constexpr char const* kRevokePath = "/oauth2/revokeoauth2";

// Everything the library remembers; resetForTesting replaces the whole of it at once.
struct WeiboState {
    bool debugMode = false;
    std::string appKey;
    std::string apiBaseUrl;
    // Counter behind request ids: the first request after a reset is "1", the next "2".
    // registerApp does not reset it.
    int lastRequestId = 0;
    std::vector<Weibo::SentRequest> requests;
    ScriptedAnswers<std::string> replies;
};

WeiboState& weiboState()
{
    static WeiboState s;
    return s;
}

// The app's Weibo scheme, e.g. key "123" gives "wb123".
std::string weiboScheme()
{
    return "wb" + weiboState().appKey;
}

// Finds the first recorded request with that id; an empty or unknown id gives a default (nil)
// value.
base::Value requestUserInfo(std::string const& requestId)
{
    for (auto const& sent : weiboState().requests) {
        if (sent.requestId == requestId)
            return sent.request.userInfo;
    }
    return {};
}

// An empty id names the newest recorded request; with nothing recorded the empty id is kept.
std::string requestIdOrLatest(std::string const& requestId)
{
    if (!requestId.empty() || weiboState().requests.empty())
        return requestId;
    return weiboState().requests.back().requestId;
}

std::shared_ptr<WeiboResponse> weiboResponseFor(net::Url const& url)
{
    // Returns null for a type other than "authorize" or "sendMessage", so handleOpenUrl reports
    // the URL as not Weibo's.
    auto parameters = callback::queryParameters(url);
    auto const& type = parameters.get("type").text();
    std::shared_ptr<WeiboResponse> response;
    if (type == "authorize") {
        auto authorize = std::make_shared<WeiboAuthorizeResponse>();
        authorize->userId = parameters.get("uid").text();
        authorize->accessToken = parameters.get("access_token").text();
        if (parameters.contains("expires_in"))
            authorize->expirationDate = base::Date::now().addingSeconds(parameters.get("expires_in").toDouble());
        response = authorize;
    } else if (type == "sendMessage") {
        response = std::make_shared<WeiboSendMessageResponse>();
    } else {
        return nullptr;
    }
    auto const& status = parameters.get("statusCode");
    // A return without a status reads as unsupported (-99), not success.
    response->statusCode = status.isNil() ? WeiboStatusCode::unsupported : status.toInt();
    // userInfo is set only when the parameter parses as JSON; otherwise it stays nil.
    if (auto userInfo = base::parseJson(parameters.get("userInfo").text()))
        response->userInfo = std::move(*userInfo);
    response->requestUserInfo = requestUserInfo(parameters.get("requestId").text());
    return response;
}

} // namespace

void Weibo::enableDebugMode(bool on)
{
    weiboState().debugMode = on;
}

bool Weibo::isDebugMode()
{
    return weiboState().debugMode;
}

bool Weibo::registerApp(std::string const& appKey)
{
    // An empty key is refused and leaves any earlier key in place; a non-empty one replaces it.
    if (appKey.empty())
        return false;
    weiboState().appKey = appKey;
    return true;
}

void Weibo::setApiBaseUrl(std::string baseUrl)
{
    weiboState().apiBaseUrl = std::move(baseUrl);
}

bool Weibo::sendRequest(WeiboAuthorizeRequest const& request)
{
    auto& s = weiboState();
    if (s.appKey.empty())
        return false;
    // Recorded before the reply is arranged, so a reply URL built with an empty request id names
    // this request.
    s.requests.push_back({ std::to_string(++s.lastRequestId), request });
    s.replies.arrive([](std::string const& url) {
        // The reply comes as if from the first callback source, "com.sina.weibo", which
        // isExpectedSender accepts.
        deliverIncomingReply({ url, Weibo::callbackSources().front() });
    });
    return true;
}

bool Weibo::handleOpenUrl(std::shared_ptr<net::Url> const& url, std::shared_ptr<WeiboDelegate> const& delegate)
{
    // Schemes are compared in lower case on both sides, so "WB123" matches key "123".
    if (!url || weiboState().appKey.empty() || base::asciiLower(url->scheme()) != base::asciiLower(weiboScheme()))
        return false;
    if (url->host() != kWeiboReplyHost)
        return false;
    auto response = weiboResponseFor(*url);
    if (!response)
        return false;
    // A null delegate still counts as handled: the URL is consumed and true is returned.
    if (delegate)
        delegate->didReceiveWeiboResponse(response);
    return true;
}

std::shared_ptr<WeiboHttpRequest> Weibo::logOut(std::string const& accessToken,
    std::weak_ptr<WeiboHttpRequestDelegate> delegate, std::string const& tag)
{
    auto const& base = weiboState().apiBaseUrl;
    if (accessToken.empty() || base.empty())
        return nullptr;
    // A GET, so the token travels in the query; also null when create cannot parse the URL.
    return WeiboHttpRequest::create(base + kRevokePath, "GET", { { "access_token", accessToken } }, std::move(delegate), tag);
}

std::vector<std::string> const& Weibo::callbackSources()
{
    static std::vector<std::string> const sources { "com.sina.weibo", "com.sina.weibohd" };
    return sources;
}

bool Weibo::isExpectedSender(std::string_view sourceApplication)
{
    return callback::isExpectedSender(sourceApplication, callbackSources());
}

std::string const& Weibo::registeredAppKey()
{
    return weiboState().appKey;
}

std::vector<Weibo::SentRequest> const& Weibo::sentRequests()
{
    return weiboState().requests;
}

void Weibo::scriptReply(std::string url)
{
    weiboState().replies.script(std::move(url));
}

std::string Weibo::authorizeReplyUrl(int statusCode, std::string const& userId, std::string const& accessToken,
    double expiresIn, std::string const& requestId)
{
    base::Dictionary parameters { { "type", "authorize" }, { "statusCode", statusCode },
        { "requestId", requestIdOrLatest(requestId) } };
    if (!userId.empty())
        parameters.set("uid", userId);
    if (!accessToken.empty()) {
        parameters.set("access_token", accessToken);
        parameters.set("expires_in", base::formatDouble(expiresIn));
    }
    return callback::makeUrl(weiboScheme(), kWeiboReplyHost, parameters);
}

std::string Weibo::sendMessageReplyUrl(int statusCode, base::Value const& userInfo, std::string const& requestId)
{
    base::Dictionary parameters { { "type", "sendMessage" }, { "statusCode", statusCode },
        { "requestId", requestIdOrLatest(requestId) } };
    // A nil userInfo, or one writeJson cannot write, leaves the parameter out, so the answer's
    // userInfo stays nil.
    if (auto json = base::writeJson(userInfo); json && !userInfo.isNil())
        parameters.set("userInfo", *json);
    return callback::makeUrl(weiboScheme(), kWeiboReplyHost, parameters);
}

void Weibo::resetForTesting()
{
    // Clears key, base URL, debug flag, recorded requests, the id counter and scripted replies
    // together.
    weiboState() = WeiboState {};
}

} // namespace sdk
