#pragma once

#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDBaseNetworkDelegate.h"

#include <memory>
#include <string>

namespace app {

// The listener of the push registrations: the parsed reply (an empty dictionary when it is no
// JSON object) of a delivered token registration or device-information report, or
// didNetworkError when the connection failed or the server answered outside 2xx.
class KDApnsApiDelegate : public kd::KDBaseNetworkDelegate {
public:
    virtual void sendDeviceTokenFinish(base::Dictionary const&) { }
    virtual void sendUserDeviceInfoFinish(base::Dictionary const&) { }
};

// Reports the device's push token, with the device, app and user, to the push endpoint. Each
// request is signed with an MD5 over the push salt (the setting "pushSalt") and the values
// sent; without the salt nothing is sent. Every query value is encoded on its own.
//
// Made with create() and used on the main thread; the delegate is held weakly.
class KDApnsApi : public kd::KDBaseNetworkApi {
    BASE_CLASS(KDApnsApi)
public:
    static constexpr int sendDeviceTokenMethod = 10000;
    static constexpr int sendUserDeviceInfoMethod = 10001;
    static constexpr char const* saltSetting = "pushSalt";

    // Both base URLs on the company API host until the owner sets others.
    static std::shared_ptr<KDApnsApi> create();

    std::string const& baseURLApnsProviderAddToken() const { return m_baseURLApnsProviderAddToken; }
    void setBaseURLApnsProviderAddToken(std::string url) { m_baseURLApnsProviderAddToken = std::move(url); }
    std::string const& baseURLPushLoginLogout() const { return m_baseURLPushLoginLogout; }
    void setBaseURLPushLoginLogout(std::string url) { m_baseURLPushLoginLogout = std::move(url); }

    // GET <base>/push/user with the registration values ("macAddress", "deviceToken", "product",
    // "platform", "recievemsg", and, when present, "userRole", "userType", "userId").
    bool sendDeviceToken(base::Dictionary const& values);
    // POST <base>/apns/user with "headerVo" (the device header), "macAddress", "userid",
    // "logout" and "deviceToken".
    bool sendUserDeviceInfo(base::Dictionary const& values);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

private:
    KDApnsApi() = default;

    std::string m_baseURLApnsProviderAddToken;
    std::string m_baseURLPushLoginLogout;
};

} // namespace app
