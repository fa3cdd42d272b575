/*
 * Tests for QNCommonWebViewCTL: the query parameters it adds to a page's address, the cookie
 * header on sign-on, its bar layout, and which links it lets load. SetUp seeds the version,
 * partner and device id that make up the client parameters. signIn replaces the session user, and
 * each test sets up the hosts and user it needs before opening a page.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/web/pages/QNCommonWebViewCTL.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/Network/HostTable.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/CookieStore.h"
#include "platform/net/FakeTransport.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/web/WebPageTest.h"
#include "tests/support/ScreenTaps.h"

#include <algorithm>
#include <cstdlib>

namespace {

using app::QNCommonWebViewCTL;

// Sets a user with id 42 as the session user. A nullopt invite code leaves the user without one.
void signIn(std::optional<std::string> inviteCode)
{
    auto user = std::make_shared<app::KDUserVo>();
    user->userId = "42";
    user->inviteCode = std::move(inviteCode);
    app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
}

class SignOnPageTest : public web_testing::WebPageTest {
protected:
    void SetUp() override
    {
        WebPageTest::SetUp();
        auto state = app::VelmoDataModelSingleton::sharedInstance();
        // These values become version=3.2, channelId (with the space percent-encoded as %20) and
        // deviceId=D1 in every address below.
        state->versions().currentVersion = "3.2";
        state->versions().partner = "App Store";
        auto header = std::make_shared<kd::KDLogAnalysisBaseHeader>();
        header->deviceId = "D1";
        state->versions().headerVo = header;
    }
};

TEST_F(SignOnPageTest, TheAddressCarriesTheClientParametersAndTheUserOnlyToListedHosts)
{
    ui::JsBridge::setAllowedOrigins({ "http://127.0.0.1:18080", "https://m.velmo.test" });
    constexpr char const* client = "platform=iphone&source=velmo_app&version=3.2&channelId=App%20Store&deviceId=D1";
    struct Case {
        char const* what;
        std::optional<std::string> user; // invite code; "" signs in without one
        char const* url;
        std::string address;
    };
    std::vector<Case> const cases {
        { "signed in with an invite code", "m", "https://m.velmo.test/hd/a", std::string("https://m.velmo.test/hd/a?") + client + "&userId=42&mId=m" },
        { "without an invite code", "", "https://m.velmo.test/hd/a", std::string("https://m.velmo.test/hd/a?") + client + "&userId=42" },
        { "signed out", std::nullopt, "https://m.velmo.test/hd/a", std::string("https://m.velmo.test/hd/a?") + client },
        { "a query already", "m", "https://m.velmo.test/hd/a?from=push", std::string("https://m.velmo.test/hd/a?from=push&") + client + "&userId=42&mId=m" },
        { "the stand-in on loopback", "m", "http://127.0.0.1:18080/m/hd", std::string("http://127.0.0.1:18080/m/hd?") + client + "&userId=42&mId=m" },
        { "a listed host over plain http", "m", "http://m.velmo.test/hd/a", std::string("http://m.velmo.test/hd/a?") + client },
        { "a host not listed", "m", "https://other.test/a", std::string("https://other.test/a?") + client },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts signed out. An empty code signs in without an invite code, and nullopt
        // stays signed out.
        app::VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
        if (c.user)
            signIn(c.user->empty() ? std::nullopt : c.user);
        auto page = QNCommonWebViewCTL::makeWithParams<QNCommonWebViewCTL>(urlParams(c.url));
        ASSERT_TRUE(page->originalURL());
        EXPECT_EQ(page->originalURL()->absoluteString(), c.address);
    }
}

TEST_F(SignOnPageTest, SignOnSendsTheUsersCookiesToListedPagesOnly)
{
    serve();
    // The route echoes the request's Cookie header into the page, so the test can read what the
    // server received.
    server->route("GET", "/m/hd/member", [](auto const& request) {
        testing_support::TestServer::Reply reply;
        reply.body = "<html><head><title>会员</title></head><body><p id=c>" + request.header("Cookie") + "</p></body></html>";
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    });
    signIn("m");
    net::CookieStore::shared().set({ .name = "sid", .value = "abc", .domain = "127.0.0.1" });
    // Any value under "sso" asks for the sign-on.
    auto params = urlParams(server->url("/m/hd/member"));
    params.set("sso", "0");
    auto page = push<QNCommonWebViewCTL>(params);
    ASSERT_TRUE(waitFor([&] { return page->webView()->evaluateScript("document.title") == "会员"; }));
    // The server saw "sid=abc", and the page's own request also carries a Cookie header.
    EXPECT_EQ(page->webView()->evaluateScript("document.getElementById('c').textContent"), "sid=abc");
    ASSERT_TRUE(page->webView()->request());
    EXPECT_TRUE(net::findHeader(page->webView()->request()->headers, "Cookie"));

    // "localhost" is not one of the app's hosts: the page opens without the header.
    net::CookieStore::shared().set({ .name = "sid", .value = "abc", .domain = "localhost" });
    auto foreign = urlParams("http://localhost:" + std::to_string(server->port()) + "/m/hd/member");
    foreign.set("sso", "1");
    // The second page sends no Cookie header, and its address has no userId.
    auto other = push<QNCommonWebViewCTL>(foreign);
    ASSERT_TRUE(other->webView()->request());
    EXPECT_FALSE(net::findHeader(other->webView()->request()->headers, "Cookie"));
    EXPECT_EQ(other->originalURL()->absoluteString().find("userId"), std::string::npos);
}

// The common page lays its own bar, with its back button, along its foot: the system bar is then
// its only top bar and shows the page's title, and the back button at the foot still leaves.
TEST_F(SignOnPageTest, TheSystemBarShowsThePagesTitleAboveItsBarAtTheFoot)
{
    auto const root = navigation->topViewController();
    auto page = push<QNCommonWebViewCTL>(urlParams("http://127.0.0.1/m/hd"));
    // Answers the page's request with a 200 page titled "品牌特卖会", and the clock step lets the load
    // finish.
    transport().respond(200, "<title>品牌特卖会</title><body>特卖</body>");
    clock().advance(1);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    auto const texts = testing_support::visibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "品牌特卖会"), texts.end()) << testing_support::screenText();
    // The back button is looked up by its tag inside the page's own navigator view, not in the
    // system bar.
    auto back = page->kdNavigatorView()->viewWithTag(kd::KDBaseViewCTL::backButtonTag);
    ASSERT_TRUE(back);
    EXPECT_TRUE(testing_support::tap(back));
    clock().advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(SignOnPageTest, AppStoreLinksLeaveTheAppAndThePasswordLinkOnlyAnnouncesItself)
{
    auto hosts = (tempRoot() / "hosts.json").string();
    // Writes a host table that names an http host for "appStore" and points MIRELLE_HOSTS at it.
    // The reset makes HostTable read the file again. Both are undone at the end so later tests
    // don't see it.
    ASSERT_TRUE(base::FileManager::writeAtomically(hosts, R"({"hosts": {"appStore": "http://itunes.apple.com"}})"));
    ::setenv("MIRELLE_HOSTS", hosts.c_str(), 1);
    kd::HostTable::resetForTesting();
    int announced = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(QNCommonWebViewCTL::changePasswordNotification, nullptr,
        [&](base::Notification const&) { ++announced; });
    auto page = push<QNCommonWebViewCTL>(urlParams("http://127.0.0.1:9/m/hd"));
    // Asks the page's load-decision method about each URL as if it were a clicked link.
    auto ask = [&](std::string const& url) {
        return page->webViewShouldStartLoadWithRequest(*page->webView(), net::UrlRequest(net::Url::parse(url)), ui::WebNavigationType::LinkClicked);
    };
    EXPECT_TRUE(ask("http://127.0.0.1:9/m/other"));
    // The change-password link is refused, posts the notification once, and leaves the page on
    // top.
    EXPECT_FALSE(ask(QNCommonWebViewCTL::changePasswordLink));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(navigation->topViewController(), page);

    // A link on the app-store host is refused, handed to the application to open outside the app,
    // and the page is no longer on top.
    EXPECT_FALSE(ask("http://itunes.apple.com/app/id1"));
    clock().advance(1);
    EXPECT_EQ(ui::Application::shared().openedExternal().back(), "http://itunes.apple.com/app/id1");
    EXPECT_NE(navigation->topViewController(), page);
    base::NotificationCenter::defaultCenter().removeObserver(token);
    ::unsetenv("MIRELLE_HOSTS");
    kd::HostTable::resetForTesting();
}

} // namespace
