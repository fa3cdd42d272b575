#pragma once

#include "platform/base/Forward.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sdk {

// Error codes of WeChat's answers.
namespace WechatErrorCode {
constexpr int success = 0;
constexpr int common = -1;
constexpr int userCancel = -2;
constexpr int sentFail = -3;
constexpr int authDeny = -4;
constexpr int unsupported = -5;
}

// Where a shared message goes.
namespace WechatScene {
constexpr int session = 0; // a chat
constexpr int timeline = 1; // the moments
}

// A message with a title, a description, an optional thumbnail and a web-page link.
struct WechatMediaMessage {
    std::string title;
    std::string description;
    base::Data thumbData;
    std::string webpageUrl;
};

// A message handed to WeChat: plain text when `textOnly`, else the media message.
struct WechatSendMessageRequest {
    bool textOnly = false;
    std::string text;
    WechatMediaMessage message;
    int scene = WechatScene::session;
};

// A payment prepared by the merchant's server, handed to WeChat to confirm.
struct WechatPayRequest {
    std::string partnerId;
    std::string prepayId;
    std::string nonceStr;
    std::uint32_t timeStamp = 0;
    std::string package;
    std::string sign;
};

// What WeChat answers when it returns to the app. Observers tell the kinds apart with
// dynamic_cast (a share answer, a sign-in answer, a payment answer).
class WechatResponse : public base::Object {
    BASE_CLASS(WechatResponse)
public:
    int errCode = WechatErrorCode::success;
    std::string errStr;
};

class WechatSendMessageResponse : public WechatResponse {
    BASE_CLASS(WechatSendMessageResponse)
public:
    std::string lang;
    std::string country;
};

class WechatAuthResponse : public WechatResponse {
    BASE_CLASS(WechatAuthResponse)
public:
    std::string code;
    std::string state;
    std::string lang;
    std::string country;
};

class WechatPayResponse : public WechatResponse {
    BASE_CLASS(WechatPayResponse)
public:
    std::string returnKey;
};

// Receives WeChat's answers, inside Wechat::handleOpenUrl.
class WechatDelegate {
public:
    virtual ~WechatDelegate() = default;
    virtual void onResp(std::shared_ptr<WechatResponse> const& response) = 0;
};

} // namespace sdk
