#include "platform/sdk/Wechat.h"

#include "platform/base/Text.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/sdk/CallbackUrl.h"
#include "platform/sdk/ScriptedAnswers.h"

namespace sdk {

namespace {

constexpr char const* kMessageHost = "platformId=wechat";
constexpr char const* kAuthHost = "oauth";
constexpr char const* kPayHost = "pay";

struct State {
    std::string appId;
    bool installed = false;
    bool refuses = false;
    std::string installUrl;
    int openAppCount = 0;
    std::vector<WechatSendMessageRequest> messages;
    std::vector<WechatPayRequest> payments;
    ScriptedAnswers<std::string> replies;
};

State& state()
{
    static State s;
    return s;
}

// WeChat takes a request only from a registered app, when it is there and willing.
bool handOver()
{
    auto& s = state();
    if (s.appId.empty() || !s.installed || s.refuses)
        return false;
    s.replies.arrive([](std::string const& url) {
        deliverIncomingReply({ url, Wechat::callbackSources().front() });
    });
    return true;
}

int codeOf(base::Dictionary const& parameters)
{
    auto const& ret = parameters.get("ret");
    return ret.isNil() ? WechatErrorCode::common : ret.toInt();
}

void fillCommon(WechatResponse& response, base::Dictionary const& parameters)
{
    response.errCode = codeOf(parameters);
    response.errStr = parameters.get("errStr").text();
}

std::shared_ptr<WechatResponse> responseFor(net::Url const& url)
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
        response->errCode = response->code.empty() ? WechatErrorCode::authDeny : WechatErrorCode::success;
        response->state = parameters.get("state").text();
        response->lang = parameters.get("lang").text();
        response->country = parameters.get("country").text();
        return response;
    }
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
    if (appId.empty())
        return false;
    state().appId = appId;
    return true;
}

bool Wechat::isInstalled()
{
    return state().installed;
}

std::string const& Wechat::installUrl()
{
    return state().installUrl;
}

bool Wechat::openApp()
{
    if (!state().installed)
        return false;
    ++state().openAppCount;
    return true;
}

bool Wechat::sendRequest(WechatSendMessageRequest const& request)
{
    if (!handOver())
        return false;
    state().messages.push_back(request);
    return true;
}

bool Wechat::sendRequest(WechatPayRequest const& request)
{
    if (!handOver())
        return false;
    state().payments.push_back(request);
    return true;
}

bool Wechat::handleOpenUrl(std::shared_ptr<net::Url> const& url, std::shared_ptr<WechatDelegate> const& delegate)
{
    auto const& appId = state().appId;
    if (!url || appId.empty() || base::asciiLower(url->scheme()) != base::asciiLower(appId))
        return false;
    auto response = responseFor(*url);
    if (!response)
        return false;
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
    return state().appId;
}

void Wechat::setInstalled(bool installed)
{
    state().installed = installed;
}

void Wechat::setInstallUrl(std::string url)
{
    state().installUrl = std::move(url);
}

void Wechat::setRefusesRequests(bool refuses)
{
    state().refuses = refuses;
}

int Wechat::openAppCount()
{
    return state().openAppCount;
}

std::vector<WechatSendMessageRequest> const& Wechat::sentMessages()
{
    return state().messages;
}

std::vector<WechatPayRequest> const& Wechat::sentPayments()
{
    return state().payments;
}

void Wechat::scriptReply(std::string url)
{
    state().replies.script(std::move(url));
}

std::size_t Wechat::unansweredCount()
{
    return state().replies.waitingCount();
}

std::string Wechat::sendMessageReplyUrl(int errCode, std::string const& errStr)
{
    return callback::makeUrl(state().appId, kMessageHost, resultParameters(errCode, errStr));
}

std::string Wechat::authReplyUrl(std::string const& code, std::string const& state)
{
    base::Dictionary parameters;
    if (!code.empty())
        parameters.set("code", code);
    parameters.set("state", state);
    return callback::makeUrl(sdk::state().appId, kAuthHost, parameters);
}

std::string Wechat::payReplyUrl(int errCode, std::string const& errStr, std::string const& returnKey)
{
    base::Dictionary parameters { { "returnKey", returnKey } };
    for (auto const& [key, value] : resultParameters(errCode, errStr))
        parameters.set(key, value);
    return callback::makeUrl(state().appId, std::string(kPayHost) + "/", parameters);
}

void Wechat::resetForTesting()
{
    state() = State {};
}

} // namespace sdk
