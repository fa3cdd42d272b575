#pragma once

#include "app/core/LbsModel.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDBaseNetworkDelegate.h"

#include <memory>
#include <string>

namespace app {

// The listener of the geocoding client: {"addressVo": KDGpsAddressVo} for a reverse lookup
// (its addressState 2 with the address found, 1 when the service found nothing), {"latitude",
// "longitude"} for a forward lookup; didNetworkError when the service answered outside 2xx or
// could not be reached.
class KDLbsV2ApiDelegate : public kd::KDBaseNetworkDelegate {
public:
    virtual void getAddressByCoordinateFromGoogleFinish(base::Dictionary const&) { }
    virtual void getCoordinateByAddressFromGoogleFinish(base::Dictionary const&) { }
    virtual void getCoordinateByAddressFinish(base::Dictionary const&) { }
};

// The geocoding client: the address of a position from the geocoding service (role
// "geocoding") and, the other way, the position of an address from the map search service
// (role "mapSearch"). Made with create(); main thread; the delegate is held weakly.
class KDLbsV2Api : public kd::KDBaseNetworkApi {
    BASE_CLASS(KDLbsV2Api)
public:
    static constexpr int addressByCoordinateMethod = 10038;
    static constexpr int coordinateByAddressMethod = 10039;
    static constexpr char const* geocodingRole = "geocoding";
    static constexpr char const* mapSearchRole = "mapSearch";
    static constexpr char const* geocodePath = "/maps/api/geocode/json";
    static constexpr char const* mapSearchPath = "/maps/geo";

    static std::shared_ptr<KDLbsV2Api> create() { return std::make_shared<KDLbsV2Api>(); }

    Coordinate2D currentCoordinate2D() const { return m_currentCoordinate2D; }
    void setCurrentCoordinate2D(Coordinate2D coordinate) { m_currentCoordinate2D = coordinate; }

    bool getAddressByCoordinateFromGoogle(Coordinate2D coordinate);
    bool getCoordinateByAddressFromGoogle(std::string const& address);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

    // The address of a reverse-geocoding reply's components: "<locality>市", then the
    // sublocality, the route and the street number, the last component of each kind winning.
    static std::string convertJsonToAddress(base::Value const& components);
    static base::Array reversedArray(base::Array const& array);

private:
    void doGetGetAddressByCoordinate(std::shared_ptr<net::FormRequest> const& request);
    void doGetCoordinateByAddress(std::shared_ptr<net::FormRequest> const& request);

    Coordinate2D m_currentCoordinate2D;
};

} // namespace app
