/*
 * Tests the cookie clearing of VelmoCookieManager against the shared cookie store. SetUp writes a
 * hosts file for the three market sites, points MIRELLE_HOSTS at it, resets the host table and
 * seeds five cookies. Each test sets the remote config or the version and date state, calls one
 * removal method, then compares the sorted survivors from left() with the expected text. TearDown
 * unsets the variable and resets the table again.
 */
#include "app/account/cookies/VelmoCookieManager.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/startup/VelmoCheckConfigTaoBaoSwitchBVO.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/CookieStore.h"
#include "tests/support/TestFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using app::VelmoCookieManager;
using app::VelmoDataModelSingleton;

class CookieManagerTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        auto hosts = (tempRoot() / "hosts.json").string();
        ASSERT_TRUE(base::FileManager::writeAtomically(hosts, R"({"hosts": {"marketplaceMain": "http://www.market.test/",
            "marketplaceMall": "http://mall.market.test/", "marketplaceStats": "http://stat.market.test"}})"));
        ::setenv("MIRELLE_HOSTS", hosts.c_str(), 1);
        kd::HostTable::resetForTesting();
        // The shop.test cookie's domain is not in the hosts file, so every case expects it to
        // survive.
        for (auto const& [name, domain] : { std::pair { "sid", "www.market.test" }, { "cna", "www.market.test" }, { "sid", "mall.market.test" },
                 { "t", "stat.market.test" }, { "sid", "shop.test" } })
            net::CookieStore::shared().set({ .name = name, .value = "1", .domain = domain });
    }
    void TearDown() override
    {
        ::unsetenv("MIRELLE_HOSTS");
        kd::HostTable::resetForTesting();
        MirelleTest::TearDown();
    }

    // What is left in the store, as "name@domain" sorted.
    static std::string left()
    {
        std::vector<std::string> names;
        for (auto const& cookie : net::CookieStore::shared().cookies())
            names.push_back(cookie.name + "@" + cookie.domain);
        // Sorting makes the result independent of the store's order, so the expected strings can
        // be fixed text.
        std::sort(names.begin(), names.end());
        std::string out;
        for (auto const& name : names)
            out += (out.empty() ? "" : " ") + name;
        return out;
    }

    // Installs a fresh config whose switch object holds one blacklist entry per pair of cookie
    // name and domain URL. An empty list still installs the switch object, which differs from
    // leaving the config null.
    static void setBlacklist(std::vector<std::pair<char const*, char const*>> const& entries)
    {
        auto config = std::make_shared<app::VelmoConfigBVO>();
        config->taoBaoSwitchBVO = std::make_shared<app::VelmoCheckConfigTaoBaoSwitchBVO>();
        for (auto const& [name, domain] : entries) {
            auto entry = std::make_shared<app::VelmoCheckConfigTaoBaoSwitchCookieBVO>();
            entry->cookieName = name;
            entry->domainUrl = domain;
            config->taoBaoSwitchBVO->cookieBlacklist.push_back(entry);
        }
        VelmoDataModelSingleton::sharedInstance()->remote().configBVO = config;
    }
};

TEST_F(CookieManagerTest, TheBlacklistSaysWhichCookiesOfWhichSitesGo)
{
    struct Case {
        char const* what;
        bool withSwitches;
        std::vector<std::pair<char const*, char const*>> blacklist;
        char const* left;
    };
    // A null config removes every market cookie and an empty blacklist removes none. "*" removes
    // all of stat's cookies, " sid " matches sid once trimmed, and "s id" matches nothing.
    Case const cases[] = {
        { "no switches: every cookie of the three sites", false, {}, "sid@shop.test" },
        { "an empty blacklist", true, {}, "cna@www.market.test sid@mall.market.test sid@shop.test sid@www.market.test t@stat.market.test" },
        { "\"*\" and a name with spaces around it", true, { { "*", "http://stat.market.test/" }, { " sid ", "http://www.market.test/" } },
            "cna@www.market.test sid@mall.market.test sid@shop.test" },
        { "a name differing only by spaces inside", true, { { "s id", "http://www.market.test/" } },
            "cna@www.market.test sid@mall.market.test sid@shop.test sid@www.market.test t@stat.market.test" },
    };
    // The seeded cookies are copied once and restored before each case, because every removal
    // changes the shared store.
    auto const saved = net::CookieStore::shared().cookies();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        net::CookieStore::shared().clear();
        for (auto const& cookie : saved)
            net::CookieStore::shared().set(cookie);
        // Clears the config so no earlier case's blacklist carries over; cases without switches
        // leave it null.
        VelmoDataModelSingleton::sharedInstance()->remote().configBVO = nullptr;
        if (c.withSwitches)
            setBlacklist(c.blacklist);
        VelmoCookieManager::removeTaobaoCookie();
        EXPECT_EQ(left(), c.left);
    }
}

TEST_F(CookieManagerTest, ManualRemovalAnnouncesItselfEveryTime)
{
    int posts = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(VelmoCookieManager::didRemoveCookieNotification, nullptr,
        [&posts](base::Notification const&) { ++posts; });
    VelmoCookieManager::manualRemoveCookie();
    VelmoCookieManager::manualRemoveCookie();
    // The second call finds the market cookies already gone and still posts, so each call posts
    // once.
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(left(), "sid@shop.test");
    base::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(CookieManagerTest, TheDailyRuleClearsOnANewVersionAndOnANewDayWhenAsked)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    state->versions().currentVersion = "3.2";
    struct Step {
        char const* what;
        double hoursLater;
        char const* oldVersion;
        bool clearAsked;
        bool removes;
    };
    // Each step's expected removal depends on whether the old version is absent or differs, and on
    // the day changing while a clear is asked.
    Step const steps[] = {
        { "first run", 0, nullptr, false, true },
        { "first run of a new version", 1, "3.1", false, true },
        { "same version, same day", 1, "3.2", true, false },
        { "same version, next day, not asked", 24, "3.2", false, false },
        { "same version, next day, asked", 24, "3.2", true, true },
    };
    // Midday, so an hour later is the same day.
    clock().advance(12 * 3600 - std::fmod(base::Clock::nowSeconds() + 8 * 3600, 86400));
    for (auto const& step : steps) {
        SCOPED_TRACE(step.what);
        // Hours add up across steps: from midday, steps run at 12:00, 13:00, 14:00, 14:00 the next
        // day and 14:00 the day after.
        clock().advance(step.hoursLater * 3600);
        // The cookie is set again at each step, so each check sees only that step's removal.
        net::CookieStore::shared().set({ .name = "sid", .value = "1", .domain = "www.market.test" });
        state->versions().oldCurrVersion = step.oldVersion ? std::optional<std::string>(step.oldVersion) : std::nullopt;
        state->remote().isClearTaobaoCookie = step.clearAsked;
        VelmoCookieManager::autoRemoveCookie();
        EXPECT_EQ(left().find("sid@www.market.test") == std::string::npos, step.removes);
        ASSERT_TRUE(state->usageLog().lastEnterAppDate);
        // The last entry date is set to the current time on every step, whether or not cookies
        // were removed.
        EXPECT_EQ(state->usageLog().lastEnterAppDate->seconds, base::Clock::nowSeconds());
    }
}

} // namespace
