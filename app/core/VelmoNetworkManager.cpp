#include "app/core/VelmoNetworkManager.h"

#include "platform/base/ClassRegistry.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDDismissibleMessageView.h"
#include "framework/Network/KDNetworkApiAdapter.h"
#include "platform/base/BindWeak.h"
#include "platform/base/DeviceIds.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <utility>

namespace app {

std::shared_ptr<VelmoNetworkManager> VelmoNetworkManager::create(std::shared_ptr<VelmoDataModelSingleton> const& state)
{
    auto manager = std::shared_ptr<VelmoNetworkManager>(new VelmoNetworkManager);
    manager->init(state);
    return manager;
}

void VelmoNetworkManager::init(std::shared_ptr<VelmoDataModelSingleton> const& state)
{
    m_state = state;
    m_networkTipHadClose = true;
    if (state)
        settleDeviceId(*state);

    m_internetReachability = net::Reachability::forInternet();
    m_internetReachability->startNotifier();
    internetReachabilityChange();

    // NOTE: the observer stays for the manager's life, which is the process's.
    base::NotificationCenter::defaultCenter().addObserver(base::weakFrom(this), base::notifications::reachabilityDidChange,
        nullptr, base::bindWeak(this, [](auto const& self, base::Notification const& notification) {
            self->reachabilityChanged(notification);
        }));
}

// A stored id stays for good, except the constant that newer systems answer for every MAC
// address: that one (or no id at all) is replaced by the device-identifier library's id, which
// survives a reinstall, or on older systems by the MAC address of en0.
void VelmoNetworkManager::settleDeviceId(VelmoDataModelSingleton& state)
{
    auto deviceId = state.macAddress();
    if (!deviceId || *deviceId == unknownMacAddress) {
        if (kd::isSystemVersionAtLeast("7.0"))
            deviceId = base::DeviceIds::openUdid();
        else
            deviceId = kd::macAddressString();
        if (deviceId)
            state.macAddress(*deviceId);
        state.archive();
    }

    // The header takes the id when it is built; one built already is brought up to date. This
    // runs while the state is made, on whichever thread first asks for it: a read of the parts.
    if (auto const& header = std::as_const(state).versions().headerVo) {
        header->macAddress = deviceId;
        header->deviceId = deviceId;
    }
}

void VelmoNetworkManager::displayNetworkTip()
{
}

void VelmoNetworkManager::closeTip()
{
    auto window = ui::Application::shared().keyWindow();
    if (!window)
        return;
    // The banner's class lives above this library, so it is recognised by its registered name.
    auto view = window->viewWithTag(networkTipTag);
    if (!view || !base::ClassRegistry::shared().isSubclass(view->className(), "VelmoNetworkNotReachableTipView"))
        return;
    if (auto banner = std::dynamic_pointer_cast<kd::KDDismissibleMessageView>(view))
        banner->dismissMessageView();
}

void VelmoNetworkManager::internetReachabilityChange()
{
    int status = m_internetReachability->status();
    if (status == net::Reachability::ReachableViaWiFi && m_internetReachability->connectionRequired())
        status = net::Reachability::NotReachable;

    if (auto state = m_state.lock())
        state->setNetworkStatus(status);

    if (status != net::Reachability::NotReachable) {
        m_lastNetworkStatus = status;
        closeTip();
        m_networkTipHadClose = true;
    } else {
        if (m_networkTipHadClose)
            displayNetworkTip();
        m_lastNetworkStatus = net::Reachability::NotReachable;
    }

    auto& adapter = kd::KDNetworkApiAdapter::sharedInstance();
    adapter.setRequestTimeOut(requestTimeOut);
    adapter.setNetworkStatus(m_lastNetworkStatus);
}

void VelmoNetworkManager::reachabilityChanged(base::Notification const& notification)
{
    if (!notification.object || notification.object != m_internetReachability)
        return;
    internetReachabilityChange();
}

} // namespace app
