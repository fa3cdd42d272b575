#include "app/account/services/PassportFields.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "platform/base/Bundle.h"
#include "platform/base/Value.h"
#include "platform/net/FormRequest.h"

namespace app::passport {

void addClientFields(base::Dictionary& params, DeviceId deviceId)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    if (state->currentVersion())
        params.set("version", *state->currentVersion());
    if (state->product())
        params.set("app", *state->product());
    params.set("platform", "iPhone");
    if (state->partner())
        params.set("channel", *state->partner());
    if (deviceId == DeviceId::Omitted)
        return;
    if (auto const& header = state->headerVo(); header && header->deviceId)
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
    state->setUser(nullptr);
    state->setSignDate(std::nullopt);
    state->setTaobaoVo(nullptr);
    state->setMyGradeVo(std::make_shared<VelmoMyGradeVo>());
    state->resetFavorites();
    state->archive();
    net::FormRequest::clearSessionCookies();
}

} // namespace app::passport
