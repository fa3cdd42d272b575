#pragma once

#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDBaseNetworkDelegate.h"

#include <memory>
#include <string>

namespace app {

// The listener of a KDPassportApi: each operation receives the parsed reply (an empty
// dictionary when the body is not a JSON object). A reply outside 2xx reaches only
// didNetworkError, except the code check's, whose answer is read from its body whatever the status.
class KDPassportApiDelegate : public kd::KDBaseNetworkDelegate {
public:
    virtual void signUpFinish(base::Dictionary const&) { }
    virtual void loginSuccessFinish(base::Dictionary const&) { }
    virtual void logoutFinish(base::Dictionary const&) { }
    virtual void sendShortMessageFinish(base::Dictionary const&) { }
    virtual void verifyIfPhoneVerificationCodeIsRightFinish(base::Dictionary const&) { }
    virtual void modifyPasswdFinish(base::Dictionary const&) { }
    virtual void verifyShortMessageFinish(base::Dictionary const&) { }
    virtual void bindPhoneFinish(base::Dictionary const&) { }
    virtual void ssoRedirectToUrlFinish(base::Dictionary const&) { }
    // No reply leads here; kept for delegates written against it.
    virtual void updateUserCampusFinish(base::Dictionary const&) { }
};

// The delegate-style client of the passport (accounts, sessions, SMS codes, passwords, phone
// binding). Every operation is a form POST over https with the app's two client certificates
// and the shared cookie store; the caller's dictionary keys are renamed to the passport's
// fields, and the reply is routed by the request's operation code to the delegate.
//
// Made with create(), used on the main thread; the delegate is held weakly. Releasing the client
// cancels what it has in flight, so a page that goes away hears nothing late.
class KDPassportApi : public kd::KDBaseNetworkApi {
    BASE_CLASS(KDPassportApi)
public:
    static constexpr int loginMethod = 10006;
    static constexpr int logoutMethod = 10007;
    static constexpr int signUpMethod = 10008;
    static constexpr int sendShortMessageMethod = 10009;
    static constexpr int verifyShortMessageMethod = 10010;
    static constexpr int verifyCodeMethod = 10011;
    static constexpr int modifyPasswordMethod = 10012;
    static constexpr int bindPhoneMethod = 10013;
    static constexpr int ssoRedirectMethod = 10015;

    // The passport base URL ("https://<passport host>/") taken from the host table.
    static std::shared_ptr<KDPassportApi> create();

    std::string const& baseURLPath() const { return m_baseURLPath; }
    void setBaseURLPath(std::string path) { m_baseURLPath = std::move(path); }

    // The sign-in domain sent when the caller gives none: the setting "passportFallbackDomain"
    // of the app's configuration.
    static std::string fallbackDomain();

    void sendShortMessage(base::Dictionary const& params);
    void signUp(base::Dictionary const& params);
    // Deletes the cookies that replies set since start-up before it is built.
    void login(base::Dictionary const& params);
    void logout(base::Dictionary const& params);
    void verifyShortMessage(base::Dictionary const& params);
    void verifyIfPhoneVerificationCodeIsRight(base::Dictionary const& params);
    void modifyPassword(base::Dictionary const& params);
    void bindPhone(base::Dictionary const& params);
    void thirdPartLogin(base::Dictionary const& params);
    // Deletes the cookies that replies set since start-up before it is built.
    void thirdPartAutoLogin(base::Dictionary const& params);
    // Posts "return_to" to the whole URL given as "ssoBaseUrl".
    void ssoRedirectToUrl(base::Dictionary const& params);

    // Appends "source", "platform", "version", "channelId", "deviceId" and "cityId" from the
    // keys "app", "platform", "version", "channel", "deviceId" and "cityId", each when given.
    static void addCommonParams(base::Dictionary const& params, RequestPtr const& request);

    // Certificates for an https URL, then the wrapper's send, without the app's User-Agent.
    void send(RequestPtr const& request) override;
    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

protected:
    KDPassportApi() = default;

private:
    RequestPtr makeRequest(std::string const& url, int flag, base::Dictionary const& params, bool cookies = true);

    std::string m_baseURLPath;
};

} // namespace app
