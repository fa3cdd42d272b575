/*
 * Keeps the shake screen's balance and prize configuration current by reloading them through the
 * host's home model on sign-in, on sign-out, on return to the foreground and when the day changes.
 * The host is held weakly, and every reply handler locks it again and does nothing once it is
 * gone. A sign-in sets m_justLogin for the next balance reply. That reply then runs the pending
 * claim if anything was won; otherwise the host checks the shakes left.
 */
#include "app/envelopes/shake/QNShakeBalanceFlow.h"

#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/core/VelmoFunctions.h"
#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNShakeFlowHost.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"

namespace app {

namespace {

constexpr char const* logoutNotification = "VelmoSettingsViewCTLLogoutSuccessNotifyCation";

} // namespace

std::shared_ptr<QNShakeBalanceFlow> QNShakeBalanceFlow::create(std::weak_ptr<QNShakeFlowHost> host)
{
    return std::shared_ptr<QNShakeBalanceFlow>(new QNShakeBalanceFlow(std::move(host)));
}

QNShakeBalanceFlow::~QNShakeBalanceFlow()
{
    // Drops every observer registered under this object.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void QNShakeBalanceFlow::registerNotifications()
{
    // A second registration would add each handler again and run it twice per notification.
    if (m_observing)
        return;
    m_observing = true;
    auto& centre = base::NotificationCenter::defaultCenter();
    auto weak = base::weakFrom(this);
    std::weak_ptr<QNShakeFlowHost> weakHost = m_host;
    // A sign-in check both shows the tip and reloads the configuration. A sign-out reloads the
    // configuration and refreshes the host's login view.
    centre.addObserver(weak, QNPersonalLoginViewCTL::didCheckLoginNotification, nullptr, [weak](base::Notification const&) {
        if (auto self = weak.lock())
            self->loginSuccessToast();
    });
    centre.addObserver(weak, QNPersonalLoginViewCTL::didCheckLoginNotification, nullptr, [weak](base::Notification const&) {
        if (auto self = weak.lock())
            self->loadFendraConfig();
    });
    centre.addObserver(weak, logoutNotification, nullptr, [weak](base::Notification const&) {
        if (auto self = weak.lock())
            self->loadFendraConfig();
    });
    centre.addObserver(weak, logoutNotification, nullptr, [weakHost](base::Notification const&) {
        if (auto host = weakHost.lock())
            host->freshLoginStateView();
    });
    centre.addObserver(weak, base::notifications::applicationWillEnterForeground, nullptr, [weak](base::Notification const&) {
        if (auto self = weak.lock())
            self->loadFendraConfig();
    });
}

void QNShakeBalanceFlow::loginSuccessToast()
{
    if (auto host = m_host.lock())
        host->showTextTip("您已登录成功!");
    m_justLogin = true;
    loadMyFendra();
}

void QNShakeBalanceFlow::loadMyFendra()
{
    auto host = m_host.lock();
    if (!host)
        return;
    host->freshLoginStateView();
    auto model = host->homeModel();
    if (!model)
        return;
    // When signed out there is no balance to ask for, so only the view is refreshed; m_justLogin
    // keeps its value.
    if (host->needLogin()) {
        host->freshShakeNumberAndFendraCategoryView();
        return;
    }
    auto weak = base::weakFrom(this);
    model->loadMyPriceResult(
        {},
        [weak](base::Value const&) {
            auto self = weak.lock();
            auto host = self ? self->m_host.lock() : nullptr;
            if (!host)
                return;
            auto model = host->homeModel();
            host->hideLoading();
            host->freshShakeNumberAndFendraCategoryView();
            if (self->m_justLogin && model) {
                // Anything won counts: either amount of at least 1 yuan, or a coupon item carrying
                // a vo. Example: addPriceNotLogin 2 with no coupon runs the pending claim callback
                // instead of the shake count check.
                bool const won = model->addPriceNotLogin() >= 1 || model->addPrice() >= 1 || (model->couponItem() && model->couponItem()->vo);
                if (!won)
                    host->checkTotalShakeCount();
                else if (self->m_pendingClaimCallBack)
                    self->m_pendingClaimCallBack();
            }
            // This is cleared on every successful reply, so only the first balance after a sign-in
            // takes the claim path.
            self->m_justLogin = false;
        },
        [weakHost = m_host](kd::KDErrorDescription const&) {
            auto host = weakHost.lock();
            if (!host)
                return;
            // The error tip is shown only to a signed-in user.
            if (!host->needLogin())
                host->showTextTip("网络错误");
            host->hideLoading();
        });
}

void QNShakeBalanceFlow::loadFendraConfig()
{
    auto host = m_host.lock();
    auto model = host ? host->homeModel() : nullptr;
    if (!model)
        return;
    std::weak_ptr<QNShakeFlowHost> weakHost = m_host;
    model->loadUserFendraInformation(
        {},
        [weakHost](base::Value const&) {
            auto host = weakHost.lock();
            if (!host)
                return;
            host->hideLoading();
            host->freshShakeNumberAndFendraCategoryView();
            host->freshLoginStateView();
        },
        [weakHost](kd::KDErrorDescription const&) {
            if (auto host = weakHost.lock())
                host->hideLoading();
        });
}

void QNShakeBalanceFlow::freshDate()
{
    // Records the day without reloading; only isDiffierentDay reloads.
    m_activeDateStr = todayDateText();
}

bool QNShakeBalanceFlow::isDiffierentDay()
{
    auto today = todayDateText();
    // A changed date text is stored and triggers one configuration reload, so a later call on the
    // same day returns false.
    if (today == m_activeDateStr)
        return false;
    m_activeDateStr = today;
    loadFendraConfig();
    return true;
}

} // namespace app
