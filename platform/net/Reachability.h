#pragma once

#include "platform/base/Object.h"

#include <memory>

namespace net {

// Tells whether the internet can be reached and how. The state is the process's: the program
// sets it (a first guess comes from the machine's interfaces) and tests set it. Every notifier
// that started notifying posts base::notifications::reachabilityDidChange, with itself as the
// object, on the main thread whenever the state changes.
class Reachability : public base::Object {
    BASE_CLASS(Reachability)
public:
    enum Status : int {
        NotReachable = 0,
        ReachableViaWiFi = 1,
        ReachableViaMobile = 2,
    };

    static std::shared_ptr<Reachability> forInternet();

    bool startNotifier();
    void stopNotifier();
    bool isNotifying() const { return m_notifying; }

    int status() const;
    // Reachable in principle, but a connection must be made first (a captive login, say).
    bool connectionRequired() const;

    // Changes the state; posts from every notifying notifier when it differs. Any thread.
    static void setStatus(int status, bool connectionRequired = false);
    // Wi-Fi without a connection required, and no notifiers.
    static void resetForTesting();

private:
    bool m_notifying = false;
};

} // namespace net
