#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <string>
#include <variant>

namespace ui {
class Image;
}

namespace sdk {

// What the QQ library answers when it is asked to hand a message to QQ or QZone.
namespace QqSendResult {
constexpr int failed = -1;
constexpr int sent = 0;
constexpr int qqNotInstalled = 1;
constexpr int apiNotSupported = 2;
constexpr int messageTypeInvalid = 3;
constexpr int contentNull = 4;
constexpr int contentInvalid = 5;
constexpr int appNotRegistered = 6;
constexpr int sharedAsynchronously = 7;
}

struct QqTextObject {
    std::string text;
};

// A link with a title, a description and a preview picture, given as bytes or else as a URL.
struct QqNewsObject {
    std::string url;
    std::string title;
    std::string description;
    base::Data previewImageData;
    std::string previewImageUrl;
};

struct QqSendMessageRequest {
    std::variant<QqTextObject, QqNewsObject> message;
};

// QQ's answer to a shared message, read from the URL QQ returns with. `result` is QQ's code as
// text ("0" shared, "-4" cancelled, ...).
struct QqSendMessageResponse {
    std::string result;
    std::string errorDescription;
    std::string extendInfo;
};

// The answer to a request of the authorisation object (user information, microblog post).
// retCode 0 is success; detailRetCode and errorMsg tell what failed; jsonResponse is the reply.
struct QqApiResponse {
    int retCode = 0;
    int detailRetCode = 0;
    std::string errorMsg;
    base::Value jsonResponse;
    std::string message;
};

// A picture posted to QQ microblog with a text.
struct QqAddPictureRequest {
    std::shared_ptr<ui::Image> picture;
    std::string content;
    std::string compatibleFlag;
    std::string latitude;
    std::string longitude;
    std::string clientIp;
};

// Receives the answers to shared messages, inside QqApi::handleOpenUrl.
class QqApiDelegate {
public:
    virtual ~QqApiDelegate() = default;
    virtual void onResp(QqSendMessageResponse const&) { }
};

// Sign-in events and answers of the authorisation object, on the main thread.
class QqSessionDelegate {
public:
    virtual ~QqSessionDelegate() = default;
    virtual void didLogin() { }
    virtual void didNotLogin(bool /*cancelled*/) { }
    virtual void didNotNetwork() { }
    virtual void didLogout() { }
    virtual void userInfoResponse(QqApiResponse const&) { }
};

// Receives the answer to an API request of the authorisation object.
class QqApiRequestTarget {
public:
    virtual ~QqApiRequestTarget() = default;
    virtual void apiRequestDidRespond(QqApiResponse const& response) = 0;
};

} // namespace sdk
