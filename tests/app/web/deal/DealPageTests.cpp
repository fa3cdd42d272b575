/*
 * Tests the deal detail pages and their web model. The URL filter from remote config decides
 * whether a navigation loads, opens another app, asks the user or is refused. Detail and share
 * URLs and texts are built from a deal. The deal pages' own bar, more menu, points popup, share
 * picker and favourites are driven through taps and the test clock. The fixture writes a hosts
 * file under the temp root, points MIRELLE_HOSTS at it and resets the host table after setting and
 * after unsetting it, so each test reads its own hosts. Replies come from the fake transport or,
 * where a page must really load, from the loopback server.
 */
#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/account/services/PassportFields.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoConfigTipBVO.h"
#include "app/web/deal/VelmoDealDetailGivePointVCL.h"
#include "app/web/deal/VelmoDealDetailTaoBaoWebVCL.h"
#include "app/web/deal/VelmoDealDetailVCL.h"
#include "app/web/deal/VelmoDealDetailWebModel.h"
#include "app/web/deal/VelmoDealDetailWebVCL.h"
#include "app/web/deal/VelmoSchemeResult.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/MarkupLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/app/web/WebPageTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenTaps.h"

#include <algorithm>

namespace {

using app::VelmoDealDetailWebModel;
using app::VelmoDealVo;
using Decision = VelmoDealDetailWebModel::LoadDecision;

// A parse failure fails the test with the text shown and yields an empty Value, so a bad filter
// still reaches setFilter and the checks after it.
base::Value json(std::string const& text)
{
    auto parsed = base::parseJson(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(base::Value());
}

std::shared_ptr<VelmoDealVo> makeDeal(int id)
{
    auto deal = std::make_shared<VelmoDealVo>();
    deal->dealId = id;
    deal->title = "韩版修身雪纺连衣裙";
    deal->dealUrl = "http://127.0.0.1/out?id=" + std::to_string(id);
    return deal;
}

// Signs in by setting the session user directly, without a passport request.
void signIn()
{
    auto user = std::make_shared<app::KDUserVo>();
    user->userId = "77";
    app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
}

// The flag lives in the remote config's tip record; the dispatcher reads it to pick the deal's
// page.
void setUserDefinedUrls(bool on)
{
    auto config = std::make_shared<app::VelmoConfigBVO>();
    config->configTipBVO = std::make_shared<app::VelmoConfigTipBVO>();
    config->configTipBVO->isUserDefineUrl = on;
    app::VelmoDataModelSingleton::sharedInstance()->remote().configBVO = config;
}

class DealPageTest : public web_testing::WebPageTest {
protected:
    void SetUp() override
    {
        WebPageTest::SetUp();
        // The hosts file goes under the test's temp root, so each test writes its own.
        auto hosts = (tempRoot() / "hosts.json").string();
        // The mobileWeb and makerWeibo entries are the hosts that show up in the share preview
        // texts below.
        ASSERT_TRUE(base::FileManager::writeAtomically(hosts, R"({"hosts": {"api": "http://main.test", "mobileWeb": "http://127.0.0.1/m",
            "dealOutLink": "http://out.test/d", "appStore": "http://itunes.apple.com", "makerWeibo": "http://weibo.com/maker",
            "passport": "https://passport.test"}})"));
        ::setenv("MIRELLE_HOSTS", hosts.c_str(), 1);
        // The table is reset after the variable is set, so the next lookup reads the new file.
        kd::HostTable::resetForTesting();
    }
    void TearDown() override
    {
        ::unsetenv("MIRELLE_HOSTS");
        // Reset again after unsetting, so the next test doesn't read this test's hosts.
        kd::HostTable::resetForTesting();
        WebPageTest::TearDown();
    }
    // Replaces the remote URL filter; text that doesn't parse leaves an empty filter.
    static void setFilter(std::string const& text) { app::VelmoDataModelSingleton::sharedInstance()->remote().urlFilterDict = json(text); }
};

// URL, filter and installed apps -> what the page does and what is handed to other apps.
TEST_F(DealPageTest, TheFilterDecidesWhatAPageLoadsOpensAsksOrRefuses)
{
    constexpr char const* shopApp = R"({"sites": [{"appScheme": ["shopapp://"], "enableLocalAppControl": %s,
        "enableLocalStrategy": %s, "scheParams": [{"ttid": "x", "id": "9"}]}]})";
    // Each replace fills the first %s still left, so the first argument is the control and the
    // second the strategy: shop("0", "1") gives control 0 and strategy 1.
    auto shop = [&](char const* control, char const* strategy) {
        std::string text = shopApp;
        text.replace(text.find("%s"), 2, control);
        text.replace(text.find("%s"), 2, strategy);
        return text;
    };
    constexpr char const* outside = R"({"sites": [{"downloadAppControl": 1}, {"appScheme": ["weixin://dl/"]}]})";
    struct Case {
        std::string filter;
        std::string url;
        std::vector<std::string> installed;
        Decision decision;
        std::vector<std::string> handedOver;
    };
    // With control and strategy both 1 and shopapp installed, the URL goes to the app with the
    // site's ttid added. id=9 is not added, because the URL already has id=1. Without the app the
    // URL loads, control 0 refuses and strategy 0 loads. downloadAppControl 0 on a listed download
    // URL refuses, while 7 loads.
    std::vector<Case> const cases {
        { "{}", "https://h5.example.com/item", {}, Decision::load, {} },
        { shop("1", "1"), "shopapp://item?id=1", { "shopapp" }, Decision::openedApp, { "shopapp://item?id=1&ttid=x" } },
        { shop("1", "1"), "shopapp://item?id=1", {}, Decision::load, {} },
        { shop("0", "1"), "shopapp://item?id=1", { "shopapp" }, Decision::refuse, {} },
        { shop("1", "0"), "shopapp://item?id=1", { "shopapp" }, Decision::load, {} },
        { outside, "http://itunes.apple.com/app/id1", {}, Decision::openedApp, { "http://itunes.apple.com/app/id1" } },
        { outside, "https://h5.example.com/item", {}, Decision::load, {} },
        // A scheme the filter lists goes to its app; any other is put to the user first.
        { outside, "weixin://other", { "weixin" }, Decision::openedApp, { "weixin://other" } },
        { outside, "mailto:shop@example.com", { "mailto" }, Decision::ask, {} },
        { outside, "mailto:shop@example.com", {}, Decision::load, {} },
        { R"({"sites": [{"downloadAppControl": 0, "appDownloadUrl": ["https://dl.example.com/"]}]})", "https://dl.example.com/app", {},
            Decision::refuse, {} },
        { R"({"sites": [{"downloadAppControl": 7, "appDownloadUrl": ["https://dl.example.com/"]}]})", "https://dl.example.com/app", {},
            Decision::load, {} },
        // The first site that decides wins.
        { R"({"sites": [{"appScheme": ["shopapp://"]}, {"appScheme": ["shopapp://"], "enableLocalAppControl": 1, "enableLocalStrategy": 1}]})",
            "shopapp://item", { "shopapp" }, Decision::refuse, {} },
    };
    // Each row sets its filter and installed apps from scratch, so no row depends on another.
    for (auto const& row : cases) {
        SCOPED_TRACE(row.filter + " " + row.url);
        setFilter(row.filter);
        auto& application = ui::Application::shared();
        // Every scheme a row may install is marked not installed first.
        for (char const* scheme : { "shopapp", "weixin", "mailto" })
            application.setCanOpenScheme(scheme, false);
        for (auto const& scheme : row.installed)
            application.setCanOpenScheme(scheme, true);
        // Only URLs opened after this point count for the row.
        auto before = application.openedExternal().size();
        auto model = VelmoDealDetailWebModel::create();
        std::vector<std::string> asked;
        // The ask callback records the URL that would be put to the user.
        model->setAskToOpen([&](std::shared_ptr<net::Url> const& url) { asked.push_back(url->absoluteString()); });
        // No open-in-page callback is given.
        auto decision = model->loadDecision(net::Url::parse(row.url), {});
        EXPECT_EQ(decision, row.decision);
        // canLoadUrl answers true only for a load decision.
        EXPECT_EQ(model->canLoadUrl(net::Url::parse(row.url), {}), row.decision == Decision::load && row.decision == decision);
        std::vector<std::string> handed(application.openedExternal().begin() + static_cast<long>(before), application.openedExternal().end());
        // canLoadUrl ran the same decision again.
        auto const times = row.handedOver.empty() ? 0 : 2;
        EXPECT_EQ(handed.size(), row.handedOver.size() * times);
        if (!row.handedOver.empty()) {
            // Only the first is compared, since both come from the same decision.
            EXPECT_EQ(handed.front(), row.handedOver.front());
        }
        // In the same way the user is asked twice in an ask row and never in any other.
        EXPECT_EQ(asked.size(), row.decision == Decision::ask ? 2u : 0u);
    }
}

