#pragma once

#include "framework/Network/KDBaseNetworkDelegate.h"
#include "framework/share/KDRenrenAPIService.h"
#include "framework/share/KDShareBaseModel.h"
#include "platform/sdk/Renren.h"

namespace kd {

class KDOAuth2Engine;

// Posts the share as a RenRen blog entry through the RenRen library, signing in first when
// nobody is; also fetches the signed-in user's name. Results go to the login callbacks when
// binding the account and to the send callbacks otherwise. Made with create(); main thread only.
class KDShareRenRenModel : public KDShareBaseModel
    , public sdk::RenrenLoginDelegate
    , public sdk::RenrenServiceDelegate
    , public KDBaseNetworkDelegate
    , public KDRenrenAPIServiceDelegate {
    BASE_CLASS(KDShareRenRenModel)
public:
    void loginRenRen();
    void initWithAppId(std::optional<std::string> appId, std::optional<std::string> appKey,
        std::optional<std::string> appSecretKey, std::optional<std::string> callBackUrl) override;
    bool authorized() const override;
    void login(base::Value const& params, Callback completion, Callback failure) override;
    void logout(base::Value const& params, Callback completion, Callback failure) override;
    void sendContent(base::Value const& params, Callback completion, Callback failure) override;
    void sendMessage() override;
    void getUserInfo(base::Value const& params, Callback completion, Callback failure) override;

    void loginSucceeded() override;
    void logoutSucceeded() override;
    void loginCancelled() override;
    void loginFailed(std::string const& error) override;
    void accessTokenInvalidOrExpired(std::string const& error) override;
    void requestSucceeded(sdk::RenrenRequest const& request, base::Value const& response) override;
    void requestFailed(sdk::RenrenRequest const& request, std::string const& error) override;

    void sendRenRenFeedFinish() override;
    void sendRenRenFeedError(base::Value const& reply) override;

    std::shared_ptr<KDOAuth2Engine> const& engine() const { return m_engine; }

private:
    void routeFailure(base::Value const& result);

    std::shared_ptr<KDOAuth2Engine> m_engine;
};

} // namespace kd
