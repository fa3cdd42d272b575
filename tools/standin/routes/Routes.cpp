/*
 * Lists the route groups, each a host role name paired with the function that registers that
 * feature's routes, and hands the list out through routeGroups. A role appears on several lines
 * when several features serve it. One function can also appear under several roles:
 * addOAuthRoutes, addShareRoutes and addUsageLogRoutes do, so such a function is reached once for
 * each line it is on. Callers get the groups in array order, which is the order the routes are
 * added.
 */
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
    { "api", addFeedbackRoutes },
    { "companyApi", addCompanyFeedbackRoutes },
    { "gradeApi", addGradeRoutes },
    { "olderApi", addPointsRoutes },
    { "h5Order", addOrderPageRoutes },
    { "mobileWeb", addH5PageRoutes },
    { "api", addOlderDealRoutes },
    { "userApi", addHotDealRoutes },
    { "companyApi", addScoreRoutes },
    { "weiboApi", addOAuthRoutes },
    { "kaixinApi", addOAuthRoutes },
    { "renrenAuth", addOAuthRoutes },
    { "tencentWeiboApi", addOAuthRoutes },
    { "qzoneAuth", addOAuthRoutes },
    { "qzoneOpenid", addOAuthRoutes },
    { "qzoneRedirect", addQzoneSuccessRoutes },
    { "api", addWirelessRoutes },
    { "companyApi", addWirelessCompanyRoutes },
    { "mainWeb", addWirelessWebRoutes },
    { "buyApi", addRechargeRecordRoutes },
    { "sso", addSignOnTestRoutes },
    { "buyApi", addAddressRoutes },
    { "geocoding", addGeocodingRoutes },
    { "mapSearch", addMapSearchRoutes },
    { "beacon", addBeaconRoutes },
    { "companyApi", addDeviceLogRoutes },
    { "api", addPushRoutes },
    { "userApi", addPointsShopUserRoutes },
    { "api", addPointsShopRoutes },
    { "companyApi", addPointsShopCompanyRoutes },
    { "mobileWeb", addPointsShopSiteRoutes },
    { "weiboApi", addShareRoutes },
    { "kaixinApi", addShareRoutes },
    { "tencentWeiboApi", addShareRoutes },
    { "qzoneApi", addShareRoutes },
    { "renrenApi", addShareRoutes },
    { "weiboClientDownload", addShareRoutes },
    { "companyApi", addUpdateRoutes },
    { "mobileWeb", addDealPageRoutes },
    { "companyApi", addInhousePaymentRoutes },
    { "h5Order", addCreditOrderPageRoutes },
    { "buyApi", addPaymentRoutes },
    { "envelope", addBrandRoutes },
    { "mobileWeb", addShopPageRoutes },
    { "marketplaceMain", addMarketplaceRoutes },
    { "dealOutLink", addDealOutLinkRoutes },
    { "h5Order", addProductPageRoutes },
    { "olderApi", addUsageLogRoutes },
    { "api", addUsageLogRoutes },
    { "companyApi", addUsageLogRoutes },
    { "sso", addDownloadPageRoutes },
};

} // namespace

// Views the static array, so the span stays valid for the whole program and its size equals the
// number of table lines.
std::span<RouteGroup const> routeGroups()
{
    // The array converts to a span of its full extent; no entries are copied.
    return groups;
}

} // namespace standin
