/*
 * Declares the single location manager that a caller starts and stops itself, with an address
 * lookup after any fix that needs one.
 */
#pragma once

#include "app/startup/location/KDGpsManager.h"

namespace app {

// The simpler location manager for a caller that starts and stops location itself: one start,
// one fix and (when needed) one lookup, with a notification after every step. A lookup in
// flight is cancelled when the app resigns active.
class KDGpsManagerV2 final : public base::Object
    , public KDLbsV2ApiDelegate
    , public sdk::LocationManagerDelegate {
    BASE_CLASS(KDGpsManagerV2)
public:
    // stopped is both the initial state and the state after stopGps; the other three values match
    // KDGpsManager's.
    enum State : std::int32_t { stopped = -1,
        started = 0,
        failed = 1,
        located = 2 };

    KDGpsManagerV2(KDGpsManagerV2 const&) = delete;
    KDGpsManagerV2& operator=(KDGpsManagerV2 const&) = delete;

    // Built once, after which setUp wires the delegates and the resign-active observer.
    static std::shared_ptr<KDGpsManagerV2> sharedInstance();
    static void resetForTesting();
    ~KDGpsManagerV2() override;

    Coordinate2D coordinate2D() const { return m_coordinate2D; }
    std::shared_ptr<KDGpsAddressVo> const& gpsAddress() const { return m_gpsAddress; }
    std::int32_t gpsManagerState() const { return m_gpsManagerState; }
    std::optional<base::Date> locationManagerStartDate() const { return m_locationManagerStartDate; }
    std::shared_ptr<KDLbsV2Api> const& lbsApi() const { return m_lbsApi; }
    std::shared_ptr<sdk::LocationManager> const& locationManager() const { return m_locationManager; }

    void startGps();
    void stopGps();
    // Called on resign active; leaves location updates and the state untouched.
    void appUnavailable();
    // 0, 0 when no offset position can be made from the stored one.
    Coordinate2D getOffsetGpsCoordinate() const { return gps::offsetOrZero(m_coordinate2D); }
    bool isValidLocation(sdk::Location const* newLocation, std::optional<sdk::Location> const& oldLocation) const;

    void locationManagerDidUpdateToLocation(sdk::LocationManager&, sdk::Location const& newLocation,
        std::optional<sdk::Location> const& oldLocation) override;
    void locationManagerDidFailWithError(sdk::LocationManager&, sdk::LocationError const& error) override;
    void getAddressByCoordinateFromGoogleFinish(base::Dictionary const& result) override;
    void didNetworkError(base::Dictionary const& info) override;

private:
    KDGpsManagerV2();
    void setUp();

    Coordinate2D m_coordinate2D;
    std::shared_ptr<KDLbsV2Api> m_lbsApi;
    std::shared_ptr<sdk::LocationManager> m_locationManager;
    // Never null: built in the constructor, then replaced by each successful lookup result.
    std::shared_ptr<KDGpsAddressVo> m_gpsAddress;
    std::int32_t m_gpsManagerState = stopped;
    // Empty until a start finds location services on.
    std::optional<base::Date> m_locationManagerStartDate;
};

} // namespace app
