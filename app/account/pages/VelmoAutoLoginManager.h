#pragma once

#include "app/account/services/KDPassportApi.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Forward.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// Renews the stored user's passport session without the sign-in page: a partner account with its
// access token and the partner's type; a phone account with its name and the password typed in
// this session, and not at all when none is held (passwords are never stored, so after a
// restart). A renewal silently updates the stored user; for a marketplace-token account it
// then checks whether the account must move to a phone number, and signs the user out with an
// explanation when it must. One sign-out alert at a time in the whole app, until the user
// answers it. The manager is the delegate of its own passport client. Main thread only.
class VelmoAutoLoginManager : public base::Object
    , public KDPassportApiDelegate
    , public ui::AlertViewDelegate {
    BASE_CLASS(VelmoAutoLoginManager)
public:
    static constexpr char const* loginNotification = "VelmoSettingLoginCTLDidCheckLoginNotifyCation";
    static constexpr char const* logoutNotification = "VelmoSettingsViewCTLLogoutSuccessNotifyCation";

    static std::shared_ptr<VelmoAutoLoginManager> create();
    // A sign-out alert of this manager still up when it goes is answered without it: the answer
    // still lets the next sign-out alert show (its other button then opens nothing).
    ~VelmoAutoLoginManager() override;

    void autoLogin();
    void taobaoLogin();
    void checkTaobaoLogin();
    void logout();
    void karvoLogin();

    void loginSuccessFinish(base::Dictionary const& reply) override;
    void logoutFinish(base::Dictionary const& reply) override;
    void didNetworkError(base::Dictionary const& userInfo) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    std::shared_ptr<KDPassportApi> const& passportApi() const { return m_passportApi; }
    base::Value const& autoLoginParams() const { return m_autoLoginParams; }
    std::optional<std::string> const& mergePhoneNumber() const { return m_mergePhoneNumber; }

    // The sign-out alerts shown and not yet answered, shared by every manager.
    static int alertCounter();
    static void resetForTesting();

private:
    base::Dictionary commonParams(bool signIn) const;
    void renew(std::string const& token, std::optional<std::string> const& partnerType);
    void forceLogout(int tag, std::string const& message, char const* cancel, char const* other);

    std::shared_ptr<KDPassportApi> m_passportApi;
    base::Value m_autoLoginParams;
    std::optional<std::string> m_mergePhoneNumber;
    // The sign-out alert this manager showed.
    std::weak_ptr<ui::AlertView> m_alert;
};

} // namespace app
