/*
 * Fills and clears the shared account state around passport sessions. addClientFields and
 * sessionFields build request dictionaries from the app's version data and the configured sign-in
 * domain, using the caller keys that KDPassportApi::addCommonParams renames. forgetSignedInUser
 * wipes the stored session and its cookies. loadSignedInUserFavorites swaps in the favorites of
 * the account now signed in.
 */
#include "app/account/services/PassportFields.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "platform/base/Bundle.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "platform/net/FormRequest.h"

namespace app::passport {

void addClientFields(base::Dictionary& params, DeviceId deviceId)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    if (state->versions().currentVersion)
        params.set("version", *state->versions().currentVersion);
    if (state->versions().product)
        params.set("app", *state->versions().product);
    params.set("platform", "iPhone");
    if (state->versions().partner)
        params.set("channel", *state->versions().partner);
    // With DeviceId::Omitted, the device id is left out even when the header record holds one.
    if (deviceId == DeviceId::Omitted)
        return;
    if (auto const& header = state->versions().headerVo; header && header->deviceId)
        params.set("deviceId", *header->deviceId);
}

base::Value signInDomain()
{
    return base::Bundle::main()->applicationConfig()["passportSignInDomain"];
}

base::Dictionary sessionFields(DeviceId deviceId)
{
    base::Dictionary params;
    addClientFields(params, deviceId);
    params.set("domain", signInDomain());
    return params;
}

void forgetSignedInUser()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    state->session().user = nullptr;
    state->session().signDate = std::nullopt;
    state->session().taobaoVo = nullptr;
    state->session().myGradeVo = std::make_shared<VelmoMyGradeVo>();
    state->resetFavorites();
    // The archive runs after every field has been reset, so the stored state also shows no user.
    state->archive();
    net::FormRequest::clearSessionCookies();
}

void loadSignedInUserFavorites(std::optional<std::string> const& userIdBefore)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    // resetFavorites keeps the lists in memory where the account has none stored: those may be
    // another account's.
    state->favorites().favoriteDealIds = {};
    state->favorites().favoriteShopIds = {};
    state->resetFavorites();
    state->reloadFavoriteModel();
    auto const& user = state->session().user;
    // The account counts as the same only when a user is signed in with a non-empty id equal to
    // the earlier one, such as "42" then "42". No earlier id, or a different one, posts the change
    // notification.
    bool const sameAccount = user && user->userId && !user->userId->empty() && user->userId == userIdBefore;
    if (!sameAccount)
        base::NotificationCenter::defaultCenter().post(favoriteDealDidChangeNotification);
}

} // namespace app::passport
