/*
 * Keeps one process-wide reachability state behind a mutex, shared by every Reachability object.
 * The first read or change fills the state from the machine's network interfaces. setStatus
 * compares the new values against that state, collects the live notifiers and posts a change
 * notice from each of them on the main thread. Notifiers are held weakly, so a dropped
 * Reachability stops being notified without calling stopNotifier.
 */
#include "platform/net/Reachability.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/RunLoop.h"

#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <sys/socket.h>
#include <vector>

namespace net {

namespace {

// A first guess: some interface other than loopback is up, running and has an address.
int probeStatus()
{
    // When the interface list can't be read, the guess is not reachable.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return Reachability::NotReachable;
    int status = Reachability::NotReachable;
    for (auto* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP) || !(entry->ifa_flags & IFF_RUNNING))
            continue;
        // Any non-loopback IPv4 or IPv6 interface counts as Wi-Fi; the probe never reports
        // ReachableViaMobile.
        if (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6)
            status = Reachability::ReachableViaWiFi;
    }
    freeifaddrs(list);
    return status;
}

struct State {
    std::mutex mutex;
    bool probed = false;
    int status = Reachability::NotReachable;
    bool connectionRequired = false;
    std::vector<std::weak_ptr<Reachability>> notifiers;

    // Callers must already hold the mutex. The interfaces are probed at most once, so a value set
    // by setStatus or resetForTesting is never overwritten by a later probe.
    void probeLocked()
    {
        if (probed)
            return;
        probed = true;
        status = probeStatus();
    }
};

State& state()
{
    static State instance;
    return instance;
}

void postChange(std::vector<std::shared_ptr<Reachability>> notifiers)
{
    for (auto const& notifier : notifiers)
        base::NotificationCenter::defaultCenter().post(base::notifications::reachabilityDidChange, notifier);
}

} // namespace

std::shared_ptr<Reachability> Reachability::forInternet()
{
    return std::make_shared<Reachability>();
}

bool Reachability::startNotifier()
{
    // A second start adds no second entry, so each state change posts once per notifier.
    if (m_notifying)
        return true;
    m_notifying = true;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.notifiers.push_back(base::weakFrom(this));
    return true;
}

void Reachability::stopNotifier()
{
    m_notifying = false;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Also drops entries whose Reachability has already gone.
    std::erase_if(s.notifiers, [this](auto const& weak) {
        auto strong = weak.lock();
        return !strong || strong.get() == this;
    });
}

int Reachability::status() const
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.probeLocked();
    return s.status;
}

bool Reachability::connectionRequired() const
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // This does not probe: connectionRequired stays false until setStatus says otherwise.
    return s.connectionRequired;
}

void Reachability::setStatus(int status, bool connectionRequired)
{
    std::vector<std::shared_ptr<Reachability>> notifiers;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        // Probing first means the comparison is made against the real first guess, not the
        // untouched defaults.
        s.probeLocked();
        if (s.status == status && s.connectionRequired == connectionRequired)
            return;
        s.status = status;
        s.connectionRequired = connectionRequired;
        std::erase_if(s.notifiers, [](auto const& weak) { return weak.expired(); });
        // Strong references are taken under the lock, so each notifier stays alive until its
        // notice has been posted, even after its owner lets go.
        for (auto const& weak : s.notifiers) {
            if (auto notifier = weak.lock())
                notifiers.push_back(std::move(notifier));
        }
    }
    // Posting happens outside the lock, so an observer may call status() without deadlocking.
    if (base::RunLoop::isMainThread()) {
        postChange(std::move(notifiers));
        return;
    }
    base::RunLoop::main().post([notifiers = std::move(notifiers)]() mutable { postChange(std::move(notifiers)); });
}

void Reachability::resetForTesting()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Marking the state as probed stops the interface probe from replacing these test values.
    s.probed = true;
    s.status = ReachableViaWiFi;
    s.connectionRequired = false;
    s.notifiers.clear();
}

} // namespace net
