#pragma once

#include <string>

namespace app {

// Clears the partner marketplace's cookies from the shared cookie store, so its pages shown in
// the app carry no sign-in or tracking state over. The remote configuration's cookie blacklist
// says which cookies of which sites go; without it every cookie of the marketplace's three
// sites (main, mall, statistics: host roles "marketplaceMain", "marketplaceMall",
// "marketplaceStats") goes. Only the cookies the store would send to a site are touched. Class
// operations only; main thread.
class VelmoCookieManager {
public:
    static constexpr char const* didRemoveCookieNotification = "VelmoCookieManagerDidRemoveCookieNotifyCation";

    // removeAllCookie, then the notification (also when nothing was deleted).
    static void manualRemoveCookie();
    static void removeAllCookie();
    // The blacklist removal: for each entry, the cookies the store sends to its domain URL, all
    // of them for the name "*", else those of the entry's name (surrounding spaces trimmed).
    static void removeTaobaoCookie();
    // Once a day and on each new version: records today as the last entry and archives the app
    // state; removes on the first run of a version, else on a new day when the remote
    // configuration asks for it.
    static void autoRemoveCookie();
    static void didAutoRemoveCookie();
    static void removeCookieByDomain(std::string const& domain);
    // The cookies of that name of the marketplace's main and mall sites.
    static void removeTaobaoCookieByCookieName(std::string const& name);
};

} // namespace app
