#pragma once

#include "app/core/LbsModel.h"
#include "app/startup/services/KDLbsV2Api.h"
#include "platform/base/Date.h"
#include "platform/base/Object.h"
#include "platform/sdk/LocationManager.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace base {
class Timer;
}

namespace app {

struct KDGpsAddressVo;

// What both location managers share: the notification names, the validity of a fix and the
// 200-metre rule for a move.
namespace gps {

inline constexpr char const* didStartNotification = "KDGpsManagerDidStartNotification";
inline constexpr char const* didErrorNotification = "KDGpsManagerDidErrorNotification";
inline constexpr char const* didSuccessNotification = "KDGpsManagerDidSuccessNotification";
inline constexpr char const* didGetAddressNotification = "KDGpsManagerDidGetAddressNotification";
inline constexpr char const* gettingAddressNotification = "KDGpsManagerGettingAddressNotification";
inline constexpr double moveDistance = 200.0;

// A fix counts once a start is under way, with a horizontal accuracy of 0 or more, not older
// than the previous fix nor than the start.
bool isValidLocation(std::optional<base::Date> startDate, sdk::Location const* newLocation, std::optional<sdk::Location> const& oldLocation);
// Moved when no position is stored yet (latitude 0) or the fix is more than 200 m away.
bool moved(Coordinate2D stored, Coordinate2D fix);
// The offset position of a stored one, 0, 0 for a position outside China's box.
Coordinate2D offsetOrZero(Coordinate2D position);
// Stops the position updates and, when location services are on, notes the start in
// `startDate` and asks for updates again from a worker of the global queue. False when
// location services are off: nothing is started and `startDate` is left as it was.
bool restartUpdates(std::shared_ptr<sdk::LocationManager> const& manager, std::optional<base::Date>& startDate);
// Posts one of the notifications above from no sender.
void post(char const* name, base::Value userInfo = {});

} // namespace gps

// The location manager: one valid fix per start, kept as the current position, whose address
// the geocoding service looks up (again only after a move of more than 200 m). A manual start
// (startGps) posts the start, success or error and address notifications of that start; the
// repeating 30-second restarts of autoUpdateGps post none. The position service is asked to
// start from a worker of the global queue; everything else runs on the main thread.
class KDGpsManager final : public base::Object
    , public KDLbsV2ApiDelegate
    , public sdk::LocationManagerDelegate
    , public LbsModel {
    BASE_CLASS(KDGpsManager)
public:
    enum State : std::int32_t { started = 0,
        failed = 1,
        located = 2 };

    KDGpsManager(KDGpsManager const&) = delete;
    KDGpsManager& operator=(KDGpsManager const&) = delete;

    static std::shared_ptr<KDGpsManager> sharedInstance();
    static void resetForTesting();
    std::shared_ptr<KDGpsManager> copy() { return base::sharedFrom(this); }

    Coordinate2D coordinate2D() const override { return m_coordinate2D; }
    std::shared_ptr<KDGpsAddressVo> const& gpsAddress() const { return m_gpsAddress; }
    std::int32_t autoGpsTimeInterval() const { return m_autoGpsTimeInterval; }
    void setAutoGpsTimeInterval(std::int32_t seconds) { m_autoGpsTimeInterval = seconds; }
    std::int32_t gpsManagerState() const { return m_gpsManagerState; }
    std::optional<base::Date> locationManagerStartDate() const { return m_locationManagerStartDate; }
    bool isManual() const { return m_manual; }
    std::shared_ptr<KDLbsV2Api> const& lbsApi() const { return m_lbsApi; }
    std::shared_ptr<sdk::LocationManager> const& locationManager() const { return m_locationManager; }
    std::shared_ptr<base::Timer> const& nsTimer() const { return m_timer; }

    void startGps();
    void startGpsWithoutNotification();
    void autoUpdateGps() { restartTimer(); }
    void restartTimer();
    void stopTimer();
    void cancelRequest();
    void intervalStartGps();
    bool isValidLocation(sdk::Location const* newLocation, std::optional<sdk::Location> const& oldLocation) const;
    Coordinate2D getOffsetGpsCoordinate() const { return gps::offsetOrZero(m_coordinate2D); }

    void locationManagerDidUpdateToLocation(sdk::LocationManager&, sdk::Location const& newLocation,
        std::optional<sdk::Location> const& oldLocation) override;
    void locationManagerDidFailWithError(sdk::LocationManager&, sdk::LocationError const& error) override;
    void getAddressByCoordinateFromGoogleFinish(base::Dictionary const& result) override;
    void didNetworkError(base::Dictionary const& info) override;

private:
    KDGpsManager();
    void setUp();

    Coordinate2D m_coordinate2D;
    std::shared_ptr<KDLbsV2Api> m_lbsApi;
    std::shared_ptr<sdk::LocationManager> m_locationManager;
    std::shared_ptr<KDGpsAddressVo> m_gpsAddress;
    std::int32_t m_autoGpsTimeInterval = 30;
    bool m_manual = false;
    bool m_manualAddress = false;
    std::int32_t m_gpsManagerState = started;
    std::shared_ptr<base::Timer> m_timer;
    std::optional<base::Date> m_locationManagerStartDate;
};

} // namespace app
