/*
 * Models the location service with a process-wide services flag, a registry of weak pointers to
 * every manager made by create, and per-manager counters guarded by a mutex, since starts and
 * stops may come from any thread. Injected fixes and errors are posted to the main run loop and
 * reach the delegate, if it still exists, when the task runs.
 */
#include "platform/sdk/LocationManager.h"

#include "platform/base/BindWeak.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <utility>

namespace sdk {

namespace {

constexpr double kEarthMeanRadius = 6371008.8;

std::atomic<bool>& servicesEnabled()
{
    static std::atomic<bool> enabled { true };
    return enabled;
}

std::vector<std::weak_ptr<LocationManager>>& registry()
{
    // Weak pointers keep the registry from holding managers alive; expired entries are pruned only
    // by liveManagers.
    static std::vector<std::weak_ptr<LocationManager>> managers;
    return managers;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

std::shared_ptr<LocationManager> LocationManager::create()
{
    auto manager = std::make_shared<LocationManager>();
    registry().push_back(manager);
    return manager;
}

bool LocationManager::locationServicesEnabled()
{
    return servicesEnabled();
}

void LocationManager::setLocationServicesEnabled(bool enabled)
{
    servicesEnabled() = enabled;
}

double LocationManager::distance(Coordinate const& from, Coordinate const& to)
{
    double latitudeDelta = radians(to.latitude - from.latitude);
    double longitudeDelta = radians(to.longitude - from.longitude);
    // Haversine: a is the squared half-chord. From (0,0) to (0,1), a = sin²(0.5°) ≈ 7.6e-5, which
    // gives about 111.2 km.
    double a = std::pow(std::sin(latitudeDelta / 2), 2)
        + std::cos(radians(from.latitude)) * std::cos(radians(to.latitude)) * std::pow(std::sin(longitudeDelta / 2), 2);
    // Clamping sqrt(a) at 1 keeps rounding near antipodal points from taking asin out of its
    // domain.
    return 2 * kEarthMeanRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

void LocationManager::startUpdatingLocation()
{
    std::lock_guard lock(m_mutex);
    m_updating = true;
    // A start is counted by recording its thread, so startCount is the size of this list.
    m_startThreads.push_back(std::this_thread::get_id());
}

void LocationManager::stopUpdatingLocation()
{
    std::lock_guard lock(m_mutex);
    m_updating = false;
    ++m_stopCount;
}

void LocationManager::stopUpdatingHeading()
{
    std::lock_guard lock(m_mutex);
    ++m_headingStopCount;
}

bool LocationManager::respondsToAuthorizationRequests()
{
    return base::DeviceProfile::current()->systemVersionNumber() >= 8.0;
}

void LocationManager::requestWhenInUseAuthorization()
{
    if (respondsToAuthorizationRequests())
        m_authorizationRequests.push_back("whenInUse");
}

void LocationManager::requestAlwaysAuthorization()
{
    if (respondsToAuthorizationRequests())
        m_authorizationRequests.push_back("always");
}

std::vector<std::shared_ptr<LocationManager>> LocationManager::liveManagers()
{
    std::vector<std::shared_ptr<LocationManager>> live;
    auto& managers = registry();
    // Expired entries are dropped first; locking each survivor again covers one that expires
    // between the two passes.
    std::erase_if(managers, [](auto const& weak) { return weak.expired(); });
    for (auto const& weak : managers) {
        if (auto manager = weak.lock())
            live.push_back(manager);
    }
    return live;
}

bool LocationManager::isUpdating() const
{
    std::lock_guard lock(m_mutex);
    return m_updating;
}

int LocationManager::startCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_startThreads.size());
}

int LocationManager::stopCount() const
{
    std::lock_guard lock(m_mutex);
    return m_stopCount;
}

int LocationManager::headingStopCount() const
{
    std::lock_guard lock(m_mutex);
    return m_headingStopCount;
}

std::vector<std::thread::id> LocationManager::startThreads() const
{
    std::lock_guard lock(m_mutex);
    return m_startThreads;
}

bool LocationManager::injectLocation(Location const& location)
{
    // Only the current updating state is checked; once posted, the task runs even if the manager
    // is stopped in between.
    if (!isUpdating())
        return false;
    base::RunLoop::main().post(base::bindWeak(this, [location](auto const& self) {
        // The previous fix passed to the delegate is the one last delivered, since the exchange
        // happens when the task runs, not when the fix is injected.
        auto previous = std::exchange(self->m_lastLocation, location);
        if (auto delegate = self->delegate())
            delegate->locationManagerDidUpdateToLocation(*self, location, previous);
    }));
    return true;
}

bool LocationManager::injectError(LocationError const& error)
{
    if (!isUpdating())
        return false;
    base::RunLoop::main().post(base::bindWeak(this, [error](auto const& self) {
        if (auto delegate = self->delegate())
            delegate->locationManagerDidFailWithError(*self, error);
    }));
    return true;
}

void LocationManager::resetForTesting()
{
    servicesEnabled() = true;
    registry().clear();
}

} // namespace sdk
