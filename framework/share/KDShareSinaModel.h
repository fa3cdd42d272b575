#pragma once

#include "framework/Network/KDBaseNetworkDelegate.h"
#include "framework/share/KDShareBaseModel.h"
#include "framework/share/KDSinaAPIService.h"
#include "platform/sdk/WeiboHttpRequest.h"

namespace base {
struct Notification;
}

namespace sdk {
class WeiboResponse;
}

namespace kd {

class KDOAuth2Engine;

// Posts a Sina Weibo status (the text, the link and a picture by URL) for the signed-in user.
// Sign-in goes through the Weibo library; its answer comes back as the Weibo response
// notification, observed for the model's whole life. The token lives in the token store (share
// type 1), so every instance sees the same session; a send without a live token signs in first
// and goes on with the send once signed in. A refused post other than a repeat drops the token,
// so the next send signs in again. Made with create(); main thread only.
class KDShareSinaModel : public KDShareBaseModel
    , public KDBaseNetworkDelegate
    , public KDSinaAPIServiceDelegate
    , public sdk::WeiboHttpRequestDelegate {
    BASE_CLASS(KDShareSinaModel)
public:
    static constexpr char const* userInfoTag = "GetWeiboUserInfo";
    static constexpr char const* logoutTag = "UserLogOut";

    ~KDShareSinaModel() override;
    void initWithAppId(std::optional<std::string> appId, std::optional<std::string> appKey,
        std::optional<std::string> appSecretKey, std::optional<std::string> callBackUrl) override;

    void loginSina();
    void didReceiveWeiboResponse(std::shared_ptr<sdk::WeiboResponse> const& response);
    void didReceiveWeiboResponseNotification(base::Notification const& notification);

    bool authorized() const override;
    void login(base::Value const& params, Callback completion, Callback failure) override;
    void logout(base::Value const& params, Callback completion, Callback failure) override;
    void sendContent(base::Value const& params, Callback completion, Callback failure) override;
    void sendMessage() override;
    void getUserInfo(base::Value const& params, Callback completion, Callback failure) override;

    void sendSinaWeiBoFinish() override;
    void sendSinaWeiBoError(base::Value const& reply) override;
    void didNetworkError(base::Dictionary const& error) override;

    void requestDidFinishLoadingWithResult(std::shared_ptr<sdk::WeiboHttpRequest> const& request, std::string const& result) override;
    void requestDidFailWithError(std::shared_ptr<sdk::WeiboHttpRequest> const& request, net::Error const& error) override;

    std::shared_ptr<KDSinaAPIService> const& service() const { return m_service; }
    std::shared_ptr<KDOAuth2Engine> const& engine() const { return m_engine; }

private:
    // A result for the login callbacks when binding the account, else for the send callbacks.
    void routeFailure(base::Value const& result);

    std::shared_ptr<KDSinaAPIService> m_service;
    std::shared_ptr<KDOAuth2Engine> m_engine;
};

} // namespace kd
