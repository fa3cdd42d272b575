/*
 * Checks serverFeedBackUrlString on a base screen. It appends the app's page parameters, read from
 * the shared app state, to a feedback URL in a fixed order, and leaves out any parameter whose
 * value is missing. Values are escaped so they can't add parameters, and each "ttid" in the base
 * URL is renamed. SetUp installs a host table with an outbound link service, whose URLs come back
 * unchanged. launchedState fills the shared state as a signed-in launch would; queryKeys reduces a
 * URL to its parameter names so order can be compared.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "framework/Core/KDCityVo.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/Network/HostTable.h"
#include "platform/base/FileManager.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <cstdlib>
#include <functional>

namespace {

using app::VelmoDataModelSingleton;
using kd::KDBaseViewCTL;

// The app's page parameters on feedback pages, as any screen adds them from the app state.
class FeedbackPageUrlTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The dealOutLink entry is what marks out.example.com links as outbound in the last test;
        // TearDown drops the table so later tests see no hosts.
        ASSERT_TRUE(testing_support::useHosts(tempRoot(), R"({"hosts": {"dealOutLink": "http://out.example.com/go"}})"));
        screen = KDBaseViewCTL::create();
    }
    void TearDown() override
    {
        testing_support::dropHosts();
        MirelleTest::TearDown();
    }

    // A launched app with a signed-in user and a current city.
    static std::shared_ptr<VelmoDataModelSingleton> launchedState()
    {
        auto state = VelmoDataModelSingleton::sharedInstance();
        state->versions().currentVersion = "1.1.0";
        state->versions().partner = "AppStore";
        // The mac address feeds both deviceId and sid; the expected sid is it with a "t" in front.
        state->macAddress("3C0754ABCD");
        auto user = std::make_shared<app::KDUserVo>();
        user->inviteCode = "INV42";
        state->session().user = user;
        auto city = std::make_shared<kd::KDCityVo>();
        city->cityId = "1";
        state->place().city = city;
        return state;
    }

    // The keys of the URL's query, in order, joined by blanks.
    static std::string queryKeys(std::string const& url)
    {
        std::vector<std::string> keys;
        // With no '?', find gives npos and npos + 1 wraps to 0, so the whole URL is treated as the
        // query.
        auto query = url.substr(url.find('?') + 1);
        for (auto const& part : base::split(query, "&"))
            keys.push_back(part.substr(0, part.find('=')));
        return base::join(keys, " ");
    }

    std::shared_ptr<KDBaseViewCTL> screen;
};

TEST_F(FeedbackPageUrlTest, PageParametersFollowTheUrlInTheirOrder)
{
    launchedState();
    // The base URL has no query, so '?' starts the app's parameters; the expected text pins every
    // value and their order.
    EXPECT_EQ(screen->serverFeedBackUrlString("http://m.example.com/feedback", "12345", 3, "7"),
        "http://m.example.com/feedback?type=web&sjs=1&platform=iphone&source=velmo_app&version=1.1.0"
        "&channelId=AppStore&deviceId=3C0754ABCD&dealId=12345&sid=t3C0754ABCD&mId=INV42&sche=karvo&cityId=1"
        "&cType=3&cId=7&resolution=640X1136");

    // start is the prefix the result must have: a URL that already has a query gets '&' before the
    // app's parameters, one without gets '?'.
    struct Case {
        char const* url;
        std::optional<std::string> cId;
        char const* start;
    } const cases[] = {
        { "http://m.example.com/f?from=1", "7", "http://m.example.com/f?from=1&type=web&" },
        // Every "ttid", in any case, is renamed; the URL's own escapes stay as they are.
        { "http://m.example.com/TTid/f?q=%26&Ttid=9", "7", "http://m.example.com/__temp__/f?q=%26&__temp__=9&type=web&" },
        { "http://m.example.com/f", "", "http://m.example.com/f?type=web&" },
        { "http://m.example.com/f", std::nullopt, "http://m.example.com/f?type=web&" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        auto url = screen->serverFeedBackUrlString(c.url, "12345", 3, c.cId);
        EXPECT_TRUE(base::hasPrefix(url, c.start)) << url;
        // cId appears only when given and not empty; both "" and nullopt leave it out.
        EXPECT_EQ(base::contains(url, "&cId="), c.cId && !c.cId->empty());
    }
}

TEST_F(FeedbackPageUrlTest, MissingValuesAreLeftOutAndValuesCannotAddParameters)
{
    struct Case {
        char const* name;
        std::function<void(VelmoDataModelSingleton&)> change;
        std::optional<std::string> dealId;
        char const* keys;
    } const cases[] = {
        { "everything", [](auto&) {}, "1", "type sjs platform source version channelId deviceId dealId sid mId sche cityId cType cId resolution" },
        { "signed out, no city, no deal", [](auto& s) { s.session().user = nullptr; s.place().city = nullptr; }, std::nullopt,
            "type sjs platform source version channelId deviceId sid sche cType cId resolution" },
        { "no version, channel or device id", [](auto& s) {
             s.versions().currentVersion = std::nullopt;
             s.versions().partner = std::nullopt;
             base::UserDefaults::standard().remove("macAddress"); },
            "1", "type sjs platform source dealId mId sche cityId cType cId resolution" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Shared state and stored defaults are both reset so each case starts from one fresh
        // launch and no change carries over.
        VelmoDataModelSingleton::resetForTesting();
        base::UserDefaults::resetForTesting();
        // Examples: signing out and dropping the city removes mId and cityId, and the absent deal
        // id removes dealId. Removing macAddress from defaults drops both deviceId and sid, so
        // both are read from there.
        c.change(*launchedState());
        auto url = screen->serverFeedBackUrlString("http://m.example.com/f", c.dealId, 0, "2");
        EXPECT_EQ(queryKeys(url), c.keys);
        // "(null)" would show up if a missing value were formatted instead of left out.
        EXPECT_FALSE(base::contains(url, "(null)"));
    }

    // launchedState runs again without a reset, restoring version, channel and mac address, so
    // every key is present below.
    launchedState()->session().user->inviteCode = "a&b=c d";
    auto url = screen->serverFeedBackUrlString("http://m.example.com/f", "9&cType=0", 3, "s/1");
    EXPECT_EQ(queryKeys(url), "type sjs platform source version channelId deviceId dealId sid mId sche cityId cType cId resolution");
    // '&' becomes %26, '=' %3D, space %20 and '/' %2F, so "9&cType=0" stays one dealId value and
    // adds no second cType.
    EXPECT_TRUE(base::contains(url, "&dealId=9%26cType%3D0&"));
    EXPECT_TRUE(base::contains(url, "&mId=a%26b%3Dc%20d&"));
    EXPECT_TRUE(base::contains(url, "&cId=s%2F1&"));
}

TEST_F(FeedbackPageUrlTest, OutboundLinksStayAsTheyAre)
{
    launchedState();
    auto const link = "http://out.example.com/go?ttid=5&to=deal";
    // The link's host matches dealOutLink, so it is returned as it is, ttid included.
    EXPECT_EQ(screen->serverFeedBackUrlString(link, "1", 0, "2"), link);

    // Without the service in the host table every page gets the parameters.
    ::unsetenv("MIRELLE_HOSTS");
    // After this reset the next lookup no longer finds the outbound entry.
    kd::HostTable::resetForTesting();
    // Now the link is treated like any page: ttid is renamed to __temp__ and the parameters follow
    // the link's own query after '&'.
    EXPECT_TRUE(base::hasPrefix(screen->serverFeedBackUrlString(link, "1", 0, "2"), "http://out.example.com/go?__temp__=5&to=deal&type=web&"));
}

} // namespace
