#pragma once

#include "platform/base/Date.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace sdk {

// Status codes of Weibo's answers.
namespace WeiboStatusCode {
constexpr int success = 0;
constexpr int userCancel = -1;
constexpr int sentFail = -2;
constexpr int authDeny = -3;
constexpr int userCancelInstall = -4;
constexpr int unsupported = -99;
}

// Asks the Weibo app (or the library's own sign-in page) for a token for the app.
struct WeiboAuthorizeRequest {
    std::string redirectUri;
    std::string scope;
    base::Value userInfo;
};

// What Weibo answers when it returns to the app; `requestUserInfo` is the user information
// of the request answered. Receivers tell the kinds apart with dynamic_cast.
class WeiboResponse : public base::Object {
    BASE_CLASS(WeiboResponse)
public:
    int statusCode = WeiboStatusCode::success;
    base::Value userInfo;
    base::Value requestUserInfo;
};

class WeiboSendMessageResponse : public WeiboResponse {
    BASE_CLASS(WeiboSendMessageResponse)
};

// A sign-in answer: the token is empty when the user refused or turned back.
class WeiboAuthorizeResponse : public WeiboResponse {
    BASE_CLASS(WeiboAuthorizeResponse)
public:
    std::string userId;
    std::string accessToken;
    std::optional<base::Date> expirationDate;
};

// Receives Weibo's answers, inside Weibo::handleOpenUrl.
class WeiboDelegate {
public:
    virtual ~WeiboDelegate() = default;
    virtual void didReceiveWeiboResponse(std::shared_ptr<WeiboResponse> const& response) = 0;
};

} // namespace sdk
