#include "tools/standin/routes/Routes.h"

namespace standin {

namespace {

// One line per route group; a role may have several.
RouteGroup const groups[] = {
    { "static", addStaticRoutes },
    { "passport", addPassportRoutes },
    { "api", addDealRoutes },
    { "envelope", addEnvelopeDealRoutes },
    { "userApi", addFavoriteRoutes },
    { "envelope", addEnvelopeRoutes },
    { "mobileWeb", addCouponPageRoutes },
    { "api", addOlderDealRoutes },
    { "userApi", addHotDealRoutes },
    { "geocoding", addGeocodingRoutes },
    { "mapSearch", addMapSearchRoutes },
    { "beacon", addBeaconRoutes },
    { "companyApi", addDeviceLogRoutes },
};

} // namespace

std::span<RouteGroup const> routeGroups()
{
    return groups;
}

} // namespace standin
