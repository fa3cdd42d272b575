/*
 * Runs the RenRen client over one process-wide state record shared by every static method: setup,
 * the last sign-in delegate, the signed-in token and user, recorded calls and two queues of
 * scripted replies. login stores the delegate and waits for a scripted return URL, which arrives
 * as an incoming URL; handleOpenUrl then reads it in takeLoginReply. sendAsyncRequest needs a
 * token and waits for a scripted Answer, reaching the delegate it was given on the main loop.
 * resetForTesting replaces the whole record.
 */
#include "platform/sdk/Renren.h"

#include "platform/base/BindWeak.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/sdk/CallbackUrl.h"

namespace sdk {

namespace {

struct RenrenState {
    Renren::Setup setup;
    // Only the latest login's delegate is kept, so a return meant for an earlier login reaches it.
    std::weak_ptr<RenrenLoginDelegate> loginDelegate;
    std::string accessToken;
    std::string userId;
    int loginCount = 0;
    std::vector<RenrenRequest> requests;
    ScriptedAnswers<std::string> loginReplies;
    ScriptedAnswers<Renren::Answer> answers;
};

RenrenState& renrenState()
{
    static RenrenState s;
    return s;
}

std::string renrenScheme()
{
    // For app id 99 the scheme is "rm99".
    return "rm" + renrenState().setup.appId;
}

void takeLoginReply(net::Url const& url)
{
    auto& s = renrenState();
    auto parameters = callback::queryParameters(url);
    auto delegate = s.loginDelegate.lock();
    auto const& error = parameters.get("error").text();
    auto const& token = parameters.get("access_token").text();
    // Success needs a token and no error at all; a token next to any error falls to the error
    // cases.
    if (error.empty() && !token.empty()) {
        s.accessToken = token;
        s.userId = parameters.get("user_id").text();
        if (delegate)
            delegate->loginSucceeded();
        return;
    }
    // With the delegate gone failures are dropped, while a success above still stores the session.
    if (!delegate)
        return;
    // An empty error here also means no token, read as turning back, like "access_denied".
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
    renrenState().setup = std::move(setup);
}

void Renren::login(std::weak_ptr<RenrenLoginDelegate> delegate)
{
    auto& s = renrenState();
    s.loginDelegate = std::move(delegate);
    ++s.loginCount;
    s.loginReplies.arrive([](std::string const& url) {
        deliverIncomingReply({ url, Renren::callbackSources().front() });
    });
}

void Renren::logout(std::weak_ptr<RenrenLoginDelegate> delegate)
{
    auto& s = renrenState();
    s.accessToken.clear();
    s.userId.clear();
    if (auto strong = delegate.lock())
        strong->logoutSucceeded();
}

bool Renren::isLoggedIn()
{
    // Only the token counts; an empty user id still counts as signed in.
    return !renrenState().accessToken.empty();
}

std::string const& Renren::userId()
{
    return renrenState().userId;
}

bool Renren::sendAsyncRequest(RenrenRequest const& request, std::weak_ptr<RenrenServiceDelegate> delegate)
{
    auto& s = renrenState();
    if (!isLoggedIn())
        return false;
    s.requests.push_back(request);
    // The request is copied into the delivery so the delegate gets back the request its answer
    // belongs to; answers pair with requests first with first, whichever delegate sent them.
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
    if (!url || renrenState().setup.appId.empty() || base::asciiLower(url->scheme()) != base::asciiLower(renrenScheme()))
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
    return renrenState().setup;
}

int Renren::loginCount()
{
    return renrenState().loginCount;
}

std::vector<RenrenRequest> const& Renren::requests()
{
    return renrenState().requests;
}

void Renren::scriptLoginReply(std::string url)
{
    renrenState().loginReplies.script(std::move(url));
}

void Renren::scriptAnswer(Answer answer)
{
    renrenState().answers.script(std::move(answer));
}

std::string Renren::loginReplyUrl(std::string const& accessToken, std::string const& userId)
{
    return callback::makeUrl(renrenScheme(), "login", { { "access_token", accessToken }, { "user_id", userId } });
}

std::string Renren::loginErrorReplyUrl(std::string const& error)
{
    return callback::makeUrl(renrenScheme(), "login", { { "error", error } });
}

void Renren::resetForTesting()
{
    // Waiting calls and scripted replies go with the record; deliveries already posted to the main
    // loop still run.
    renrenState() = RenrenState {};
}

} // namespace sdk
