#pragma once

#include "platform/base/Date.h"
#include "platform/base/Object.h"
#include "platform/sdk/QqMessages.h"
#include "platform/sdk/ScriptedAnswers.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {
class Url;
}

namespace sdk {

// The QQ library's authorisation object: made once by the app with its QQ app id, it holds the
// signed-in session (access token, open id, expiry), signs in through the QQ app, signs out,
// and sends the requests that need the session (user information, microblog posts). Sign-in
// events go to its session delegate (held weakly); answers arrive on the main thread.
//
// The QQ app returns from a sign-in to "tencent<appId>://qzapp/mqzone/0", with the query
//   "error=0&access_token=<token>&openid=<id>&expires_in=<seconds>"
// A return without a token is a sign-in the user turned back from; one with another "error"
// failed. The app reads the query itself before it hands the URL over.
//
// Here QQ is another app on the simulated phone, which comes in front of the app for a sign-in
// (ui::Application::switchToOtherApp): sign-ins are recorded and answered by the
// return URL a test scripts; user information and API requests are recorded and answered by
// the responses a test scripts. Main thread only.
class QqAuthorization : public base::Object {
    BASE_CLASS(QqAuthorization)
public:
    QqAuthorization(std::string appId, std::weak_ptr<QqSessionDelegate> delegate);
    static std::shared_ptr<QqAuthorization> create(std::string appId, std::weak_ptr<QqSessionDelegate> delegate);

    std::string const& appId() const { return m_appId; }
    std::shared_ptr<QqSessionDelegate> sessionDelegate() const { return m_delegate.lock(); }
    void setSessionDelegate(std::weak_ptr<QqSessionDelegate> delegate) { m_delegate = std::move(delegate); }

    std::string const& accessToken() const { return m_accessToken; }
    void setAccessToken(std::string token) { m_accessToken = std::move(token); }
    std::string const& openId() const { return m_openId; }
    void setOpenId(std::string openId) { m_openId = std::move(openId); }
    std::optional<base::Date> const& expirationDate() const { return m_expirationDate; }
    void setExpirationDate(std::optional<base::Date> date) { m_expirationDate = date; }
    // A token, an open id and an expiry still ahead on the clock.
    bool isSessionValid() const;

    // Opens the QQ app to sign in with the permissions; the answer comes as a return URL. With
    // no network the session delegate hears so (through the main loop) and nothing opens.
    bool authorize(std::vector<std::string> const& permissions);
    // Forgets the session and tells `delegate` at once.
    void logout(std::weak_ptr<QqSessionDelegate> delegate);
    // Fetches the user's information for the session delegate; false without a valid session.
    bool getUserInfo();
    // Posts to QQ microblog; the answer goes to `target`. False without a valid session.
    bool sendApiRequest(QqAddPictureRequest const& request, std::weak_ptr<QqApiRequestTarget> target);

    // Whether the URL is a sign-in return for the authorisation object made last.
    static bool canHandleOpenUrl(std::shared_ptr<net::Url> const& url);
    // Takes the session from a sign-in return and tells the session delegate.
    static bool handleOpenUrl(std::shared_ptr<net::Url> const& url);

    // Test hooks.
    // The authorisation object made last, while it lives.
    static std::shared_ptr<QqAuthorization> current();
    std::vector<std::vector<std::string>> const& authorizeCalls() const { return m_authorizeCalls; }
    int userInfoCallCount() const { return m_userInfoCalls; }
    std::vector<QqAddPictureRequest> const& apiRequests() const { return m_apiRequests; }
    // The return URL of the oldest sign-in still unanswered, or of the next one.
    void scriptAuthorizeReply(std::string url) { m_authorizeReplies.script(std::move(url)); }
    void scriptUserInfo(QqApiResponse response) { m_userInfoAnswers.script(std::move(response)); }
    void scriptApiResponse(QqApiResponse response) { m_apiAnswers.script(std::move(response)); }
    // The sign-in return URLs for this app id: a session, and a sign-in turned back from.
    std::string loginReplyUrl(std::string const& accessToken, std::string const& openId, double expiresIn) const;
    std::string cancelledLoginReplyUrl() const;

    static void resetForTesting();

private:
    void takeLoginReply(net::Url const& url);

    std::string m_appId;
    std::weak_ptr<QqSessionDelegate> m_delegate;
    std::string m_accessToken;
    std::string m_openId;
    std::optional<base::Date> m_expirationDate;

    std::vector<std::vector<std::string>> m_authorizeCalls;
    int m_userInfoCalls = 0;
    std::vector<QqAddPictureRequest> m_apiRequests;
    ScriptedAnswers<std::string> m_authorizeReplies;
    ScriptedAnswers<QqApiResponse> m_userInfoAnswers;
    ScriptedAnswers<QqApiResponse> m_apiAnswers;
};

} // namespace sdk
