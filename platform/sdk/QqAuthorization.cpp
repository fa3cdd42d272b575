/*
 * Keeps a QQ sign-in session on each authorisation object and sends sign-in returns to the object
 * made last, which a process-wide weak pointer remembers. authorize records the call, brings the
 * QQ app to the front and waits in m_authorizeReplies; a scripted return URL then reaches the
 * application as an incoming URL, and handleOpenUrl reads it in takeLoginReply. getUserInfo and
 * sendApiRequest need a valid session and wait for scripted responses in the same way, answering
 * on the main loop.
 */
#include "platform/sdk/QqAuthorization.h"

#include "platform/base/BindWeak.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/Reachability.h"
#include "platform/net/Url.h"
#include "platform/sdk/CallbackUrl.h"
#include "platform/sdk/QqApi.h"
#include "platform/ui/Application.h"

namespace sdk {

namespace {

constexpr char const* kLoginHost = "qzapp";
constexpr char const* kLoginPath = "qzapp/mqzone/0";

// Held weakly, so current() gives null once the last owner lets go; create() overwrites it, so
// only the newest object receives returns.
std::weak_ptr<QqAuthorization>& currentAuthorization()
{
    static std::weak_ptr<QqAuthorization> current;
    return current;
}

// For app id 12345 the scheme is "tencent12345".
std::string schemeFor(std::string const& appId)
{
    return "tencent" + appId;
}

} // namespace

QqAuthorization::QqAuthorization(std::string appId, std::weak_ptr<QqSessionDelegate> delegate)
    : m_appId(std::move(appId))
    , m_delegate(std::move(delegate))
{
}

std::shared_ptr<QqAuthorization> QqAuthorization::create(std::string appId, std::weak_ptr<QqSessionDelegate> delegate)
{
    auto authorization = std::make_shared<QqAuthorization>(std::move(appId), std::move(delegate));
    currentAuthorization() = authorization;
    return authorization;
}

std::shared_ptr<QqAuthorization> QqAuthorization::current()
{
    return currentAuthorization().lock();
}

bool QqAuthorization::isSessionValid() const
{
    // An empty token or open id, a missing expiry, or an expiry equal to now makes the session
    // invalid.
    return !m_accessToken.empty() && !m_openId.empty() && m_expirationDate && *m_expirationDate > base::Date::now();
}

bool QqAuthorization::authorize(std::vector<std::string> const& permissions)
{
    if (m_appId.empty())
        return false;
    // Recorded before the reachability check, so a call refused for lack of network still shows in
    // authorizeCalls; an empty app id records nothing.
    m_authorizeCalls.push_back(permissions);
    if (net::Reachability::forInternet()->status() == net::Reachability::NotReachable) {
        // Posted rather than called, so the delegate never hears of the missing network inside
        // authorize itself.
        base::RunLoop::main().post(base::bindWeak(this, [](auto const& self) {
            if (auto delegate = self->sessionDelegate())
                delegate->didNotNetwork();
        }));
        return false;
    }
    ui::Application::shared().switchToOtherApp({ "QQ", "sign-in" });
    // The scripted URL is passed on as given, as if sent by the first of QqApi's callback sources.
    m_authorizeReplies.arrive([](std::string const& url) {
        deliverIncomingReply({ url, QqApi::callbackSources().front() });
    });
    return true;
}

void QqAuthorization::logout(std::weak_ptr<QqSessionDelegate> delegate)
{
    // Clearing all three makes isSessionValid false; the delegate passed in is told, not the
    // session delegate.
    m_accessToken.clear();
    m_openId.clear();
    m_expirationDate.reset();
    if (auto strong = delegate.lock())
        strong->didLogout();
}

bool QqAuthorization::getUserInfo()
{
    if (!isSessionValid())
        return false;
    ++m_userInfoCalls;
    // Each call takes one scripted response in order; it goes to whichever session delegate is set
    // at delivery, not at the call.
    m_userInfoAnswers.arrive(base::bindWeak(this, [](auto const& self, QqApiResponse const& response) {
        if (auto delegate = self->sessionDelegate())
            delegate->userInfoResponse(response);
    }));
    return true;
}

bool QqAuthorization::sendApiRequest(QqAddPictureRequest const& request, std::weak_ptr<QqApiRequestTarget> target)
{
    if (!isSessionValid())
        return false;
    m_apiRequests.push_back(request);
    // The answer goes to the target given here, never to the session delegate.
    m_apiAnswers.arrive(base::bindWeak(std::move(target), [](auto const& strong, QqApiResponse const& response) {
        strong->apiRequestDidRespond(response);
    }));
    return true;
}

bool QqAuthorization::canHandleOpenUrl(std::shared_ptr<net::Url> const& url)
{
    // Only the object made last can claim URLs; with none alive, or an empty app id, every URL is
    // refused.
    auto authorization = current();
    if (!url || !authorization || authorization->m_appId.empty())
        return false;
    return base::asciiLower(url->scheme()) == base::asciiLower(schemeFor(authorization->m_appId))
        && base::asciiLower(url->host()) == kLoginHost;
}

bool QqAuthorization::handleOpenUrl(std::shared_ptr<net::Url> const& url)
{
    if (!canHandleOpenUrl(url))
        return false;
    current()->takeLoginReply(*url);
    return true;
}

void QqAuthorization::takeLoginReply(net::Url const& url)
{
    auto protector = base::sharedFrom(this);
    auto parameters = callback::queryParameters(url);
    auto delegate = sessionDelegate();
    auto const& error = parameters.get("error");
    // No error, or error "0", goes on; any other value is a failed sign-in, not a cancel, and
    // leaves the old session as it was.
    if (!error.isNil() && error.text() != "0") {
        if (delegate)
            delegate->didNotLogin(/*cancelled=*/false);
        return;
    }
    auto const& token = parameters.get("access_token").text();
    // No error and no token is read as the user turning back.
    if (token.empty()) {
        if (delegate)
            delegate->didNotLogin(/*cancelled=*/true);
        return;
    }
    m_accessToken = token;
    m_openId = parameters.get("openid").text();
    // Expiry counts from when the return is read: expires_in=3600 gives one hour from now.
    m_expirationDate = base::Date::now().addingSeconds(parameters.get("expires_in").toDouble());
    if (delegate)
        delegate->didLogin();
}

std::string QqAuthorization::loginReplyUrl(std::string const& accessToken, std::string const& openId, double expiresIn) const
{
    return callback::makeUrl(schemeFor(m_appId), kLoginPath,
        { { "error", "0" }, { "access_token", accessToken }, { "openid", openId }, { "expires_in", base::formatDouble(expiresIn) } });
}

std::string QqAuthorization::cancelledLoginReplyUrl() const
{
    // With no parameters, takeLoginReply finds neither error nor token and reports a cancelled
    // sign-in.
    return callback::makeUrl(schemeFor(m_appId), kLoginPath, {});
}

void QqAuthorization::resetForTesting()
{
    // Only forgets which object is current; existing objects keep their session and records.
    currentAuthorization().reset();
}

} // namespace sdk
