#pragma once

#include "platform/base/Object.h"

#include <memory>

namespace base {
struct Notification;
}
namespace net {
class Reachability;
}
namespace ui {
class ApplicationDelegate;
}

namespace app {

class VelmoDataModelSingleton;

// Keeps the app informed about the network and settles the device id once per installation.
// The app state makes one while it starts and keeps it for the life of the process (the manager
// holds the state weakly). On creation the manager fixes the device id, then follows the
// reachability of the internet: every report goes into the app state and, with a request
// time-out of 90 s, into KDNetworkApiAdapter; a report with a network closes the no-network
// banner. Main thread only: the reachability notifier posts its changes there.
class VelmoNetworkManager : public base::Object {
    BASE_CLASS(VelmoNetworkManager)
public:
    // The view tag of the no-network banner in the key window.
    static constexpr int networkTipTag = 2329944;
    // What the system answers for the MAC address from system 7 on; it counts as no id.
    static constexpr char const* unknownMacAddress = "02:00:00:00:00:00";
    // The request time-out from the first report on, in seconds.
    static constexpr int requestTimeOut = 90;

    // Settles the device id of `state`, then starts watching the internet's reachability.
    static std::shared_ptr<VelmoNetworkManager> create(std::shared_ptr<VelmoDataModelSingleton> const& state);

    // Nothing: the screens show the banner themselves when a request fails without network.
    void displayNetworkTip();
    // Dismisses the no-network banner when it is in the key window.
    void closeTip();
    // Reads the current status and hands it on. Wi-Fi that still needs a connection is no
    // network.
    void internetReachabilityChange();
    // The reachability notifier's change notification; other notifiers' are ignored.
    void reachabilityChanged(base::Notification const& notification);

    // Only the internet notifier is made; the others are never set.
    std::shared_ptr<net::Reachability> const& hostReachability() const { return m_hostReachability; }
    void setHostReachability(std::shared_ptr<net::Reachability> reachability) { m_hostReachability = std::move(reachability); }
    std::shared_ptr<net::Reachability> const& internetReachability() const { return m_internetReachability; }
    void setInternetReachability(std::shared_ptr<net::Reachability> reachability) { m_internetReachability = std::move(reachability); }
    std::shared_ptr<net::Reachability> const& wifiReachability() const { return m_wifiReachability; }
    void setWifiReachability(std::shared_ptr<net::Reachability> reachability) { m_wifiReachability = std::move(reachability); }
    std::shared_ptr<ui::ApplicationDelegate> appDelegate() const { return m_appDelegate.lock(); }
    void setAppDelegate(std::weak_ptr<ui::ApplicationDelegate> delegate) { m_appDelegate = std::move(delegate); }

private:
    VelmoNetworkManager() = default;
    void init(std::shared_ptr<VelmoDataModelSingleton> const& state);
    void settleDeviceId(VelmoDataModelSingleton& state);

    std::weak_ptr<VelmoDataModelSingleton> m_state;
    // The last status reported; 0 while there is no network.
    int m_lastNetworkStatus = 0;
    bool m_networkTipHadClose = false;
    std::shared_ptr<net::Reachability> m_hostReachability;
    std::shared_ptr<net::Reachability> m_internetReachability;
    std::shared_ptr<net::Reachability> m_wifiReachability;
    std::weak_ptr<ui::ApplicationDelegate> m_appDelegate;
};

} // namespace app
