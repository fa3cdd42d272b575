#pragma once

#include "platform/base/Date.h"
#include "platform/base/Object.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sdk {

// Latitude and longitude in degrees.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(Coordinate const&, Coordinate const&) = default;
};

// A position fix; a negative horizontal accuracy marks a fix that is not valid.
struct Location {
    Coordinate coordinate;
    double horizontalAccuracy = 0;
    base::Date timestamp;
};

struct LocationError {
    int code = 0;
};

class LocationManager;

// What a location manager reports, on the main thread: each new fix with the one before it
// (none for the first since the manager was made), and failures.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void locationManagerDidUpdateToLocation(LocationManager&, Location const& /*newLocation*/,
        std::optional<Location> const& /*oldLocation*/) { }
    virtual void locationManagerDidFailWithError(LocationManager&, LocationError const&) { }
};

// The system's location service as the app sees it: whether location services are on, and a
// manager that starts and stops position updates and reports them to its delegate (held
// weakly). On systems from 8.0 it also asks the user for permission (when in use, or always);
// below 8.0 it has no such requests. Starting and stopping are safe from any thread (the app
// starts updates from a thread of its own); everything else is main-thread only.
//
// Here no position is measured: tests inject fixes and failures into a manager that is
// updating, and read how often it was started and stopped and from which thread.
class LocationManager : public base::Object {
    BASE_CLASS(LocationManager)
public:
    static std::shared_ptr<LocationManager> create();

    static bool locationServicesEnabled();
    // The great-circle distance in metres (haversine, on a sphere of the earth's mean radius).
    static double distance(Coordinate const& from, Coordinate const& to);

    std::shared_ptr<LocationManagerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { m_delegate = std::move(delegate); }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    void stopUpdatingHeading();
    // Whether this system has the permission requests below (8.0 and later).
    static bool respondsToAuthorizationRequests();
    // Recorded; ignored on systems without the requests.
    void requestWhenInUseAuthorization();
    void requestAlwaysAuthorization();

    // Test hooks.
    static void setLocationServicesEnabled(bool enabled);
    // The managers made and still alive, oldest first.
    static std::vector<std::shared_ptr<LocationManager>> liveManagers();
    bool isUpdating() const;
    int startCount() const;
    int stopCount() const;
    int headingStopCount() const;
    // The thread of each start, in order.
    std::vector<std::thread::id> startThreads() const;
    // "whenInUse" and "always", in the order asked.
    std::vector<std::string> const& authorizationRequests() const { return m_authorizationRequests; }
    // Reports a fix (or a failure) to the delegate through the main run loop; false, and
    // nothing reported, when the manager is not updating.
    bool injectLocation(Location const& location);
    bool injectError(LocationError const& error);

    static void resetForTesting();

private:
    std::weak_ptr<LocationManagerDelegate> m_delegate;
    mutable std::mutex m_mutex;
    bool m_updating = false;
    int m_stopCount = 0;
    int m_headingStopCount = 0;
    std::vector<std::thread::id> m_startThreads;
    std::vector<std::string> m_authorizationRequests;
    std::optional<Location> m_lastLocation;
};

} // namespace sdk