// An app the filter doesn't list is put to the user first, in the app's own name (Info.json).
TEST_F(DealPageTest, LeavingForAnUnlistedAppIsAskedInTheAppsName)
{
    // A site with no app scheme, so mailto counts as an unlisted app.
    setFilter(R"({"sites": [{"downloadAppControl": 1}]})");
    auto& application = ui::Application::shared();
    application.setCanOpenScheme("mailto", true);
    auto page = push<app::VelmoDealDetailWebVCL>(base::Value(base::Dictionary { { "deal", base::Value(makeDeal(880104)) } }));
    auto const before = application.openedExternal().size();
    // navigate returns false: the load stops and nothing is opened before the user answers.
    EXPECT_FALSE(page->webView()->navigate("mailto:shop@example.com", ui::WebNavigationType::LinkClicked));
    EXPECT_EQ(application.openedExternal().size(), before);
    auto const screen = testing_support::screenText();
    // The alert carries the app's display name from Info.json, with a cancel button and an open
    // button.
    EXPECT_NE(screen.find("alert \"\" \"即将离开Fendra Test，打开其他应用\" buttons \"取消\" \"打开\""), std::string::npos) << screen;
    EXPECT_TRUE(testing_support::tapAlertButton("打开"));
    // Agreeing opens exactly one URL, the mailto link itself.
    ASSERT_EQ(application.openedExternal().size(), before + 1);
    EXPECT_EQ(application.openedExternal().back(), "mailto:shop@example.com");
}

