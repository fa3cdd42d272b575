/*
 * Helpers that both push managers call: pointing the push service at one host, building the
 * device-token report from the shared app state, and clearing the badge.
 */
#include "app/startup/push/PushSupport.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/startup/services/KDApnsApi.h"
#include "framework/Network/HostTable.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Value.h"
#include "platform/ui/Application.h"

namespace app::push {

void pointAt(KDApnsApi& api, char const* role)
{
    // The same base goes to both setters, so token registration and sign-in/out always share one
    // host.
    auto const base = kd::HostTable::shared().baseUrl(role);
    api.setBaseURLApnsProviderAddToken(base);
    api.setBaseURLPushLoginLogout(base);
}

base::Dictionary deviceTokenFields(std::string const& token, bool declined)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    // Optional values missing from the app state are sent as empty text rather than left out, so
    // every report carries these keys. Only userId is added conditionally.
    base::Dictionary values {
        { "macAddress", state->macAddress().value_or(std::string()) },
        { "deviceToken", token },
        { "product", state->versions().product.value_or(std::string()) },
        { "platform", base::DeviceProfile::current()->model },
        { "recievemsg", declined ? "0" : "1" },
        { "userRole", state->getUserRole().value_or(std::string()) },
        { "userType", state->session().userType },
    };
    if (auto const& user = state->session().user; user && user->userId)
        values.set("userId", *user->userId);
    return values;
}

void clearBadge(ui::Application& application, bool fore)
{
    if (application.applicationIconBadgeNumber() >= 1)
        application.setApplicationIconBadgeNumber(0);
    if (!fore)
        return;
    // Runs after the first check, so in front the badge ends at 0 after passing through 1,
    // whatever it started at.
    application.setApplicationIconBadgeNumber(1);
    application.setApplicationIconBadgeNumber(0);
}

} // namespace app::push
