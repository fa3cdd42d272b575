/*
 * Keeps one valid position per start and looks up its address again only when there is none usable
 * or the fix moved more than 200 m. Each start runs intervalStartGps, whether it comes manually
 * from startGps or repeats on the timer of restartTimer; it cancels lookups and restarts the
 * location updates. The first valid fix stops the updates and either reuses the stored address or
 * asks the lookup service. The answer arrives in getAddressByCoordinateFromGoogleFinish or
 * didNetworkError. m_manual and m_manualAddress decide whether a start posts its success and
 * address notifications, and each flag is cleared once its notification goes out.
 */
#include "app/startup/location/KDGpsManager.h"

#include "app/records/startup/KDGpsAddressVo.h"
#include "app/startup/location/OffsetCoordinate.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Singleton.h"
#include "platform/base/Timer.h"

#include <mutex>

namespace app {

namespace gps {

bool isValidLocation(std::optional<base::Date> startDate, sdk::Location const* newLocation, std::optional<sdk::Location> const& oldLocation)
{
    // A missing start date means no start yet, and a negative accuracy marks a fix without a valid
    // position.
    if (!startDate || !newLocation || newLocation->horizontalAccuracy < 0)
        return false;
    if (oldLocation && newLocation->timestamp < oldLocation->timestamp)
        return false;
    return !(newLocation->timestamp < *startDate);
}

bool moved(Coordinate2D stored, Coordinate2D fix)
{
    // A stored latitude of exactly 0 is read as no position yet.
    if (stored.latitude == 0.0)
        return true;
    // For example, a fix 150 m from the stored one is no move and keeps the stored address; 250 m
    // counts as a move.
    return sdk::LocationManager::distance({ stored.latitude, stored.longitude }, { fix.latitude, fix.longitude }) > moveDistance;
}

Coordinate2D offsetOrZero(Coordinate2D position)
{
    return offsetCoordinate(position).value_or(Coordinate2D {});
}

bool restartUpdates(std::shared_ptr<sdk::LocationManager> const& manager, std::optional<base::Date>& startDate)
{
    manager->stopUpdatingLocation();
    if (!sdk::LocationManager::locationServicesEnabled())
        return false;
    // The start date is set before updates begin, so a cached fix stamped earlier is rejected by
    // isValidLocation.
    startDate = base::Date::now();
    base::dispatchGlobal([manager] { manager->startUpdatingLocation(); });
    return true;
}

void post(char const* name, base::Value userInfo)
{
    base::NotificationCenter::defaultCenter().post(name, nullptr, std::move(userInfo));
}

} // namespace gps

namespace {

// Stands in for the address while a lookup is in flight.
constexpr char const* pendingAddress = "...";

} // namespace

KDGpsManager::KDGpsManager()
    : m_gpsAddress(std::make_shared<KDGpsAddressVo>())
{
}

std::shared_ptr<KDGpsManager> KDGpsManager::sharedInstance()
{
    // setUp runs only after the shared pointer exists, since it hands weak pointers of this object
    // to the lookup service and the location manager.
    return base::Singleton<KDGpsManager>::get([] { return std::shared_ptr<KDGpsManager>(new KDGpsManager); }, [](KDGpsManager& manager) { manager.setUp(); });
}

void KDGpsManager::resetForTesting()
{
    // Stops the old instance's timer so it fires no more restarts.
    base::Singleton<KDGpsManager>::reset([](KDGpsManager& manager) { manager.stopTimer(); });
}

void KDGpsManager::setUp()
{
    m_lbsApi = KDLbsV2Api::create();
    m_lbsApi->setDelegate(std::weak_ptr<KDGpsManager>(base::sharedFrom(this)));
    m_locationManager = sdk::LocationManager::create();
    m_locationManager->setDelegate(std::weak_ptr<KDGpsManager>(base::sharedFrom(this)));
}

void KDGpsManager::startGps()
{
    stopTimer();
    // Both flags let this start post its success and address notifications once.
    m_manual = true;
    m_manualAddress = true;
    gps::post(gps::didStartNotification);
    intervalStartGps();
}

void KDGpsManager::startGpsWithoutNotification()
{
    stopTimer();
    intervalStartGps();
}

void KDGpsManager::restartTimer()
{
    stopTimer();
    // Timed restarts are not manual, so a fix or a location failure posts no success or error
    // notification for them.
    m_manual = false;
    std::weak_ptr<KDGpsManager> weak = base::sharedFrom(this);
    m_timer = base::Timer::scheduled(m_autoGpsTimeInterval, base::Timer::Repeat::Repeating, base::bindWeak(weak, [](auto const& self, base::Timer&) {
        self->intervalStartGps();
    }));
}

void KDGpsManager::stopTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void KDGpsManager::cancelRequest()
{
    m_lbsApi->removeAllRequestFromArray();
}

void KDGpsManager::intervalStartGps()
{
    cancelRequest();
    m_gpsAddress->addressState = 0;
    m_gpsManagerState = started;
    if (!gps::restartUpdates(m_locationManager, m_locationManagerStartDate)) {
        m_gpsManagerState = failed;
        m_gpsAddress->addressState = 1;
        gps::post(gps::didErrorNotification);
    }
}

bool KDGpsManager::isValidLocation(sdk::Location const* newLocation, std::optional<sdk::Location> const& oldLocation) const
{
    return gps::isValidLocation(m_locationManagerStartDate, newLocation, oldLocation);
}

void KDGpsManager::locationManagerDidUpdateToLocation(sdk::LocationManager&, sdk::Location const& newLocation,
    std::optional<sdk::Location> const& oldLocation)
{
    if (!isValidLocation(&newLocation, oldLocation))
        return;
    m_locationManager->stopUpdatingLocation();
    m_gpsManagerState = located;
    Coordinate2D const fix { newLocation.coordinate.latitude, newLocation.coordinate.longitude };
    bool const hasMoved = gps::moved(m_coordinate2D, fix);
    m_coordinate2D = fix;

    // NOTE: the placeholder of a lookup that never answered is no address: each start resets
    // the lookup state, so without this a failed lookup would leave "..." for good.
    bool const hasAddress = m_gpsAddress->address && *m_gpsAddress->address != pendingAddress;
    // The stored address is reused only when the last lookup did not fail, the address is real and
    // the fix has not moved.
    if (m_gpsAddress->addressState != 1 && hasAddress && !hasMoved) {
        m_gpsAddress->addressState = 2;
        if (m_manual) {
            m_manual = false;
            gps::post(gps::didSuccessNotification);
            gps::post(gps::didGetAddressNotification);
        }
        return;
    }
    // The placeholder and a cleared city mark the lookup in flight; the lookup runs on the offset
    // position.
    m_gpsAddress->address = pendingAddress;
    m_gpsAddress->cityName.reset();
    m_lbsApi->getAddressByCoordinateFromGoogle(getOffsetGpsCoordinate());
    if (m_manual) {
        m_manual = false;
        gps::post(gps::didSuccessNotification);
    }
}

void KDGpsManager::locationManagerDidFailWithError(sdk::LocationManager&, sdk::LocationError const& error)
{
    m_locationManager->stopUpdatingHeading();
    m_gpsManagerState = failed;
    m_gpsAddress->addressState = 1;
    if (m_manual) {
        m_manual = false;
        gps::post(gps::didErrorNotification, base::Dictionary { { "errorCode", error.code } });
    }
}

void KDGpsManager::getAddressByCoordinateFromGoogleFinish(base::Dictionary const& result)
{
    auto address = result.get("addressVo").objectAs<KDGpsAddressVo>();
    if (!address)
        return;
    // The whole address object is replaced, so a copy of the previous gpsAddress() pointer keeps
    // the old one.
    m_gpsAddress = address;
    m_gpsAddress->addressState = 2;
    if (m_manualAddress) {
        m_manualAddress = false;
        gps::post(gps::didGetAddressNotification);
    }
}

void KDGpsManager::didNetworkError(base::Dictionary const&)
{
    m_gpsAddress->addressState = 1;
    // The address notification is posted on failure too, so a manual caller learns the lookup has
    // ended.
    if (m_manualAddress) {
        m_manualAddress = false;
        gps::post(gps::didGetAddressNotification);
    }
}

} // namespace app