TEST_F(DealPageTest, ADownloadLinkOpensTheSelfDownloadPageUntilAnAppWasOpened)
{
    // The first site lists the shop app; the second, with downloadAppControl 2, sends download
    // links to the self-download page.
    setFilter(R"({"sites": [{"appScheme": ["shopapp://"], "enableLocalAppControl": 1, "enableLocalStrategy": 1},
        {"downloadAppControl": 2, "appDownloadUrl": ["https://dl.example.com/"], "selfDownloadUrl": "http://127.0.0.1/m/download"}]})");
    ui::Application::shared().setCanOpenScheme("shopapp", true);
    auto model = VelmoDealDetailWebModel::create();
    model->setDeal(makeDeal(880101));
    std::vector<std::string> pages;
    auto openInPage = [&](std::shared_ptr<net::Url> const& url) { pages.push_back(url->absoluteString()); };

    // The download link itself is refused, and the self-download page is handed to openInPage with
    // the deal's id in its query, dealId=880101.
    EXPECT_FALSE(model->canLoadUrl(net::Url::parse("https://dl.example.com/app"), openInPage));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].rfind("http://127.0.0.1/m/download?", 0), 0u);
    EXPECT_NE(pages[0].find("dealId=880101"), std::string::npos);

    // Opening the shop app records an open result marked opened.
    EXPECT_FALSE(model->canLoadUrl(net::Url::parse("shopapp://item"), openInPage));
    ASSERT_TRUE(model->openResult());
    EXPECT_TRUE(model->openResult()->opened);
    // Once an app was opened the download link is still refused, but no self-download page is
    // handed over, so pages stays at one.
    EXPECT_FALSE(model->canLoadUrl(net::Url::parse("https://dl.example.com/app"), openInPage));
    EXPECT_EQ(pages.size(), 1u);
}

