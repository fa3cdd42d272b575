#pragma once

#include "platform/base/Value.h"
#include "platform/sdk/ScriptedAnswers.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace net {
class Url;
}

namespace sdk {

// Sign-in events of the RenRen library, on the main thread.
class RenrenLoginDelegate {
public:
    virtual ~RenrenLoginDelegate() = default;
    virtual void loginSucceeded() { }
    virtual void logoutSucceeded() { }
    virtual void loginCancelled() { }
    virtual void loginFailed(std::string const& /*error*/) { }
    virtual void accessTokenInvalidOrExpired(std::string const& /*error*/) { }
};

// A blog post, and a user looked up by id (the answer holds its "name").
struct RenrenPutBlog {
    std::string title;
    std::string content;
};
struct RenrenGetUser {
    std::string userId;
};
using RenrenRequest = std::variant<RenrenPutBlog, RenrenGetUser>;

// Answers to RenRen requests, on the main thread.
class RenrenServiceDelegate {
public:
    virtual ~RenrenServiceDelegate() = default;
    virtual void requestSucceeded(RenrenRequest const&, base::Value const& /*response*/) { }
    virtual void requestFailed(RenrenRequest const&, std::string const& /*error*/) { }
};

// The RenRen client library: set up with the app id, API key, secret, scope and token type;
// signs in through RenRen, keeps the signed-in user, and sends requests for that user.
//
// RenRen returns from a sign-in to "rm<appId>://login" with the query
//   "access_token=<token>&user_id=<id>" signed in,
//   "error=access_denied" (or neither token nor error) turned back from,
//   "error=expired_token" or "error=invalid_token" a token no longer good,
//   any other "error" a failed sign-in.
//
// Here RenRen is another app on the simulated phone: sign-ins are recorded and answered by the
// return URL a test scripts; requests are recorded and answered by the answers a test scripts,
// both through the main run loop. Main thread only.
class Renren {
public:
    struct Setup {
        std::string appId;
        std::string apiKey;
        std::string secretKey;
        std::string scope;
        std::string tokenType;
    };
    // A test's answer to a request: a success with its response, or a failure.
    struct Answer {
        bool succeeded = true;
        base::Value response;
        std::string error;
    };

    static void setUp(Setup setup);
    // Opens RenRen to sign in; the events go to `delegate`.
    static void login(std::weak_ptr<RenrenLoginDelegate> delegate);
    // Forgets the user and tells `delegate` at once.
    static void logout(std::weak_ptr<RenrenLoginDelegate> delegate);
    static bool isLoggedIn();
    static std::string const& userId();
    // False when nobody is signed in.
    static bool sendAsyncRequest(RenrenRequest const& request, std::weak_ptr<RenrenServiceDelegate> delegate);
    // Takes a sign-in return and tells the sign-in's delegate; false for any other URL.
    static bool handleOpenUrl(std::shared_ptr<net::Url> const& url);

    // The applications RenRen's returns come from; the app takes its URLs from no other.
    static std::vector<std::string> const& callbackSources();
    static bool isExpectedSender(std::string_view sourceApplication);

    // Test hooks.
    static Setup const& setup();
    static int loginCount();
    static std::vector<RenrenRequest> const& requests();
    // The return URL of the oldest sign-in still unanswered, or of the next one.
    static void scriptLoginReply(std::string url);
    static void scriptAnswer(Answer answer);
    static std::string loginReplyUrl(std::string const& accessToken, std::string const& userId);
    static std::string loginErrorReplyUrl(std::string const& error);

    static void resetForTesting();
};

} // namespace sdk
