/*
 * Runs the WeChat library over one process-wide state record: the registered app id, whether
 * WeChat is installed or refusing, recorded requests, and one queue of scripted reply URLs shared
 * by every request kind. Shares and payments go through handOver, which checks registration and
 * availability, brings WeChat to the front and waits for a reply that arrives as an incoming URL.
 * handleOpenUrl turns such a URL into a typed response chosen by its host and hands it to the
 * delegate passed in. The reply-URL builders make the same formats for tests.
 */
#include "platform/sdk/Wechat.h"

#include "platform/base/Text.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/sdk/CallbackUrl.h"
#include "platform/sdk/ScriptedAnswers.h"
#include "platform/ui/Application.h"

namespace sdk {

namespace {

// The host picks the response type and is compared exactly, while the scheme is compared
// lowercased.
constexpr char const* kMessageHost = "platformId=wechat";
constexpr char const* kAuthHost = "oauth";
constexpr char const* kPayHost = "pay";

struct WechatState {
    std::string appId;
    bool installed = false;
    bool refuses = false;
    std::string installUrl;
    int openAppCount = 0;
    std::vector<WechatSendMessageRequest> messages;
    std::vector<WechatPayRequest> payments;
    // Parallel to payments: entry i is payment i's arrival number, 0 when a scripted reply was
    // already waiting for it.
    std::vector<std::uint64_t> paymentArrivals;
    // Shares and payments wait in one queue, so a plain scripted reply answers the oldest of
    // either kind.
    ScriptedAnswers<std::string> replies;
};

WechatState& wechatState()
{
    static WechatState s;
    return s;
}

// WeChat takes a request only from a registered app, when it is there and willing; the phone
// then shows WeChat. Answers whether it did, and the request's arrival number.
bool handOver(std::uint64_t& arrival, char const* errand)
{
    auto& s = wechatState();
    // Registration, installation and willingness are all needed; otherwise nothing is shown and
    // nothing waits.
    if (s.appId.empty() || !s.installed || s.refuses)
        return false;
    ui::Application::shared().switchToOtherApp({ "WeChat", errand });
    // arrival is 0 when a reply was already scripted and has been posted.
    arrival = s.replies.arrive([](std::string const& url) {
        deliverIncomingReply({ url, Wechat::callbackSources().front() });
    });
    return true;
}

int codeOf(base::Dictionary const& parameters)
{
    auto const& ret = parameters.get("ret");
    // A reply without "ret" takes WechatErrorCode::common, never success.
    return ret.isNil() ? WechatErrorCode::common : ret.toInt();
}

void fillCommon(WechatResponse& response, base::Dictionary const& parameters)
{
    response.errCode = codeOf(parameters);
    response.errStr = parameters.get("errStr").text();
}

std::shared_ptr<WechatResponse> wechatResponseFor(net::Url const& url)
{
    auto parameters = callback::queryParameters(url);
    auto const& host = url.host();
    if (host == kMessageHost) {
        auto response = std::make_shared<WechatSendMessageResponse>();
        fillCommon(*response, parameters);
        response->lang = parameters.get("lang").text();
        response->country = parameters.get("country").text();
        return response;
    }
    if (host == kPayHost) {
        auto response = std::make_shared<WechatPayResponse>();
        fillCommon(*response, parameters);
        response->returnKey = parameters.get("returnKey").text();
        return response;
    }
    if (host == kAuthHost) {
        auto response = std::make_shared<WechatAuthResponse>();
        response->code = parameters.get("code").text();
        // An auth reply has no "ret": a non-empty code gives success, an empty one authDeny;
        // errStr stays unset.
        response->errCode = response->code.empty() ? WechatErrorCode::authDeny : WechatErrorCode::success;
        response->state = parameters.get("state").text();
        response->lang = parameters.get("lang").text();
        response->country = parameters.get("country").text();
        return response;
    }
    // Any other host gives no response, and handleOpenUrl then returns false.
    return nullptr;
}

base::Dictionary resultParameters(int errCode, std::string const& errStr)
{
    base::Dictionary parameters { { "ret", errCode } };
    if (!errStr.empty())
        parameters.set("errStr", errStr);
    return parameters;
}

} // namespace

bool Wechat::registerApp(std::string const& appId)
{
    // An empty id is refused and keeps any earlier registration.
    if (appId.empty())
        return false;
    wechatState().appId = appId;
    return true;
}

bool Wechat::isInstalled()
{
    return wechatState().installed;
}

std::string const& Wechat::installUrl()
{
    return wechatState().installUrl;
}

bool Wechat::openApp()
{
    // Needs installation only, not registration or willingness, and waits for no reply.
    if (!wechatState().installed)
        return false;
    ++wechatState().openAppCount;
    ui::Application::shared().switchToOtherApp({ "WeChat", "" });
    return true;
}

bool Wechat::sendRequest(WechatSendMessageRequest const& request)
{
    std::uint64_t arrival = 0;
    // Recorded only once WeChat took it, so a refused share leaves no trace.
    if (!handOver(arrival, "share"))
        return false;
    wechatState().messages.push_back(request);
    return true;
}

bool Wechat::sendRequest(WechatPayRequest const& request)
{
    std::uint64_t arrival = 0;
    if (!handOver(arrival, "payment"))
        return false;
    wechatState().payments.push_back(request);
    wechatState().paymentArrivals.push_back(arrival);
    return true;
}

bool Wechat::handleOpenUrl(std::shared_ptr<net::Url> const& url, std::shared_ptr<WechatDelegate> const& delegate)
{
    auto const& appId = wechatState().appId;
    // The scheme must equal the registered app id, ignoring case; with no registration every URL
    // is refused.
    if (!url || appId.empty() || base::asciiLower(url->scheme()) != base::asciiLower(appId))
        return false;
    auto response = wechatResponseFor(*url);
    if (!response)
        return false;
    // A null delegate still uses up the URL and returns true.
    if (delegate)
        delegate->onResp(response);
    return true;
}

std::vector<std::string> const& Wechat::callbackSources()
{
    static std::vector<std::string> const sources { "com.tencent.xin" };
    return sources;
}

bool Wechat::isExpectedSender(std::string_view sourceApplication)
{
    return callback::isExpectedSender(sourceApplication, callbackSources());
}

std::string const& Wechat::registeredAppId()
{
    return wechatState().appId;
}

void Wechat::setInstalled(bool installed)
{
    wechatState().installed = installed;
}

void Wechat::setInstallUrl(std::string url)
{
    wechatState().installUrl = std::move(url);
}

void Wechat::setRefusesRequests(bool refuses)
{
    wechatState().refuses = refuses;
}

int Wechat::openAppCount()
{
    return wechatState().openAppCount;
}

std::vector<WechatSendMessageRequest> const& Wechat::sentMessages()
{
    return wechatState().messages;
}

std::vector<WechatPayRequest> const& Wechat::sentPayments()
{
    return wechatState().payments;
}

void Wechat::scriptReply(std::string url)
{
    wechatState().replies.script(std::move(url));
}

std::size_t Wechat::unansweredCount()
{
    return wechatState().replies.waitingCount();
}

std::vector<std::uint64_t> Wechat::waitingArrivals()
{
    return wechatState().replies.waitingArrivals();
}

std::uint64_t Wechat::paymentArrival(std::size_t index)
{
    auto const& arrivals = wechatState().paymentArrivals;
    // Out of range gives 0, the same as a payment whose reply was scripted beforehand.
    return index < arrivals.size() ? arrivals[index] : 0;
}

bool Wechat::scriptReplyFor(std::uint64_t arrival, std::string url)
{
    // Answers one waiting request rather than the oldest; arrival 0 never matches, since numbering
    // starts at 1.
    return wechatState().replies.scriptFor(arrival, std::move(url));
}

std::string Wechat::sendMessageReplyUrl(int errCode, std::string const& errStr)
{
    // The app id itself is the scheme, which is what handleOpenUrl checks.
    return callback::makeUrl(wechatState().appId, kMessageHost, resultParameters(errCode, errStr));
}

std::string Wechat::authReplyUrl(std::string const& code, std::string const& state)
{
    base::Dictionary parameters;
    // Leaving the code out gives an auth response with authDeny; state is always set, even when
    // empty.
    if (!code.empty())
        parameters.set("code", code);
    parameters.set("state", state);
    return callback::makeUrl(wechatState().appId, kAuthHost, parameters);
}

std::string Wechat::payReplyUrl(int errCode, std::string const& errStr, std::string const& returnKey)
{
    base::Dictionary parameters { { "returnKey", returnKey } };
    for (auto const& [key, value] : resultParameters(errCode, errStr))
        parameters.set(key, value);
    return callback::makeUrl(wechatState().appId, std::string(kPayHost) + "/", parameters);
}

void Wechat::resetForTesting()
{
    // Also drops the registration and all waiting replies; deliveries already posted still run.
    wechatState() = WechatState {};
}

} // namespace sdk