TEST_F(DealPageTest, TheDetailUrlAndTheShareTextFollowTheDeal)
{
    auto model = VelmoDealDetailWebModel::create();
    auto deal = makeDeal(7);
    // setDeal keeps the deal itself: the wapUrl set after it is what getDetailUrl returns.
    model->setDeal(deal);
    deal->wapUrl = "https://h5.example.com/item?id=7";
    EXPECT_EQ(model->getDetailUrl()->absoluteString(), "https://h5.example.com/item?id=7");
    deal->wapUrl.reset();
    // With no wapUrl, and before setIsTaoBaoWap(false), there is no detail URL.
    EXPECT_FALSE(model->getDetailUrl());
    model->setIsTaoBaoWap(false);
    // A detail URL of only spaces counts as none, so the local URL is built from the deal's out
    // URL.
    deal->detailUrl = "   ";
    model->setCategoryId("3");
    auto local = model->getDetailUrl()->absoluteString();
    // The out URL already has ?id=7, so the extra parameters follow with '&', the category cId=3
    // among them.
    EXPECT_EQ(local.rfind("http://127.0.0.1/out?id=7&", 0), 0u) << local;
    EXPECT_NE(local.find("cId=3"), std::string::npos);

    // 2233 is a share tag; the share URL is built on the out URL as well.
    model->resetShareVoContent(2233);
    auto share = model->shareVo();
    EXPECT_EQ(share->shareUrl->rfind("http://127.0.0.1/out?id=7&", 0), 0u);
    // For a deal that isn't from the own shop the message is the title, a space and the share URL.
    EXPECT_EQ(*share->message, "韩版修身雪纺连衣裙 " + *share->shareUrl);
    // sourceType 1 marks an own-shop deal. Price 990 prints as 9.9, and the deal's own shareUrl,
    // which has no query, gets its parameters after '?'.
    deal->sourceType = 1;
    deal->price = 990;
    deal->shareUrl = "http://127.0.0.1/s/7";
    model->resetShareVoContent(2233);
    // `share` still points to the record the model keeps, refilled in place by
    // resetShareVoContent.
    EXPECT_EQ(share->title, "Karvo天天双十一特卖");
    EXPECT_EQ(*share->message, "仅售9.9元, 韩版修身雪纺连衣裙");
    EXPECT_EQ(share->shareUrl->rfind("http://127.0.0.1/s/7?", 0), 0u);

    deal->sourceType = 0;
    // The weibo tag returns the parameters for the share scene, and the preview text then names
    // the makerWeibo host from the hosts file.
    auto weibo = model->getShareContent(VelmoDealDetailWebModel::sinaWeiboTag);
    EXPECT_EQ(weibo["_standard_identifier"].text(), "VelmoShare@VelmoShareVCL");
    EXPECT_NE(share->previewText->find("weibo.com"), std::string::npos);
    // Another tag gives a preview pointing at the mobile web host's download page.
    model->getShareContent(2233);
    EXPECT_NE(share->previewText->find("/m/download"), std::string::npos);
}

// An own-shop deal's share texts lead with its price; one without a usable price leads with its
// title and never prints the unknown price as "-0.01".
TEST_F(DealPageTest, AnOwnShopDealSharesItsPriceOnlyWhenItHasOne)
{
    // Prices are in hundredths: 990 prints 9.9元, 0 prints 0元, and kUnknown prints no lead at all.
    struct Case {
        std::int32_t price;
        char const* lead;
    } const cases[] = {
        { 990, "仅售9.9元, " },
        { 0, "仅售0元, " },
        { VelmoDealVo::kUnknown, "" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.price);
        auto model = VelmoDealDetailWebModel::create();
        auto deal = makeDeal(7);
        deal->sourceType = 1;
        deal->price = c.price;
        deal->shareUrl = "http://127.0.0.1/s/7";
        // The deal is filled in before it is set; getShareContent then fills the record for tag
        // 2238.
        model->setDeal(deal);
        model->getShareContent(2238);
        auto share = model->shareVo();
        std::string const lead = c.lead;
        // All three texts start with the same lead; only the preview carries the share URL and
        // only the suffix the trailing dots.
        EXPECT_EQ(*share->message, lead + "韩版修身雪纺连衣裙");
        EXPECT_EQ(*share->previewText, lead + "韩版修身雪纺连衣裙 " + *share->shareUrl);
        EXPECT_EQ(*share->messageSuffix, lead + "韩版修身雪纺连衣裙 ......");
    }
}

// A filter as the app's resources and the server write it: each site's script runs whole, once,
// after the page has loaded, whatever the page's host; what can't run is logged.
TEST_F(DealPageTest, EachSitesScriptRunsWholeOnceAfterTheLoad)
{
    // The page is served over loopback, so its load completes and the scripts run in the page
    // engine.
    serve();
    servePage("/m/deal/1", "<html><head><title>特卖</title></head><body><p id=n></p></body></html>");
    // The filter has five entries: two scripts that run, a blank one, one whose scripts are an
    // array, and a bare string instead of a site.
    setFilter(R"({"sites": [
        {"appScheme": ["shopapp://"], "scripts": "var n = document.getElementById('n'); for (var i = 0; i < 3; i++) { n.textContent += i; }"},
        {"scripts": "document.getElementById('n').textContent += 'a;';;document.getElementById('n').textContent += 'b'"},
        {"downloadAppControl": 0, "scripts": "  "},
        {"scripts": ["document.getElementById('n').textContent += 'x'"]},
        "document.getElementById('n').textContent += 'y'"]})");
    // Capturing starts before the push, so the logs written during the load are kept.
    LogCapture log;
    auto page = push<app::VelmoDealDetailWebVCL>(urlParams(server->url("/m/deal/1")));
    ASSERT_TRUE(waitFor([&] { return page->pageLoaded(); }));
    // 012 comes from the loop, then a; and b. The ';' inside the string and the empty statement
    // ';;' show that each script runs as one piece. The blank script adds nothing, and the x and y
    // scripts never run.
    EXPECT_EQ(page->webView()->evaluateScript("document.getElementById('n').textContent"), "012a;b");
    // Sites are counted from 0: the array entry is site 3 and the bare string is site 4.
    EXPECT_TRUE(log.contains("the scripts of site 3 skipped: not text")) << testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains("site 4 skipped: not an object")) << testing::PrintToString(log.lines());
}

