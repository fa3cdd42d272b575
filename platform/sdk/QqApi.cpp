/*
 * Keeps QQ's state for the whole process in one QqState: whether QQ is installed, the queued
 * result codes, the messages handed over and the scripted reply URLs. send takes the next scripted
 * code. When that code means the message went over, it records the message, brings QQ in front and
 * waits for a reply, which comes back as an incoming URL from the first callback source.
 * handleOpenUrl reads such a URL back into a QqSendMessageResponse for the delegate.
 */
#include "platform/sdk/QqApi.h"

#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/sdk/CallbackUrl.h"
#include "platform/sdk/QqAuthorization.h"
#include "platform/sdk/ScriptedAnswers.h"
#include "platform/ui/Application.h"

#include <deque>

namespace sdk {

namespace {

constexpr char const* kReplyHost = "response_from_qq";

struct QqState {
    bool installed = false;
    std::deque<int> results;
    std::vector<QqApi::Sent> sent;
    ScriptedAnswers<std::string> replies;
};

QqState& qqState()
{
    static QqState s;
    return s;
}

std::string currentScheme()
{
    auto authorization = QqAuthorization::current();
    // Without an authorization or an app id the scheme is empty, which makes handleOpenUrl refuse
    // every URL.
    if (!authorization || authorization->appId().empty())
        return {};
    return "tencent" + authorization->appId();
}

int send(QqSendMessageRequest const& request, bool toQZone)
{
    auto& s = qqState();
    if (!s.installed)
        return QqSendResult::qqNotInstalled;
    int code = QqSendResult::sent;
    // A scripted code is used once; with none left, a send counts as sent.
    if (!s.results.empty()) {
        code = s.results.front();
        s.results.pop_front();
    }
    // Only these two codes record the message and switch to QQ; any other code returns with
    // nothing recorded.
    if (code != QqSendResult::sent && code != QqSendResult::sharedAsynchronously)
        return code;
    s.sent.push_back({ toQZone, request });
    ui::Application::shared().switchToOtherApp({ "QQ", "share" });
    s.replies.arrive([](std::string const& url) {
        deliverIncomingReply({ url, QqApi::callbackSources().front() });
    });
    return code;
}

} // namespace

bool QqApi::isQqInstalled()
{
    return qqState().installed;
}

int QqApi::sendToQq(QqSendMessageRequest const& request)
{
    return send(request, /*toQZone=*/false);
}

int QqApi::sendToQZone(QqSendMessageRequest const& request)
{
    return send(request, /*toQZone=*/true);
}

bool QqApi::handleOpenUrl(std::shared_ptr<net::Url> const& url, std::shared_ptr<QqApiDelegate> const& delegate)
{
    auto scheme = currentScheme();
    if (!url || scheme.empty() || base::asciiLower(url->scheme()) != base::asciiLower(scheme))
        return false;
    if (url->host() != kReplyHost)
        return false;
    auto parameters = callback::queryParameters(*url);
    QqSendMessageResponse response;
    response.result = parameters.get("error").text();
    response.errorDescription = parameters.get("error_description").text();
    response.extendInfo = parameters.get("extend_info").text();
    // The URL is claimed even without a delegate, so true only says that it was QQ's reply.
    if (delegate)
        delegate->onResp(response);
    return true;
}

std::vector<std::string> const& QqApi::callbackSources()
{
    static std::vector<std::string> const sources { "com.tencent.mqq", "com.tencent.mipadqq" };
    return sources;
}

bool QqApi::isExpectedSender(std::string_view sourceApplication)
{
    return callback::isExpectedSender(sourceApplication, callbackSources());
}

void QqApi::setQqInstalled(bool installed)
{
    qqState().installed = installed;
}

void QqApi::scriptResult(int code)
{
    qqState().results.push_back(code);
}

std::vector<QqApi::Sent> const& QqApi::sent()
{
    return qqState().sent;
}

void QqApi::scriptReply(std::string url)
{
    qqState().replies.script(std::move(url));
}

std::size_t QqApi::unansweredCount()
{
    return qqState().replies.waitingCount();
}

std::string QqApi::shareReplyUrl(std::string const& error, std::string const& errorDescription)
{
    base::Dictionary parameters { { "source", "qq" }, { "source_scheme", "mqqapi" }, { "error", error } };
    if (!errorDescription.empty())
        parameters.set("error_description", errorDescription);
    return callback::makeUrl(currentScheme(), kReplyHost, parameters);
}

void QqApi::resetForTesting()
{
    // Assigning a fresh QqState sets installed back to false and empties the results and sent
    // lists.
    qqState() = QqState {};
}

} // namespace sdk
