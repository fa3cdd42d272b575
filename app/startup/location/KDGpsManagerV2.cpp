/*
 * Runs location for a caller that starts and stops it itself, posting a notification after every
 * step. startGps asks for authorization where the platform supports it and restarts updates. The
 * first valid fix stops the updates, then keeps a lookup already in flight, reuses the stored
 * address or starts a new lookup. The answer lands in getAddressByCoordinateFromGoogleFinish or
 * didNetworkError. An observer added in setUp cancels lookups when the app resigns active and is
 * removed in the destructor.
 */
#include "app/startup/location/KDGpsManagerV2.h"

#include "app/records/startup/KDGpsAddressVo.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/Singleton.h"

#include <mutex>

namespace app {

namespace {

} // namespace

KDGpsManagerV2::KDGpsManagerV2()
    : m_gpsAddress(std::make_shared<KDGpsAddressVo>())
{
    // -1 marks an address never looked up, apart from 0 in flight, 1 failed and 2 found.
    m_gpsAddress->addressState = -1;
}

KDGpsManagerV2::~KDGpsManagerV2()
{
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<KDGpsManagerV2> KDGpsManagerV2::sharedInstance()
{
    return base::Singleton<KDGpsManagerV2>::get([] { return std::shared_ptr<KDGpsManagerV2>(new KDGpsManagerV2); }, [](KDGpsManagerV2& manager) { manager.setUp(); });
}

void KDGpsManagerV2::resetForTesting()
{
    base::Singleton<KDGpsManagerV2>::reset();
}

void KDGpsManagerV2::setUp()
{
    auto self = base::sharedFrom(this);
    m_lbsApi = KDLbsV2Api::create();
    m_lbsApi->setDelegate(std::weak_ptr<KDGpsManagerV2>(self));
    m_locationManager = sdk::LocationManager::create();
    m_locationManager->setDelegate(std::weak_ptr<KDGpsManagerV2>(self));
    // The block captures this unretained; the destructor's removeObserver keeps it from running
    // after the object is gone.
    base::NotificationCenter::defaultCenter().addObserver(self, base::notifications::applicationWillResignActive, nullptr,
        [this](base::Notification const&) { appUnavailable(); });
}

void KDGpsManagerV2::startGps()
{
    gps::post(gps::didStartNotification);
    m_gpsAddress->addressState = -1;
    m_gpsManagerState = started;
    if (sdk::LocationManager::respondsToAuthorizationRequests()) {
        m_locationManager->requestWhenInUseAuthorization();
        m_locationManager->requestAlwaysAuthorization();
    }
    // With location services off the start fails at once with an error notification, and the start
    // date is left as it was.
    if (!gps::restartUpdates(m_locationManager, m_locationManagerStartDate)) {
        m_gpsManagerState = failed;
        m_gpsAddress->addressState = 1;
        gps::post(gps::didErrorNotification);
    }
}

void KDGpsManagerV2::stopGps()
{
    m_lbsApi->removeAllRequestFromArray();
    m_gpsManagerState = stopped;
    m_locationManager->stopUpdatingLocation();
}

void KDGpsManagerV2::appUnavailable()
{
    // Cancels lookups only; the state and the location updates are left as they are.
    m_lbsApi->removeAllRequestFromArray();
}

bool KDGpsManagerV2::isValidLocation(sdk::Location const* newLocation, std::optional<sdk::Location> const& oldLocation) const
{
    return gps::isValidLocation(m_locationManagerStartDate, newLocation, oldLocation);
}

void KDGpsManagerV2::locationManagerDidUpdateToLocation(sdk::LocationManager&, sdk::Location const& newLocation,
    std::optional<sdk::Location> const& oldLocation)
{
    if (!isValidLocation(&newLocation, oldLocation))
        return;
    m_locationManager->stopUpdatingLocation();
    m_gpsManagerState = located;
    Coordinate2D const fix { newLocation.coordinate.latitude, newLocation.coordinate.longitude };
    bool const hasMoved = gps::moved(m_coordinate2D, fix);
    m_coordinate2D = fix;
    gps::post(gps::didSuccessNotification);

    // A lookup already in flight (state 0) for about the same place is left to finish.
    if (m_gpsAddress->addressState == 0 && !hasMoved)
        return;
    m_lbsApi->removeAllRequestFromArray();
    // Reuse needs no move, no failed last lookup and both an address and a city. The first fix
    // always counts as moved (stored latitude 0), so it always looks up.
    if (!hasMoved && m_gpsAddress->addressState != 1 && m_gpsAddress->address && m_gpsAddress->cityName) {
        m_gpsAddress->addressState = 2;
        gps::post(gps::didGetAddressNotification);
        return;
    }
    // Cleared so gpsAddress() shows no address of the old place while the new one is looked up.
    m_gpsAddress->addressState = 0;
    m_gpsAddress->address.reset();
    m_gpsAddress->cityName.reset();
    gps::post(gps::gettingAddressNotification);
    m_lbsApi->getAddressByCoordinateFromGoogle(getOffsetGpsCoordinate());
}

void KDGpsManagerV2::locationManagerDidFailWithError(sdk::LocationManager&, sdk::LocationError const& error)
{
    m_locationManager->stopUpdatingHeading();
    m_gpsManagerState = failed;
    m_gpsAddress->addressState = 1;
    gps::post(gps::didErrorNotification, base::Dictionary { { "errorCode", error.code } });
}

void KDGpsManagerV2::getAddressByCoordinateFromGoogleFinish(base::Dictionary const& result)
{
    auto address = result.get("addressVo").objectAs<KDGpsAddressVo>();
    if (!address)
        return;
    m_gpsAddress = address;
    m_gpsAddress->addressState = 2;
    gps::post(gps::didGetAddressNotification);
}

void KDGpsManagerV2::didNetworkError(base::Dictionary const&)
{
    m_gpsAddress->addressState = 1;
    gps::post(gps::didGetAddressNotification);
}

} // namespace app