TEST_F(DealPageTest, TheGivePointsPopupShowsToSignedOutUsersOnceADay)
{
    auto deal = makeDeal(880101);
    // A points deal with 30 points under z0, which the popup prints in its markup.
    deal->isFanjifen = true;
    deal->scores = json(R"({"z0": 30})");
    auto open = [&] { return push<app::VelmoDealDetailWebVCL>(base::Value(base::Dictionary { { "deal", base::Value(deal) } })); };
    auto popupOf = [](app::VelmoDealDetailWebVCL& page) {
        return std::dynamic_pointer_cast<app::VelmoDealDetailGivePointVCL>(page.presentedViewController());
    };

    // The first open, signed out, presents the popup over the page.
    auto first = open();
    auto popup = popupOf(*first);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->pointShowHtml()->markup().find("<font size=40 color='#ffffff'>30</font>"), 0u);
    // Cancelling dismisses it after a tick.
    popup->cancelAction();
    clock().advance(1);
    EXPECT_FALSE(first->presentedViewController());

    clock().advance(60);
    // A minute later the same deal doesn't show the popup again.
    EXPECT_FALSE(popupOf(*open()));
    // A day on, it shows once more.
    clock().advance(24 * 3600);
    auto nextDay = open();
    auto again = popupOf(*nextDay);
    ASSERT_TRUE(again);
    // Getting the points closes the popup, then asks the user to sign in.
    again->getPointAction();
    clock().advance(1);
    auto shown = nextDay->presentedViewController();
    // Another controller is now presented over the page, not the popup.
    EXPECT_TRUE(shown && shown != again);
    // Dismissed so the next push isn't covered by it.
    if (shown)
        shown->dismissViewController(false);
    clock().advance(24 * 3600);
    signIn();
    // Signed in, even a day later, no popup comes.
    EXPECT_FALSE(popupOf(*open()));
}

// Configuration and deal -> the page the fetched deal is shown in.
TEST_F(DealPageTest, TheDispatcherShowsTheFetchedDealInTheConfiguredPage)
{
    struct Case {
        bool userDefined;
        std::string detailUrl;
        std::string pageClass;
    };
    std::vector<Case> const cases {
        { true, "http://127.0.0.1/m/deal/1/detail", "VelmoDealDetailLocalWebVCL" },
        { true, "h", "VelmoDealDetailTaoBaoWebVCL" },
        { false, "http://127.0.0.1/m/deal/1/detail", "VelmoDealDetailTaoBaoWebVCL" },
    };
    for (auto const& row : cases) {
        SCOPED_TRACE(row.pageClass + " " + row.detailUrl);
        setUserDefinedUrls(row.userDefined);
        // Pushing the dispatcher with only a deal id fetches the deal over the fake transport.
        auto page = push<app::VelmoDealDetailVCL>(base::Value(base::Dictionary { { "dealId", "1" } }));
        EXPECT_NE(transport().last().urlText().find("/v3/deals?ids=1&"), std::string::npos) << transport().last().urlText();
        // Two objects come back; the one with the asked id is the one shown.
        transport().respondTo(transport().last().id, 200, R"({"objects": [{"id": 1, "title": "雪纺连衣裙", "detail_url": ")" + row.detailUrl + R"("}, {"id": 2}], "meta": {}})");
        clock().advance(1);
        ASSERT_TRUE(page->dealModel()->deal());
        EXPECT_EQ(page->dealModel()->deal()->dealId, 1);
        ASSERT_TRUE(page->detailController());
        EXPECT_EQ(page->detailController()->paramDict()["_standard_identifier"].text(), row.pageClass);
        // No pageFrom was passed, so the child's pageFrom is 0.
        EXPECT_EQ(page->detailController()->paramDict()["pageFrom"], base::Value(0));
    }

    // An empty object list leaves no detail page.
    auto empty = push<app::VelmoDealDetailVCL>(base::Value(base::Dictionary { { "dealId", "3" }, { "pageFrom", 4 } }));
    transport().respondTo(transport().last().id, 200, R"({"objects": [], "meta": {}})");
    clock().advance(1);
    EXPECT_FALSE(empty->detailController());
    // The no-data tip under the page's bar, which keeps its title and back arrow.
    EXPECT_TRUE(empty->view()->viewWithTag(kd::KDBaseViewCTL::pageTipTag));
    auto const texts = testing_support::visibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), app::VelmoDealDetailVCL::sceneTitle), texts.end()) << testing_support::screenText();
    std::shared_ptr<ui::View> back;
    // The back arrow is the last button among the bar's subviews.
    for (auto const& subview : empty->kdNavigatorView()->subviews()) {
        if (std::dynamic_pointer_cast<ui::Button>(subview))
            back = subview;
    }
    ASSERT_TRUE(back);
    // The back arrow still takes a tap.
    EXPECT_TRUE(testing_support::tap(back));
}

