/*
 * Tests the deal detail pages as the app's router opens them. The marketplace page is checked for
 * clearing blacklisted cookies, refusing blacklisted addresses, and switching its price, login and
 * points tips. The local page is checked for handing on to the marketplace page. The dispatcher
 * page is checked for being left together with its local page, and every way of opening a deal is
 * checked for showing one reachable back arrow. Each fixture writes a hosts file, points
 * MIRELLE_HOSTS at it and resets the host table, then undoes both in TearDown so no later test
 * sees those hosts. Pages are served by the local test server or answered through the fake
 * transport, and the shared data model's config and session are set directly before a page is
 * opened.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/VelmoCheckConfigTaoBaoSwitchBVO.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoConfigTipBVO.h"
#include "app/web/deal/VelmoDealDetailLocalWebVCL.h"
#include "app/web/deal/VelmoDealDetailTaoBaoWebVCL.h"
#include "app/web/deal/VelmoDealDetailVCL.h"
#include "app/web/deal/VelmoDealDetailWebModel.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/Network/HostTable.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/CookieStore.h"
#include "platform/net/FakeTransport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenText.h"
#include "tests/app/web/WebPageTest.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <cstdlib>
#include <functional>

namespace {

using app::VelmoDealDetailLocalWebVCL;
using app::VelmoDealDetailTaoBaoWebVCL;

// Builds the smallest page the tests need; the title is what each served page is told apart by,
// and the body defaults to nothing.
std::string html(std::string const& title, std::string const& body = "")
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

class MarketplacePageTest : public web_testing::WebPageTest {
protected:
    void SetUp() override
    {
        WebPageTest::SetUp();
        // serve() has to run before servePage and before any server->url call, since the hosts
        // file and the deals embed the server's addresses.
        serve();
        servePage("/tb/item", html("宝贝详情"));
        servePage("/tb/login", html("登录", "<form id=J_Login><input name=u></form>"));
        servePage("/tb/login/help", html("帮助"));
        servePage("/tb/other", html("店铺"));
        servePage("/m/deal/1/detail", html("详情"));
        // The marketplace login and main hosts point into the test server, so login pages under
        // /tb/login are recognised and the cookie blacklist entry below can match the same /tb/
        // prefix.
        auto hosts = (tempRoot() / "hosts.json").string();
        ASSERT_TRUE(base::FileManager::writeAtomically(hosts, R"({"hosts": {"marketplaceLogin": ")" + server->url("/tb/login") + R"(",
            "marketplaceMain": ")"
                + server->url("/tb/") + R"("}})"));
        ::setenv("MIRELLE_HOSTS", hosts.c_str(), 1);
        // Reset only after the variable is set, so the table is not left holding the hosts it had
        // before this test.
        kd::HostTable::resetForTesting();
    }
    void TearDown() override
    {
        ::unsetenv("MIRELLE_HOSTS");
        kd::HostTable::resetForTesting();
        WebPageTest::TearDown();
    }

    // Price is in cents: 1990 shows as "19.9元" in the promotion tip. The wap page is what the
    // marketplace page loads, and the detail page is what the local page loads.
    std::shared_ptr<app::VelmoDealVo> deal()
    {
        auto made = std::make_shared<app::VelmoDealVo>();
        made->dealId = 1;
        made->title = "韩版修身雪纺连衣裙";
        made->price = 1990;
        made->wapUrl = server->url("/tb/item");
        made->detailUrl = server->url("/m/deal/1/detail");
        return made;
    }

    // Installs a fresh config on the shared data model and hands back its switch object. Because
    // the page reads that same object, fields set after this call still reach a page opened later.
    static std::shared_ptr<app::VelmoCheckConfigTaoBaoSwitchBVO> switchesOn()
    {
        auto config = std::make_shared<app::VelmoConfigBVO>();
        config->taoBaoSwitchBVO = std::make_shared<app::VelmoCheckConfigTaoBaoSwitchBVO>();
        app::VelmoDataModelSingleton::sharedInstance()->remote().configBVO = config;
        return config->taoBaoSwitchBVO;
    }

    // The page as the router opens it: made from its scene, given its parameters, pushed.
    template<class Page>
    std::shared_ptr<Page> open(char const* scene, std::shared_ptr<app::VelmoDealVo> const& shown)
    {
        // The scene name picks the class inside the "VelmoDealDetail" storyboard; if the cast
        // fails the test is marked failed and null is returned, so callers ASSERT on it.
        auto page = std::dynamic_pointer_cast<Page>(app::VelmoForwardSegue::LoadViewControllerFromStoryboard("VelmoDealDetail", std::string(scene)));
        EXPECT_TRUE(page);
        if (!page)
            return nullptr;
        // The route key carries the scene name, as the router would pass it.
        page->setParameters(base::Value(base::Dictionary { { "deal", base::Value(shown) }, { app::VelmoForwardSegue::routeKey, scene } }));
        navigation->pushViewController(page, false);
        // Advancing the clock lets the push and the page's first load start before the test looks.
        clock().advance(1);
        return page;
    }

    static bool showing(app::VelmoDealDetailWebVCL& page, std::string const& path)
    {
        // Waits for both the path and the end of loading, so tips set on load are read only after
        // the page has finished.
        return waitFor([&] {
            auto shown = page.webView()->documentUrl();
            return shown && shown->path() == path && !page.webView()->isLoading();
        });
    }
};

// With cookieCet on, a "*" entry for the /tb/ address removes every cookie on that path when the
// page opens and leaves cookies under /m alone.
TEST_F(MarketplacePageTest, TheMarketplacePageClearsCookiesLoadsItsWapPageAndShowsItsTips)
{
    auto switches = switchesOn();
    switches->cookieCet = true;
    auto entry = std::make_shared<app::VelmoCheckConfigTaoBaoSwitchCookieBVO>();
    entry->cookieName = "*";
    entry->domainUrl = server->url("/tb/");
    switches->cookieBlacklist.push_back(entry);
    net::CookieStore::shared().set({ .name = "_tb_token_", .value = "x", .domain = "127.0.0.1", .path = "/tb" });
    net::CookieStore::shared().set({ .name = "keep", .value = "y", .domain = "127.0.0.1", .path = "/m" });

    auto promoted = deal();
    promoted->promotion = true;
    auto page = open<VelmoDealDetailTaoBaoWebVCL>("VelmoDealDetailTaoBaoWebVCL", promoted);
    ASSERT_TRUE(page);
    // Exactly one cookie survives: "_tb_token_" at /tb is cleared and "keep" at /m is not.
    ASSERT_EQ(net::CookieStore::shared().cookies().size(), 1u);
    EXPECT_EQ(net::CookieStore::shared().cookies()[0].name, "keep");
    ASSERT_TRUE(showing(*page, "/tb/item"));
    // A promoted deal shows the price tip with its price in yuan, 1990 cents giving 19.9.
    EXPECT_FALSE(page->cheapenView()->isHidden());
    EXPECT_EQ(page->cheapLabel()->text(), "拍下自动变成19.9元哦，请放心购买");

    // The login page's form brings the login tip; a page under the login address without the
    // form leaves it; any other page takes it away.
    page->webView()->navigate(server->url("/tb/login"), ui::WebNavigationType::LinkClicked);
    ASSERT_TRUE(showing(*page, "/tb/login"));
    EXPECT_EQ(page->cheapLabel()->text(), VelmoDealDetailTaoBaoWebVCL::loginTip);
    page->webView()->navigate(server->url("/tb/login/help"), ui::WebNavigationType::LinkClicked);
    ASSERT_TRUE(showing(*page, "/tb/login/help"));
    EXPECT_TRUE(page->cheapenView()->isHidden());

    // A closed bar stays closed until the next tip.
    page->webView()->navigate(server->url("/tb/login"), ui::WebNavigationType::LinkClicked);
    ASSERT_TRUE(showing(*page, "/tb/login"));
    // Tapping the close button hides the bar at once; the next check shows that a non-login page
    // does not bring it back.
    EXPECT_TRUE(testing_support::tap(page->cheapenButton()));
    EXPECT_TRUE(page->cheapenView()->isHidden());
    page->webView()->navigate(server->url("/tb/other"), ui::WebNavigationType::LinkClicked);
    ASSERT_TRUE(showing(*page, "/tb/other"));
    EXPECT_TRUE(page->cheapenView()->isHidden());
}

// No switches are installed here: the /tb cookie stays, and a deal without promotion shows no
// price tip.
TEST_F(MarketplacePageTest, WithoutTheSwitchesNothingIsClearedOrRefusedAndNoPriceTipShows)
{
    net::CookieStore::shared().set({ .name = "_tb_token_", .value = "x", .domain = "127.0.0.1", .path = "/tb" });
    auto page = open<VelmoDealDetailTaoBaoWebVCL>("VelmoDealDetailTaoBaoWebVCL", deal());
    ASSERT_TRUE(showing(*page, "/tb/item"));
    EXPECT_EQ(net::CookieStore::shared().cookies().size(), 1u);
    EXPECT_TRUE(page->cheapenView()->isHidden());
}

TEST_F(MarketplacePageTest, TheBlacklistRefusesTheUrlsThatBeginWithAnEntry)
{
    struct Case {
        char const* entry;
        char const* url;
        bool loads;
    };
    // Each case sets a one-entry blacklist and asks the page whether the URL may load. A URL is
    // refused when it begins with the entry, as "/tb/other?id=7" begins with "/tb/other".
    Case const cases[] = {
        { "/tb/other", "/tb/other", false },
        { "/tb/other", "/tb/other?id=7", false },
        // An entry longer than the URL does not refuse the URL's leading part.
        { "/tb/other?id=7", "/tb/other", true },
        { "", "/tb/other", true },
    };
    auto switches = switchesOn();
    auto page = open<VelmoDealDetailTaoBaoWebVCL>("VelmoDealDetailTaoBaoWebVCL", deal());
    ASSERT_TRUE(showing(*page, "/tb/item"));
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.url);
        // An empty entry stays an empty string instead of being made into a server address.
        switches->urlBlacklist = base::Value(base::Array { base::Value(*c.entry ? server->url(c.entry) : std::string()) });
        net::UrlRequest request(net::Url::parse(server->url(c.url)));
        // Calls the page's load decision directly with a built request, without navigating the web
        // view.
        EXPECT_EQ(page->webViewShouldStartLoadWithRequest(*page->webView(), request, ui::WebNavigationType::LinkClicked), c.loads);
    }
    switches->urlBlacklist = base::Value(base::Array { base::Value(server->url("/tb/other")) });
    // The same refusal through a real navigation, where navigate reports that nothing was started.
    EXPECT_FALSE(page->webView()->navigate(server->url("/tb/other"), ui::WebNavigationType::LinkClicked));
}

TEST_F(MarketplacePageTest, TheLocalPageShowsThePointsTipUntilTheUserSignsInAndGoesOnToTheMarketplace)
{
    auto withPoints = deal();
    // A score of 50 under "z0" is what the tip reads as "+50积分".
    withPoints->scores = base::Value(base::Dictionary { { "z0", 50 } });
    // An opener below the local page lets the test check where the marketplace page lands.
    auto opener = push<app::VelmoDealDetailWebVCL>(base::Value::emptyDictionary());
    auto page = open<VelmoDealDetailLocalWebVCL>("VelmoDealDetailLocalWebVCL", withPoints);
    ASSERT_TRUE(showing(*page, "/m/deal/1/detail"));
    ASSERT_TRUE(page->tipView() && page->tipView()->superview());
    EXPECT_EQ(page->tipLabel()->text(), "亲！购买此商品返+50积分哦~");

    auto user = std::make_shared<app::KDUserVo>();
    user->userId = "77";
    app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
    // The user is set before the sign-in notification is posted, since the page reacts to the
    // notification and the tip must go once a user is present.
    base::NotificationCenter::defaultCenter().post("VelmoSettingLoginCTLDidCheckLoginNotifyCation");
    EXPECT_FALSE(page->tipView() && page->tipView()->superview());

    // Going on leaves the marketplace page right above the page that opened this one.
    EXPECT_TRUE(testing_support::tap(page->gotoTaoBaoButton()));
    clock().advance(1);
    auto stack = navigation->viewControllers();
    // Three pages, root, opener and marketplace page: the local page was replaced rather than
    // stacked under the marketplace page.
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(stack[1], opener);
    auto onward = std::dynamic_pointer_cast<VelmoDealDetailTaoBaoWebVCL>(stack[2]);
    ASSERT_TRUE(onward);
    ASSERT_TRUE(showing(*onward, "/tb/item"));
}

// A deal without scores gets no tip, and a signed-in user gets none even for a deal with points.
TEST_F(MarketplacePageTest, TheLocalPageShowsNoPointsTipToSignedInUsersOrForDealsWithoutPoints)
{
    auto page = open<VelmoDealDetailLocalWebVCL>("VelmoDealDetailLocalWebVCL", deal());
    EXPECT_FALSE(page->tipView() && page->tipView()->superview());

    auto user = std::make_shared<app::KDUserVo>();
    user->userId = "77";
    app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
    auto withPoints = deal();
    withPoints->scores = base::Value(base::Dictionary { { "z0", 50 } });
    auto signedIn = open<VelmoDealDetailLocalWebVCL>("VelmoDealDetailLocalWebVCL", withPoints);
    EXPECT_FALSE(signedIn->tipView() && signedIn->tipView()->superview());
}

} // namespace

namespace {

// No test server here: the dispatcher's deal request goes through the fake transport, and only the
// api host is set.
class DispatchedLocalPageTest : public web_testing::WebPageTest {
protected:
    void SetUp() override
    {
        WebPageTest::SetUp();
        auto hosts = (tempRoot() / "hosts.json").string();
        ASSERT_TRUE(base::FileManager::writeAtomically(hosts, R"({"hosts": {"api": "http://main.test"}})"));
        ::setenv("MIRELLE_HOSTS", hosts.c_str(), 1);
        kd::HostTable::resetForTesting();
    }
    void TearDown() override
    {
        ::unsetenv("MIRELLE_HOSTS");
        kd::HostTable::resetForTesting();
        WebPageTest::TearDown();
    }
};

// isUserDefineUrl makes the dispatcher show the deal's own detail page instead of the marketplace
// page.
TEST_F(DispatchedLocalPageTest, BackFromALocalPageInsideTheDispatcherLeavesBoth)
{
    auto config = std::make_shared<app::VelmoConfigBVO>();
    config->configTipBVO = std::make_shared<app::VelmoConfigTipBVO>();
    config->configTipBVO->isUserDefineUrl = true;
    app::VelmoDataModelSingleton::sharedInstance()->remote().configBVO = config;
    auto opener = navigation->topViewController();
    auto dispatcher = push<app::VelmoDealDetailVCL>(base::Value(base::Dictionary { { "dealId", "1" } }));
    // The dispatcher asks for the deal by id as it is pushed; the test answers that latest request
    // with one deal.
    ASSERT_FALSE(transport().requests().empty());
    transport().respondTo(transport().last().id, 200, R"({"objects": [{"id": 1, "title": "雪纺连衣裙", "detail_url": "http://127.0.0.1:9/m/deal/1/detail"}], "meta": {}})");
    clock().advance(1);
    auto local = std::dynamic_pointer_cast<VelmoDealDetailLocalWebVCL>(dispatcher->detailController());
    ASSERT_TRUE(local);
    // Going back from the local page must pop the dispatcher too, leaving the page that was on top
    // before either was pushed.
    local->goBackFromNavigator();
    clock().advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
}

} // namespace

namespace {

// Every kind of deal page as the router opens it, over a plain page, with the app's pictures: the
// one back arrow a person sees on it.
class DealPageBackTest : public web_testing::WebPageTest {
protected:
    // The real resources are loaded so the back pictures exist and the arrow buttons show;
    // TearDown puts back the fixture bundle for later tests.
    void SetUp() override
    {
        WebPageTest::SetUp();
        ASSERT_TRUE(testing_support::useHosts(tempRoot(), R"({"hosts": {"api": "http://main.test"}})"));
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
    }
    void TearDown() override
    {
        base::Bundle::setMainPath(fixturePath("bundle").string());
        testing_support::dropHosts();
        WebPageTest::TearDown();
    }

    // These deals are never loaded from a server; their scores make the points tip show with the
    // arrow.
    static std::shared_ptr<app::VelmoDealVo> deal()
    {
        auto made = std::make_shared<app::VelmoDealVo>();
        made->dealId = 1;
        made->title = "韩版修身雪纺连衣裙";
        made->price = 1990;
        made->wapUrl = "http://m.shop.test/deal/1";
        made->detailUrl = "http://m.shop.test/deal/1/detail";
        made->scores = base::Value(base::Dictionary { { "z0", 50 } });
        return made;
    }
    // Same config as the dispatcher test: deals open on their own detail page.
    static void useDealsOwnPages()
    {
        auto config = std::make_shared<app::VelmoConfigBVO>();
        config->configTipBVO = std::make_shared<app::VelmoConfigTipBVO>();
        config->configTipBVO->isUserDefineUrl = true;
        app::VelmoDataModelSingleton::sharedInstance()->remote().configBVO = config;
    }

    // The back arrows a person sees: buttons showing one of the app's back pictures.
    static std::vector<std::shared_ptr<ui::View>> shownBackArrows()
    {
        std::vector<std::shared_ptr<ui::View>> arrows;
        for (auto const& [view, sight] : ui::surveyScreen()) {
            auto* button = dynamic_cast<ui::Button*>(view.get());
            auto picture = button ? button->currentImage() : nullptr;
            if (sight.seen() && picture
                && (picture->resourceName().starts_with("common_goback_btn") || picture->resourceName().starts_with("wap_backbutton")))
                arrows.push_back(view);
        }
        return arrows;
    }
    // The front-most bar of the page a person sees, in window coordinates.
    static ui::Rect shownBar()
    {
        ui::Rect bar;
        for (auto const& [view, sight] : ui::surveyScreen()) {
            if (dynamic_cast<kd::KDNavigatorView*>(view.get()) && sight.seen())
                bar = sight.visibleRect;
        }
        return bar;
    }
};

TEST_F(DealPageBackTest, EveryKindOfDealPageShowsOneArrowInsideItsBarThatLeavesIt)
{
    struct Case {
        char const* name;
        std::function<void()> open;
    };
    auto const byRoute = [](base::Dictionary params) { app::QNForwardSingleton::sharedInstance()->openDealDetailPage(base::Value(std::move(params))); };
    // The deal is passed as a base::Object with pageFrom 0, as the router's callers pass it.
    auto const withDeal = [](std::shared_ptr<app::VelmoDealVo> const& shown) { return base::Dictionary { { "deal", base::Value(std::static_pointer_cast<base::Object>(shown)) }, { "pageFrom", 0 } }; };
    // Answers the newest pending request, which is the by-id deal fetch, then lets the page act on
    // the answer.
    auto const fetched = [this] {
        ASSERT_FALSE(transport().pending().empty());
        transport().respondTo(transport().last().id, 200, R"({"objects": [{"id": 1, "title": "雪纺连衣裙", "wap_url": "http://m.shop.test/deal/1", "detail_url": "http://m.shop.test/deal/1/detail"}], "meta": {}})");
        clock().advance(1);
    };
    Case const cases[] = {
        { "the marketplace page", [&] { byRoute(withDeal(deal())); } },
        { "the marketplace page after the give-points popup",
            [&] {
                auto points = deal();
                // A points deal first shows a popup; tapping "取消" dismisses it so the marketplace
                // page is what the arrow check sees.
                points->isFanjifen = true;
                byRoute(withDeal(points));
                clock().advance(1);
                ASSERT_TRUE(testing_support::tapText("取消"));
            } },
        { "the deal's own page",
            [&] {
                useDealsOwnPages();
                byRoute(withDeal(deal()));
            } },
        { "the marketplace page of a deal by its id",
            [&] {
                byRoute({ { "dealId", "1" } });
                clock().advance(1);
                fetched();
            } },
        { "the deal's own page of a deal by its id",
            [&] {
                useDealsOwnPages();
                byRoute({ { "dealId", "1" } });
                clock().advance(1);
                fetched();
            } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the config each time keeps a case that calls useDealsOwnPages from deciding the
        // next case's page.
        app::VelmoDataModelSingleton::sharedInstance()->remote().configBVO = nullptr;
        // The opener is taken per case: each case's tap must return here before the next case
        // starts.
        auto const opener = navigation->topViewController();
        c.open();
        clock().advance(1);
        ASSERT_NE(navigation->topViewController(), opener);

        // One arrow, wholly in sight inside the bar right below the status bar, a finger at its middle
        // reaching it; the tap leaves the page.
        auto const arrows = shownBackArrows();
        ASSERT_EQ(arrows.size(), 1u) << testing_support::screenText();
        auto const& arrow = arrows.front();
        auto const sight = ui::visibilityOf(*arrow);
        auto const frame = arrow->convertRectToView(arrow->bounds(), window.get());
        EXPECT_EQ(sight.visibleRect, frame);
        EXPECT_FALSE(sight.partlyCoveredBy);
        // The survey's touch point must land in the middle of the arrow, so nothing covers the
        // spot a finger would press.
        EXPECT_EQ(sight.touchPoint, (ui::Point { frame.midX(), frame.midY() }));
        auto const bar = shownBar();
        // The bar starts exactly at the status bar's bottom edge, and the arrow's frame must lie
        // wholly inside it.
        EXPECT_DOUBLE_EQ(bar.minY(), ui::Application::shared().statusBarFrame().maxY());
        EXPECT_EQ(bar.intersection(frame), frame) << "arrow at " << frame.y() << ", bar from " << bar.y() << " to " << bar.maxY();
        ASSERT_TRUE(testing_support::tap(arrow));
        clock().advance(1);
        EXPECT_EQ(navigation->topViewController(), opener);
    }
}

} // namespace
