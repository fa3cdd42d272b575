#include "platform/sdk/Renren.h"

#include "platform/base/BindWeak.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/sdk/CallbackUrl.h"

namespace sdk {

namespace {

struct State {
    Renren::Setup setup;
    std::weak_ptr<RenrenLoginDelegate> loginDelegate;
    std::string accessToken;
    std::string userId;
    int loginCount = 0;
    std::vector<RenrenRequest> requests;
    ScriptedAnswers<std::string> loginReplies;
    ScriptedAnswers<Renren::Answer> answers;
};

State& state()
{
    static State s;
    return s;
}

std::string scheme()
{
    return "rm" + state().setup.appId;
}

void takeLoginReply(net::Url const& url)
{
    auto& s = state();
    auto parameters = callback::queryParameters(url);
    auto delegate = s.loginDelegate.lock();
    auto const& error = parameters.get("error").text();
    auto const& token = parameters.get("access_token").text();
    if (error.empty() && !token.empty()) {
        s.accessToken = token;
        s.userId = parameters.get("user_id").text();
        if (delegate)
            delegate->loginSucceeded();
        return;
    }
    if (!delegate)
        return;
    if (error == "access_denied" || error.empty())
        delegate->loginCancelled();
    else if (error == "expired_token" || error == "invalid_token")
        delegate->accessTokenInvalidOrExpired(error);
    else
        delegate->loginFailed(error);
}

} // namespace

void Renren::setUp(Setup setup)
{
    state().setup = std::move(setup);
}

void Renren::login(std::weak_ptr<RenrenLoginDelegate> delegate)
{
    auto& s = state();
    s.loginDelegate = std::move(delegate);
    ++s.loginCount;
    s.loginReplies.arrive([](std::string const& url) {
        deliverIncomingReply({ url, Renren::callbackSources().front() });
    });
}

void Renren::logout(std::weak_ptr<RenrenLoginDelegate> delegate)
{
    auto& s = state();
    s.accessToken.clear();
    s.userId.clear();
    if (auto strong = delegate.lock())
        strong->logoutSucceeded();
}

bool Renren::isLoggedIn()
{
    return !state().accessToken.empty();
}

std::string const& Renren::userId()
{
    return state().userId;
}

bool Renren::sendAsyncRequest(RenrenRequest const& request, std::weak_ptr<RenrenServiceDelegate> delegate)
{
    auto& s = state();
    if (!isLoggedIn())
        return false;
    s.requests.push_back(request);
    s.answers.arrive(base::bindWeak(std::move(delegate), [request](auto const& strong, Answer const& answer) {
        if (answer.succeeded)
            strong->requestSucceeded(request, answer.response);
        else
            strong->requestFailed(request, answer.error);
    }));
    return true;
}

bool Renren::handleOpenUrl(std::shared_ptr<net::Url> const& url)
{
    if (!url || state().setup.appId.empty() || base::asciiLower(url->scheme()) != base::asciiLower(scheme()))
        return false;
    takeLoginReply(*url);
    return true;
}

std::vector<std::string> const& Renren::callbackSources()
{
    static std::vector<std::string> const sources { "com.renren.iphone" };
    return sources;
}

bool Renren::isExpectedSender(std::string_view sourceApplication)
{
    return callback::isExpectedSender(sourceApplication, callbackSources());
}

Renren::Setup const& Renren::setup()
{
    return state().setup;
}

int Renren::loginCount()
{
    return state().loginCount;
}

std::vector<RenrenRequest> const& Renren::requests()
{
    return state().requests;
}

void Renren::scriptLoginReply(std::string url)
{
    state().loginReplies.script(std::move(url));
}

void Renren::scriptAnswer(Answer answer)
{
    state().answers.script(std::move(answer));
}

std::string Renren::loginReplyUrl(std::string const& accessToken, std::string const& userId)
{
    return callback::makeUrl(scheme(), "login", { { "access_token", accessToken }, { "user_id", userId } });
}

std::string Renren::loginErrorReplyUrl(std::string const& error)
{
    return callback::makeUrl(scheme(), "login", { { "error", error } });
}

void Renren::resetForTesting()
{
    state() = State {};
}

} // namespace sdk