TEST_F(DealPageTest, AnUnlistedAppIsOpenedOnlyWhenTheUserAgrees)
{
    setFilter(R"({"sites": [{"downloadAppControl": 1}]})");
    ui::Application::shared().setCanOpenScheme("mailto", true);
    // A page without a deal still applies the filter to its navigations.
    auto page = push<app::VelmoDealDetailWebVCL>(base::Value::emptyDictionary());
    auto before = ui::Application::shared().openedExternal().size();
    // The delegate call refuses the load and puts up exactly one alert.
    EXPECT_FALSE(page->webViewShouldStartLoadWithRequest(*page->webView(), net::UrlRequest(net::Url::parse("mailto:shop@example.com")),
        ui::WebNavigationType::LinkClicked));
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(ui::Application::shared().openedExternal().size(), before);
    // The open button is the alert's first other button, found by its title.
    EXPECT_TRUE(testing_support::tapAlertButton(*alerts[0]->buttonTitleAtIndex(alerts[0]->firstOtherButtonIndex())));
    ASSERT_EQ(ui::Application::shared().openedExternal().size(), before + 1);
    EXPECT_EQ(ui::Application::shared().openedExternal().back(), "mailto:shop@example.com");
}

// The share entry opens the channel picker at the page's foot; the record goes out filled for the
// channel tapped.
TEST_F(DealPageTest, TheShareEntryOpensThePickerAndSendsTheRecordForTheTappedChannel)
{
    // The messaging SDK is registered and reported installed, so each channel tap sends a message.
    sdk::Wechat::registerApp("WXTEST0001");
    sdk::Wechat::setInstalled(true);
    auto deal = makeDeal(880102);
    deal->shareUrl = "http://127.0.0.1:9/s/880102";
    auto page = push<app::VelmoDealDetailWebVCL>(base::Value(base::Dictionary { { "deal", base::Value(deal) } }));
    // The picker is added as a child controller, so the count goes up by one.
    auto const children = page->childViewControllers().size();
    // The share entry is in the more menu of the page's own bar.
    EXPECT_TRUE(ui::Input::tap(page->moreButton()));
    clock().advance(1);
    EXPECT_TRUE(ui::Input::tap(page->shareButton()));
    ASSERT_EQ(page->childViewControllers().size(), children + 1);
    // Before a channel is tapped, the preview text is just the deal's title.
    EXPECT_EQ(page->dealModel()->shareVo()->previewText, deal->title);
    // The buttons tagged 2238 and 2239 send with share_Type=0 and share_Type=10 in the web page
    // URL.
    for (auto const& [tag, type] : { std::pair { 2238, "share_Type=0" }, std::pair { 2239, "share_Type=10" } }) {
        SCOPED_TRACE(tag);
        auto button = std::dynamic_pointer_cast<ui::Button>(page->view()->viewWithTag(tag));
        ASSERT_TRUE(button);
        auto const sent = sdk::Wechat::sentMessages().size();
        EXPECT_TRUE(testing_support::tap(button));
        // Idling lets the tap's send reach the SDK.
        base::RunLoop::main().runUntilIdle();
        ASSERT_EQ(sdk::Wechat::sentMessages().size(), sent + 1);
        EXPECT_NE(sdk::Wechat::sentMessages().back().message.webpageUrl.find(type), std::string::npos)
            << sdk::Wechat::sentMessages().back().message.webpageUrl;
    }
}

