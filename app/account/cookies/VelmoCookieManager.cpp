/*
 * Deletes the partner marketplace's cookies from the shared store, on request and on app entry.
 * removeTaobaoCookie follows the remote configuration's blacklist, or without one clears the roots
 * of the three host roles. autoRemoveCookie records the date of each entry and decides whether to
 * run the manual removal, which also posts didRemoveCookieNotification.
 */
#include "app/account/cookies/VelmoCookieManager.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoFunctions.h"
#include "app/records/startup/VelmoCheckConfigTaoBaoSwitchBVO.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Date.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Text.h"
#include "platform/net/CookieStore.h"
#include "platform/net/Url.h"

namespace app {

namespace {

constexpr char const* siteRoles[] = { "marketplaceMain", "marketplaceMall", "marketplaceStats" };

std::shared_ptr<net::Url> siteRoot(char const* role)
{
    // A role the host table lacks gives no URL, and deleteCookiesFor then does nothing for it.
    auto& hosts = kd::HostTable::shared();
    return hosts.hasRole(role) ? net::Url::parse(hosts.baseUrl(role)) : nullptr;
}

void deleteCookiesFor(std::shared_ptr<net::Url> const& url, std::optional<std::string> const& name = std::nullopt)
{
    if (url)
        net::CookieStore::shared().deleteCookies(*url, name);
}

} // namespace

void VelmoCookieManager::manualRemoveCookie()
{
    removeAllCookie();
    base::NotificationCenter::defaultCenter().post(didRemoveCookieNotification);
}

void VelmoCookieManager::removeAllCookie()
{
    removeTaobaoCookie();
}

void VelmoCookieManager::removeTaobaoCookie()
{
    auto const& config = VelmoDataModelSingleton::sharedInstance()->remote().configBVO;
    auto switches = config ? config->taoBaoSwitchBVO : nullptr;
    // With no configuration, or no switch object in it, every cookie of all three sites goes.
    if (!switches) {
        for (char const* role : siteRoles)
            deleteCookiesFor(siteRoot(role));
        return;
    }
    for (auto const& entry : switches->cookieBlacklist) {
        if (!entry || !entry->domainUrl)
            continue;
        auto url = net::Url::parse(*entry->domainUrl);
        // A missing name trims to an empty one and is passed on as a name; only "*" itself deletes
        // every cookie of the domain.
        auto name = base::trim(entry->cookieName.value_or(""));
        if (name == "*")
            deleteCookiesFor(url);
        else
            deleteCookiesFor(url, name);
    }
}

void VelmoCookieManager::autoRemoveCookie()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto const previous = state->usageLog().lastEnterAppDate;
    auto const now = base::Date::now();
    // The new date is stored and archived before any return, so every entry updates it, whether or
    // not cookies go.
    state->usageLog().lastEnterAppDate = now;
    state->archive();
    auto const& old = state->versions().oldCurrVersion;
    // On a version change, or with no earlier version recorded, cookies go without looking at the
    // day or the remote switch.
    if (!old || old->empty() || old != state->versions().currentVersion) {
        didAutoRemoveCookie();
        return;
    }
    // With no earlier entry recorded (a state from before this rule) there is no day to
    // compare: it counts as a new day.
    if (previous && isSameDay(*previous, now))
        return;
    // On a new day the removal depends on the remote configuration's switch.
    if (state->remote().isClearTaobaoCookie)
        didAutoRemoveCookie();
}

void VelmoCookieManager::didAutoRemoveCookie()
{
    manualRemoveCookie();
}

void VelmoCookieManager::removeCookieByDomain(std::string const& domain)
{
    deleteCookiesFor(net::Url::parse(domain));
}

void VelmoCookieManager::removeTaobaoCookieByCookieName(std::string const& name)
{
    // Only the main and mall sites; the statistics site is left out here.
    for (char const* role : { siteRoles[0], siteRoles[1] })
        deleteCookiesFor(siteRoot(role), name);
}

} // namespace app
