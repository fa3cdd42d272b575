/*
 * Declares the entry type of the route table, the accessor that returns the whole table, and one
 * registration function per feature. Each function takes the route table, named Server here, and
 * the shared Context, and adds that feature's handlers to the table. The table pairs every
 * function with a host role name, and a function may be paired with more than one role.
 */
#pragma once

#include "tools/standin/RouteTable.h"

#include <span>

namespace standin {

// Declared only: everything here takes it by reference, so the full definition is not needed.
class Context;
using Server = RouteTable;

// A feature's routes for one host role. Paths are full paths: the role's base path from
// hosts.json (e.g. "/static") followed by the endpoint.
struct RouteGroup {
    // The role's name as written in hosts.json; the table stores a pointer, so the text must
    // outlive it, as string literals do.
    char const* role;
    // Called with the route table and the context to register the group's handlers; several
    // entries may point at the same function.
    void (*add)(Server&, Context&);
};

// Every route group, in the order they are added (routes/Routes.cpp).
std::span<RouteGroup const> routeGroups();

// One function per file of this folder.
void addStaticRoutes(Server&, Context&);
void addPassportRoutes(Server&, Context&);
void addDealRoutes(Server&, Context&);
void addEnvelopeDealRoutes(Server&, Context&);
void addFavoriteRoutes(Server&, Context&);
void addEnvelopeRoutes(Server&, Context&);
void addCouponPageRoutes(Server&, Context&);
void addFeedbackRoutes(Server&, Context&);
void addCompanyFeedbackRoutes(Server&, Context&);
void addGradeRoutes(Server&, Context&);
void addPointsRoutes(Server&, Context&);
void addOrderPageRoutes(Server&, Context&);
void addH5PageRoutes(Server&, Context&);
void addOlderDealRoutes(Server&, Context&);
void addUpdateRoutes(Server&, Context&);
void addDownloadPageRoutes(Server&, Context&);
void addHotDealRoutes(Server&, Context&);
void addScoreRoutes(Server&, Context&);
// Paired with six roles in the table, so it is reached once for each of them.
void addOAuthRoutes(Server&, Context&);
void addQzoneSuccessRoutes(Server&, Context&);
// Paired with six roles in the table, one call for each.
void addShareRoutes(Server&, Context&);
void addWirelessRoutes(Server&, Context&);
void addWirelessCompanyRoutes(Server&, Context&);
void addWirelessWebRoutes(Server&, Context&);
void addRechargeRecordRoutes(Server&, Context&);
void addSignOnTestRoutes(Server&, Context&);
void addAddressRoutes(Server&, Context&);
void addGeocodingRoutes(Server&, Context&);
void addMapSearchRoutes(Server&, Context&);
void addBeaconRoutes(Server&, Context&);
void addDeviceLogRoutes(Server&, Context&);
void addPushRoutes(Server&, Context&);
// Paired with three API roles in the table.
void addUsageLogRoutes(Server&, Context&);
void addPointsShopUserRoutes(Server&, Context&);
void addPointsShopRoutes(Server&, Context&);
void addPointsShopCompanyRoutes(Server&, Context&);
void addPointsShopSiteRoutes(Server&, Context&);
void addDealPageRoutes(Server&, Context&);
void addDealOutLinkRoutes(Server&, Context&);
void addInhousePaymentRoutes(Server&, Context&);
void addCreditOrderPageRoutes(Server&, Context&);
void addPaymentRoutes(Server&, Context&);
void addBrandRoutes(Server&, Context&);
void addShopPageRoutes(Server&, Context&);
void addMarketplaceRoutes(Server&, Context&);
void addProductPageRoutes(Server&, Context&);

} // namespace standin