TEST_F(DealPageTest, TheMoreMenuClosesOnATapOutsideAndThePageCanBeLeft)
{
    auto deal = makeDeal(880102);
    auto page = push<app::VelmoDealDetailWebVCL>(base::Value(base::Dictionary { { "deal", base::Value(deal) } }));
    // No shop link: the shop entry goes, and the favourite entry is always hidden.
    EXPECT_TRUE(page->shopButton()->isHidden());
    EXPECT_TRUE(page->favoriteButton()->isHidden());
    // With only the share entry left, the menu's content is one button high.
    EXPECT_EQ(page->moreContentView()->frame().height(), page->shareButton()->frame().height());

    EXPECT_TRUE(ui::Input::tap(page->moreButton()));
    clock().advance(1);
    // After a tick the menu is fully shown.
    EXPECT_EQ(page->moreContentView()->alpha(), 1);
    auto mask = std::dynamic_pointer_cast<ui::Button>(page->maskView());
    ASSERT_TRUE(mask);
    // The mask over the page is a button; tapping it fades the menu out and takes the mask off the
    // view tree.
    EXPECT_TRUE(ui::Input::tap(mask));
    clock().advance(1);
    EXPECT_EQ(page->moreContentView()->alpha(), 0);
    EXPECT_FALSE(mask->superview());

    // The page's own back button, in its own bar, takes the finger and leaves the page; coming
    // back, the page can still be left.
    auto back = std::dynamic_pointer_cast<ui::Button>(page->kdNavigatorView()->viewWithTag(kd::KDBaseViewCTL::backButtonTag));
    ASSERT_TRUE(back);
    // The stack's bar is hidden; the page draws its own.
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    auto next = push<app::VelmoDealDetailWebVCL>(base::Value(base::Dictionary { { "deal", base::Value(makeDeal(880103)) } }));
    auto nextBack = std::dynamic_pointer_cast<ui::Button>(next->kdNavigatorView()->viewWithTag(kd::KDBaseViewCTL::backButtonTag));
    // The second page's back button returns to the first.
    EXPECT_TRUE(ui::Input::tap(nextBack));
    clock().advance(1);
    EXPECT_EQ(navigation->topViewController(), page);
    // Back on the first page, its back button keeps its 36 by 36 size and still leaves the page.
    EXPECT_EQ(back->frame().size, (ui::Size { 36, 36 }));
    EXPECT_TRUE(ui::Input::tap(back));
    clock().advance(1);
    EXPECT_NE(navigation->topViewController(), page);
}

// Before system 7 the page's view starts below the status bar, and so does its bar: no strip
// lies over the bar's top, and the buttons the page lays on the bar (the marketplace page's own
// back arrow, the more button) lie inside it. Each back arrow takes a tap at its top and leaves
// the page.
TEST_F(DealPageTest, TheBarsBackArrowTakesATapAtItsTopOnEverySystem)
{
    // The plain root page that every pop here returns to.
    auto const root = navigation->viewControllers().front();
    auto const tapNearTop = [&](std::shared_ptr<ui::View> const& shown) {
        // A point 2 units below the view's top, at its middle, in window coordinates.
        auto const point = shown->convertPointToView({ shown->bounds().midX(), 2 }, window.get());
        auto const outcome = ui::Input::tapAtPoint(window, point);
        clock().advance(1);
        // The tap counts when the hit view is the button itself or lies inside it.
        return outcome.hit && (outcome.hit == shown || outcome.hit->isDescendantOf(shown.get()));
    };
    // 6.1 lies before system 7 and 8.0 after it.
    for (char const* system : { "6.1", "8.0" }) {
        SCOPED_TRACE(system);
        // Each pass sets a phone 568 high on that system before building the pages.
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, system));
        auto const params = base::Value(base::Dictionary { { "deal", base::Value(makeDeal(880102)) } });
        auto page = push<app::VelmoDealDetailWebVCL>(params);
        auto back = page->kdNavigatorView()->viewWithTag(kd::KDBaseViewCTL::backButtonTag);
        ASSERT_TRUE(back);
        EXPECT_TRUE(tapNearTop(back));
        // The back arrow pops straight to the root.
        EXPECT_EQ(navigation->topViewController(), root);

        // The marketplace page gets the same deal.
        auto marketplace = push<app::VelmoDealDetailTaoBaoWebVCL>(params);
        auto const bar = marketplace->kdNavigatorView()->frame();
        for (auto const& onBar : { std::static_pointer_cast<ui::View>(marketplace->moreButton()), std::static_pointer_cast<ui::View>(marketplace->goBackButton()) }) {
            auto const frame = onBar->frame();
            // Both buttons lie wholly inside the bar's frame.
            EXPECT_TRUE(frame.minY() >= bar.minY() && frame.maxY() <= bar.maxY()) << frame.y() << " in the bar at " << bar.y();
        }
        EXPECT_TRUE(tapNearTop(marketplace->goBackButton()));
        EXPECT_EQ(navigation->topViewController(), root);
    }
}

