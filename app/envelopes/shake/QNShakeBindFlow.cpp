/*
 * Answers who the user is from the shared session and runs the phone-binding detour. gotoBidPhone
 * marks the detour and opens the account page. On the screen's return, finishBidPhone either drops
 * the pending win and reloads the balance, or marks a first bind and hands on to the bound
 * callback.
 */
#include "app/envelopes/shake/QNShakeBindFlow.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNShakeFlowHost.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/records/account/KDUserVo.h"

namespace app {

std::shared_ptr<QNShakeBindFlow> QNShakeBindFlow::create(std::weak_ptr<QNShakeFlowHost> host)
{
    return std::shared_ptr<QNShakeBindFlow>(new QNShakeBindFlow(std::move(host)));
}

bool QNShakeBindFlow::signedIn()
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    // A user record with a missing or empty id counts as signed out.
    return user && user->userId && !user->userId->empty();
}

bool QNShakeBindFlow::needBidPhone()
{
    return !boundPhone();
}

std::optional<std::string> QNShakeBindFlow::boundPhone()
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    // signedIn is checked first, so user is non-null by the time phone is read.
    if (!signedIn() || !user->phone || user->phone->empty())
        return std::nullopt;
    return user->phone;
}

void QNShakeBindFlow::gotoBidPhone()
{
    m_isBidingPhone = true;
    QNForwardSingleton::sharedInstance()->openAwakeAcountPage({});
}

void QNShakeBindFlow::finishBidPhone()
{
    auto host = m_host.lock();
    auto model = host ? host->homeModel() : nullptr;
    if (!model)
        return;
    // Still no phone: the amounts are zeroed so a later claim finds nothing, and the detour mark
    // is cleared.
    if (needBidPhone()) {
        host->deleteCouponData();
        m_isBidingPhone = false;
        model->setAddPrice(0);
        model->setAddPriceNotLogin(0);
        model->setIsFirstBind(false);
        host->loadMyFendra();
        return;
    }
    model->setIsFirstBind(true);
    if (m_boundCallBack)
        m_boundCallBack();
}

} // namespace app