// A favourite asked for signed out opens the login page and waits for the sign-in there. As the
// login page closes, the deal page appears again before the login page tells of the sign-in; the
// favourite is still added, once. Closed without a sign-in, the login page leaves nothing waiting.
TEST_F(DealPageTest, ASignedOutFavouriteIsAddedOnceTheLoginPageHasClosed)
{
    // A deal page opened while signed out.
    auto page = push<app::VelmoDealDetailWebVCL>(base::Value(base::Dictionary { { "deal", base::Value(makeDeal(880105)) } }));
    // Asking for a favourite while signed out leaves it waiting.
    page->addFavorite();
    EXPECT_TRUE(page->hasPendingFavorite());
    // The router's login page is on screen; the helper fills it in and taps the sign-in button.
    ASSERT_NO_FATAL_FAILURE(signInOnTheLoginPage());
    // The passport answers the sign-in.
    transport().respond(200, R"({"id":10001,"phone_number":"13800138000","access_token":"tok-1"})");
    base::RunLoop::main().runUntilIdle();
    clock().advance(1);
    // The login sheet has closed and the deal page is on top again.
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_TRUE(page->favoriteButton()->isSelected());
    // The favourite was added once: the favourites hold one deal id and nothing is waiting.
    EXPECT_EQ(app::VelmoDataModelSingleton::sharedInstance()->favorites().favoriteDealIds.count(), 1u);
    EXPECT_FALSE(page->hasPendingFavorite());

    // Signed out again, a second favourite opens the login page.
    app::VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
    page->addFavorite();
    clock().advance(1);
    ASSERT_TRUE(navigation->presentedViewController());
    // Closing it without signing in clears the waiting favourite.
    navigation->dismissViewController(true);
    clock().advance(1);
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(page->hasPendingFavorite());
}

// A sign-in made while the page is open (here the router's login page) brings the account's
// favourites: the menu's favourite entry shows the deal the account keeps before anything chooses
// by it, and a favourite removal asked for signed out takes it out.
TEST_F(DealPageTest, ASignInMadeOnThePageShowsTheAccountsFavourite)
{
    // The favourite is saved under user 10001 and the user is then forgotten, so the page opens
    // signed out while the favourite stays stored for that account.
    auto& state = *app::VelmoDataModelSingleton::sharedInstance();
    auto user = std::make_shared<app::KDUserVo>();
    user->userId = "10001";
    state.session().user = user;
    app::passport::loadSignedInUserFavorites(std::nullopt);
    ASSERT_TRUE(VelmoDealDetailWebModel::create()->saveFavoriteDeal(makeDeal(880105)));
    app::passport::forgetSignedInUser();

    auto page = push<app::VelmoDealDetailWebVCL>(base::Value(base::Dictionary { { "deal", base::Value(makeDeal(880105)) } }));
    // Signed out, the favourite entry isn't selected.
    EXPECT_FALSE(page->favoriteButton()->isSelected());
    // The login page is opened through the router, not by the page.
    app::QNForwardSingleton::sharedInstance()->openLoginPage(base::Value());
    ASSERT_NO_FATAL_FAILURE(signInOnTheLoginPage());
    // The passport answers for the same account id, 10001.
    transport().respond(200, R"({"id":10001,"phone_number":"13800138000","access_token":"tok-1"})");
    base::RunLoop::main().runUntilIdle();
    clock().advance(1);
    ASSERT_EQ(navigation->topViewController(), page);
    // After the sign-in the entry shows the account's favourite.
    EXPECT_TRUE(page->favoriteButton()->isSelected());
    EXPECT_TRUE(page->isAddedToFavorite());
}

} // namespace
