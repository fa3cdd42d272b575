/*
 * Tests the in-app browser controller by opening it with a parameter dictionary as the window's
 * root view controller. A listener delegate logs every callback in order and can refuse
 * navigations. The tests drive the page through a scripted engine attached to the controller's web
 * view, which they tell to finish, fail, or report resources. The checks cover toolbar layout and
 * the reload/stop swap, what the parameters load, back/forward state, and the progress bar's
 * completed-over-requested fractions. Its opening creep and fade are timed on the test clock.
 * Further checks cover the action sheet's hand-off to the system browser, teardown, state saving
 * and restoring, and header placement.
 */
#include "framework/KDUI/UIToolbarKDCategory.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/KDUI/Web/KDWebController.h"
#include "framework/KDUI/Web/KDWebViewProgressBar.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequestObject.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedPageEngine.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using kd::KDWebController;
using Log = std::vector<std::string>;
using Changes = std::vector<std::pair<double, bool>>;

std::string const kHome = "http://m.example.com/home";
std::string const kDeal = "http://m.example.com/deal";

// Renders a null URL as "(none)", so a missing address fails the comparison with a readable value
// instead of being dereferenced.
std::string text(std::shared_ptr<net::Url> const& url)
{
    return url ? url->absoluteString() : "(none)";
}

// Records each delegate callback as a short string, in order, so tests can compare the whole
// sequence; setting refuse makes should-start return false and blocks the navigation.
class WebControllerListener : public kd::WexoWebControllerDelegate {
public:
    bool webControllerWebViewShouldStartLoadWithRequestNavigationType(KDWebController&, ui::WebView&,
        net::UrlRequest const& request, ui::WebNavigationType) override
    {
        log.push_back("should-start " + text(request.url));
        return !refuse;
    }
    void webControllerWebViewDidStartLoad(KDWebController&, ui::WebView&) override { log.push_back("start"); }
    void webControllerWebViewDidFinishLoad(KDWebController&, ui::WebView&) override { log.push_back("finish"); }
    void webControllerWebViewDidFailLoadWithError(KDWebController&, ui::WebView&, ui::WebError const& error) override
    {
        log.push_back("fail " + std::to_string(error.code));
    }

    Log log;
    bool refuse = false;
};

class KDWebControllerTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The window takes the main screen's bounds, so the toolbar and page frames below follow
        // the screen size.
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
    }

    // The browser opened with `params`, shown as the window's root.
    void open(base::Value const& params)
    {
        // The engine can only be found after the controller is made root, because before its view
        // is asked for there is no web view. An ASSERT failure here ends only this helper, not the
        // calling test.
        screen = KDWebController::makeWithParams<KDWebController>(params);
        screen->setDelegate(listener);
        window->setRootViewController(screen);
        engine = ui::ScriptedPageEngine::of(*screen->webView());
        ASSERT_TRUE(engine);
    }
    void openUrl(std::string const& url) { open(base::Dictionary { { "url", net::Url::parse(url) } }); }

    // Refresh and stop share one tag, so whichever of them fills that toolbar slot shows whether a
    // load is in progress.
    bool stopShown() const { return kd::itemWithTag(*screen->toolbar(), KDWebController::reloadStopTag) == screen->stopButton(); }
    std::pair<bool, bool> backForward() const { return { screen->backButton()->isEnabled(), screen->forwardButton()->isEnabled() }; }
    // Each recorded change is a (progress, animated) pair.
    Changes const& barChanges() const { return screen->progressBar()->progressChanges(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<WebControllerListener> listener = std::make_shared<WebControllerListener>();
    std::shared_ptr<KDWebController> screen;
    std::shared_ptr<ui::ScriptedPageEngine> engine;
};

TEST_F(KDWebControllerTest, TheToolbarHoldsItsItemsBelowThePageAndFollowsTheBarHeight)
{
    openUrl(kHome);
    auto const& items = screen->toolbar()->items();
    // The seven items run back, space, forward, space, the reload/stop slot, space, action.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0], screen->backButton());
    EXPECT_EQ(items[2], screen->forwardButton());
    EXPECT_EQ(items[6], screen->actionButton());
    for (auto index : { 1, 3, 5 })
        EXPECT_TRUE(items[index]->isFlexibleSpace());
    EXPECT_EQ(screen->backButton()->tag(), KDWebController::backTag);
    EXPECT_EQ(screen->forwardButton()->tag(), KDWebController::forwardTag);
    EXPECT_EQ(screen->refreshButton()->tag(), KDWebController::reloadStopTag);
    EXPECT_EQ(screen->stopButton()->tag(), KDWebController::reloadStopTag);
    EXPECT_TRUE(screen->webView()->scalesPageToFit());
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_EQ(screen->rotatingFooterView(), screen->toolbar());

    // The page fills the view above the bar, whose height is the navigation bar's: 33 on a phone
    // held sideways.
    struct Case {
        int statusBarOrientation;
        double barHeight;
    } const cases[] = { { 1, 44 }, { 3, 33 }, { 1, 44 } };
    // The last case returns to the first orientation, to check the bar height comes back to 44 and
    // is not left at 33.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.statusBarOrientation);
        ui::Application::shared().setStatusBarOrientation(c.statusBarOrientation);
        screen->rotate(static_cast<ui::InterfaceOrientation>(c.statusBarOrientation));
        double const viewHeight = screen->view()->bounds().height();
        // The toolbar spans the full width at the bottom; for a 44-point bar its top is the view
        // height minus 44.
        EXPECT_EQ(screen->toolbar()->frame(), (ui::Rect { 0, viewHeight - c.barHeight, screen->view()->bounds().width(), c.barHeight }));
        EXPECT_EQ(screen->webView()->frame().height(), viewHeight - c.barHeight);
        EXPECT_EQ(screen->webView()->frame().y(), 0);
    }

    screen->hideToolBar(true);
    EXPECT_TRUE(screen->toolbar()->isHidden());
}

TEST_F(KDWebControllerTest, TheParametersChooseWhatOpens)
{
    net::UrlRequest request(net::Url::parse(kDeal));
    request.headers = { { "Referer", kHome } };
    auto requestParam = net::UrlRequestObject::create(request);
    // The request wins over the url when both are given, and only the url alone sets the original
    // URL. A progress bar exists only when something was loaded.
    struct Case {
        char const* name;
        base::Value params;
        std::optional<std::string> loaded;
        std::optional<std::string> original;
    } const cases[] = {
        { "nothing", base::Dictionary {}, std::nullopt, std::nullopt },
        { "url", base::Dictionary { { "url", net::Url::parse(kHome) } }, kHome, kHome },
        { "request", base::Dictionary { { "request", requestParam } }, kDeal, std::nullopt },
        { "both", base::Dictionary { { "request", requestParam }, { "url", net::Url::parse(kHome) } }, kDeal, std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.params);
        EXPECT_EQ(engine->loads().size(), c.loaded ? 1u : 0u);
        EXPECT_EQ(screen->progressBar() != nullptr, c.loaded.has_value());
        if (c.loaded) {
            EXPECT_EQ(text(engine->loads()[0].request.url), *c.loaded);
            EXPECT_EQ(text(screen->URL()), *c.loaded);
        }
        EXPECT_EQ(screen->originalURL() ? std::optional(text(screen->originalURL())) : std::nullopt, c.original);
    }
    // The engine here belongs to the last case, "both", so this checks that the request's Referer
    // header reaches the page load unchanged.
    EXPECT_EQ(engine->loads()[0].request.headers, request.headers);

    // The router's path reads the page but leaves the screen's parameters and modal flag alone.
    auto routed = KDWebController::create();
    routed->setParameters(base::Dictionary { { "url", net::Url::parse(kHome) }, { KDWebController::isModelKey, true } });
    EXPECT_EQ(text(routed->url()), kHome);
    EXPECT_TRUE(routed->paramDict().isNil());
    EXPECT_FALSE(routed->isModelViewCTL());

    // Creating through the navigator loads the view at once and sets both the original and the
    // current URL.
    auto navigated = KDWebController::createWithNavigatorURL(net::Url::parse(kHome), base::Dictionary {});
    EXPECT_TRUE(navigated->isViewLoaded());
    EXPECT_EQ(text(navigated->originalURL()), kHome);
    EXPECT_EQ(text(navigated->URL()), kHome);
}

TEST_F(KDWebControllerTest, TheToolbarTitleAndDelegateFollowANavigation)
{
    openUrl(kHome);
    // Opening asks the delegate and starts the load, but logs no finish until the engine finishes
    // the page.
    EXPECT_EQ(listener->log, (Log { "should-start " + kHome, "start" }));
    EXPECT_TRUE(stopShown());
    EXPECT_EQ(screen->title(), "正在载入...");
    EXPECT_EQ(backForward(), std::pair(false, false));

    // The title is read by running document.title once the page finishes.
    engine->setScriptResult("document.title", "今日特卖");
    engine->finish();
    EXPECT_FALSE(stopShown());
    EXPECT_EQ(screen->title(), "今日特卖");
    EXPECT_EQ(text(screen->URL()), kHome);

    // A link: the stop button and the loading address from the moment it is allowed; back only
    // once the new page is shown.
    listener->log.clear();
    ASSERT_TRUE(screen->webView()->navigate(kDeal, ui::WebNavigationType::LinkClicked));
    EXPECT_TRUE(stopShown());
    EXPECT_EQ(text(screen->URL()), kDeal);
    EXPECT_EQ(backForward(), std::pair(false, false));
    engine->setScriptResult("document.title", "商品详情");
    engine->finish();
    EXPECT_EQ(listener->log, (Log { "should-start " + kDeal, "start", "finish" }));
    EXPECT_EQ(screen->title(), "商品详情");
    EXPECT_EQ(backForward(), std::pair(true, false));

    // After going back, the two-page history gives back disabled and forward enabled.
    screen->backButton()->sendAction();
    engine->finish();
    EXPECT_EQ(text(screen->URL()), kHome);
    EXPECT_EQ(backForward(), std::pair(false, true));

    // A refused navigation changes nothing.
    listener->refuse = true;
    listener->log.clear();
    // navigate returns false when the delegate refuses.
    EXPECT_FALSE(screen->webView()->navigate("karvo://bridge", ui::WebNavigationType::LinkClicked));
    EXPECT_EQ(listener->log, Log { "should-start karvo://bridge" });
    EXPECT_FALSE(stopShown());
    EXPECT_EQ(text(screen->URL()), kHome);
    EXPECT_EQ(backForward(), std::pair(false, true));

    // A failure runs the finish steps too, and the failed page's resource counts as done.
    listener->refuse = false;
    // Forward starts a load that then fails with a timeout; the log shows code -1001, then the
    // finish steps. The title is taken from the script result, which is empty, and the address and
    // back/forward state stay as they were.
    screen->forwardButton()->sendAction();
    listener->log.clear();
    engine->setScriptResult("document.title", "");
    engine->fail(ui::WebError::TimedOut);
    EXPECT_EQ(listener->log, (Log { "fail -1001", "finish" }));
    EXPECT_EQ(screen->title(), "");
    EXPECT_FALSE(stopShown());
    EXPECT_EQ(text(screen->URL()), kHome);
    EXPECT_EQ(backForward(), std::pair(false, true));

    // Refresh swaps in the stop button, and stop both halts the engine and swaps refresh back.
    screen->refreshButton()->sendAction();
    EXPECT_TRUE(stopShown());
    screen->stopButton()->sendAction();
    EXPECT_FALSE(engine->isLoading());
    EXPECT_FALSE(stopShown());
}

TEST_F(KDWebControllerTest, TheBarShowsCompletedOverRequestedResourcesThenFades)
{
    openUrl(kHome);
    auto bar = screen->progressBar();
    ASSERT_TRUE(bar);
    // The bar sits inside the web view at its top edge, spanning the view's width at the
    // controller's fixed bar height.
    EXPECT_EQ(bar->superview(), screen->webView());
    EXPECT_EQ(bar->frame(), (ui::Rect { 0, 0, screen->view()->bounds().width(), KDWebController::progressBarHeight }));

    std::vector<base::Value> resources;
    for (auto name : { "a.css", "b.js", "c.png" })
        resources.push_back(engine->beginResource("http://m.example.com/" + std::string(name)));
    // The three resources are numbered 1 to 3, and the page itself makes four requested. Finishing
    // them gives 1/4, 2/4 and 3/4, and finishing the page gives 4/4, none of them animated.
    EXPECT_EQ(resources.back(), base::Value(3));
    for (auto const& resource : resources) {
        engine->finishResource(resource);
        EXPECT_TRUE(stopShown());
    }
    engine->finish();
    EXPECT_EQ(barChanges(), (Changes { { 0.25, false }, { 0.5, false }, { 0.75, false }, { 1.0, false } }));
    EXPECT_FALSE(stopShown());
    // Once every counted resource is done, both counts go back to zero.
    EXPECT_EQ(screen->webView()->resourceCount(), 0);
    EXPECT_EQ(screen->webView()->resourceCompletedCount(), 0);

    // 0.3 s later the bar fades out over a second; then it is hidden, opaque and empty.
    clock().advance(KDWebController::progressBarDelay);
    EXPECT_FALSE(bar->isHidden());
    // Right after the delay the alpha is already set to 0, but the bar is only hidden when the
    // fade ends.
    EXPECT_EQ(bar->alpha(), 0);
    clock().advance(kd::KDWebViewProgressBar::fadeDuration);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->alpha(), 1);
    EXPECT_EQ(bar->progress(), 0);

    // The next page reuses the bar without a creep; its first report shows the bar again.
    auto const before = barChanges().size();
    screen->openURL(net::Url::parse(kDeal));
    EXPECT_EQ(screen->progressBar(), bar);
    auto late = engine->beginResource("http://m.example.com/d.png");
    // The counts start over for the new page, so its first resource is numbered 1. Failing it
    // counts it as done, giving 1 of 2, which is 0.5.
    EXPECT_EQ(late, base::Value(1));
    engine->failResource(late, ui::WebError::CannotConnectToHost);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(barChanges().size(), before + 1);
    EXPECT_EQ(barChanges().back(), std::pair(0.5, false));
    // A second with no reports adds no change, because the reused bar does not creep.
    clock().advance(1);
    EXPECT_EQ(barChanges().size(), before + 1);
}

TEST_F(KDWebControllerTest, TheOpeningCreepCarriesTheBarPastReportsTooSmallToShow)
{
    openUrl(kHome);
    // Nineteen resources plus the page make 20 requested, so finishing one gives 0.05. The bar
    // test below shows a step from 0 to 0.05 is not shown.
    std::vector<base::Value> resources;
    for (int i = 0; i < 19; ++i)
        resources.push_back(engine->beginResource("http://m.example.com/" + std::to_string(i) + ".png"));
    engine->finishResource(resources[0]);
    EXPECT_TRUE(barChanges().empty()) << "1 of 20 is below what the bar shows";

    clock().advance(KDWebController::progressBarDelay);
    for (int step = 0; step < 12; ++step)
        clock().advance(kd::KDWebViewProgressBar::creepInterval);
    // Twelve creep ticks give only ten changes, rising from 0.01 to 0.1; after reaching 0.1 the
    // creep makes no more changes.
    ASSERT_EQ(barChanges().size(), 10u);
    EXPECT_DOUBLE_EQ(barChanges().front().first, 0.01);
    EXPECT_NEAR(barChanges().back().first, 0.1, 1e-9);

    // Reports take over from there, and only forward.
    engine->finishResource(resources[1]);
    engine->finishResource(resources[2]);
    EXPECT_EQ(barChanges().size(), 12u);
    // Two more finished resources report 2/20 and 3/20. Both are recorded, ending at 0.15.
    EXPECT_DOUBLE_EQ(barChanges().back().first, 3.0 / 20);
}

TEST_F(KDWebControllerTest, AReportThatCompletesEveryCountedResourceResetsTheCounts)
{
    openUrl(kHome);
    engine->finish();
    EXPECT_FALSE(stopShown());
    // A resource the shown page loads later is numbered from 0 again and completes the count.
    auto late = engine->beginResource("http://m.example.com/lazy.png");
    EXPECT_EQ(late, base::Value(0));
    EXPECT_EQ(screen->webView()->resourceCount(), 1);
    engine->finishResource(late);
    EXPECT_EQ(screen->webView()->resourceCount(), 0);
    EXPECT_FALSE(stopShown());
}

TEST_F(KDWebControllerTest, WithoutABarTheCountsStillResetAndTheRefreshButtonComesBack)
{
    // No url means nothing is loaded at open, so no bar is made.
    open(base::Dictionary {});
    ASSERT_FALSE(screen->progressBar());
    // A page the web view loads by itself (a link, a script) goes through no openRequest.
    screen->webView()->loadRequest(net::UrlRequest(net::Url::parse(kDeal)));
    EXPECT_TRUE(stopShown());
    auto picture = engine->beginResource("http://m.example.com/a.png");
    engine->finishResource(picture);
    engine->finish();
    EXPECT_FALSE(stopShown());
    EXPECT_EQ(screen->webView()->resourceCount(), 0);
    EXPECT_EQ(screen->webView()->resourceCompletedCount(), 0);
    EXPECT_FALSE(screen->progressBar());
    // Waiting past both the delay and the fade still creates no bar.
    clock().advance(KDWebController::progressBarDelay + kd::KDWebViewProgressBar::fadeDuration);
    EXPECT_FALSE(screen->progressBar());
}

TEST_F(KDWebControllerTest, ThePagesOwnResourcesMoveTheBarInSteps)
{
    // Without a scripted engine the web view parses the HTML itself and requests the page's
    // resources through the test transport. The screen is opened directly, with no listener.
    ui::WebView::setPageEngineFactory(nullptr);
    screen = KDWebController::makeWithParams<KDWebController>(base::Dictionary { { "url", net::Url::parse(kHome) } });
    window->setRootViewController(screen);
    transport().respond(200, R"(<title>首页</title><link rel="stylesheet" href="/a.css"><script src="/b.js"></script><img src="/c.png">)");
    base::RunLoop::main().runUntilIdle();
    // The stylesheet, script and image give three pending requests; with the page itself, four
    // resources are counted.
    ASSERT_EQ(transport().pending().size(), 3u);
    EXPECT_EQ(screen->webView()->resourceCount(), 4);
    // Each response finishes one more resource, so the bar moves in quarters, and the stop button
    // stays until the last one.
    while (!transport().pending().empty()) {
        EXPECT_TRUE(stopShown());
        transport().respond(200, "");
        base::RunLoop::main().runUntilIdle();
    }
    EXPECT_EQ(barChanges(), (Changes { { 0.25, false }, { 0.5, false }, { 0.75, false }, { 1.0, false } }));
    EXPECT_FALSE(stopShown());
    EXPECT_EQ(screen->title(), "首页");
}

TEST_F(KDWebControllerTest, TheProgressBarMovesOnlyForwardUnlessAnimated)
{
    // The default tint is 0.2, 0.6, 1.0, which in hex is #3399FF as seen in the drawing below; the
    // track is clear.
    auto bar = kd::KDWebViewProgressBar::create({ 0, 0, 320, 4 });
    EXPECT_EQ(bar->tintColor(), ui::Color::rgba(0.2, 0.6, 1.0, 1.0));
    EXPECT_EQ(bar->trackTintColor(), ui::Color::clear());
    struct Case {
        double current;
        double value;
        bool animated;
        double result;
    } const cases[] = {
        { 0, 0.05, false, 0 },
        { 0, 0.05, true, 0 },
        { 0, 0.1, false, 0.1 },
        { 0.6, 0.5, false, 0.6 },
        { 0.6, 0.5, true, 0.5 },
        { 0.6, 0, true, 0 },
        { 0.6, 0.6, false, 0.6 },
        { 0.6, 1.0, false, 1.0 },
    };
    for (auto const& c : cases) {
        // Calling the base class sets the starting value directly, skipping the rules under test.
        bar->ui::ProgressBar::setProgress(c.current);
        bar->setProgress(c.value, c.animated);
        EXPECT_EQ(bar->progress(), c.result) << c.current << " -> " << c.value << (c.animated ? " animated" : "");
    }

    // Only the filled part is drawn.
    bar->ui::ProgressBar::setProgress(0.25);
    ui::RecordingContext context;
    bar->draw({ 0, 0, 320, 4 }, context);
    // A quarter of 320 gives an 80-point fill; with a clear track, nothing else is drawn.
    EXPECT_EQ(context.describe(), (std::vector<std::string> { "setLineCap square", "setFillColor #3399FF", "fillRect 0,0,80,4 #3399FF" }));
}

TEST_F(KDWebControllerTest, ViewInBrowserHandsOnlyWebAddressesToTheSystem)
{
    struct Case {
        std::string url;
        bool opened;
    } const cases[] = {
        { "http://m.example.com/deal?id=7&from=app", true },
        { "https://m.example.com/pay", true },
        { "karvo://share?deal=7", false },
        { "tel:10086", false },
        { "file:///etc/hosts", false },
    };
    auto const& opened = ui::Application::shared().openedExternal();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        auto const before = opened.size();
        openUrl(c.url);
        engine->finish();
        screen->actionButton()->sendAction();
        auto sheet = screen->actionSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string> { "在浏览器中查看", "取消" }));
        EXPECT_FALSE(sheet->title());
        // On a phone the sheet is shown from the view; the tablet test below expects the bar item
        // instead.
        EXPECT_EQ(sheet->shownFrom(), "view");
        sheet->tapButton(0);
        // Adding the bool increases the expected count by 1 or 0.
        ASSERT_EQ(opened.size(), before + c.opened);
        if (c.opened) {
            EXPECT_EQ(opened.back(), c.url);
        }
        // After any button is tapped, the controller no longer holds the sheet.
        EXPECT_FALSE(screen->actionSheet());
    }

    // Cancel hands nothing over.
    openUrl(kHome);
    auto const before = opened.size();
    screen->actionButton()->sendAction();
    screen->actionSheet()->tapButton(1);
    EXPECT_EQ(opened.size(), before);
}

TEST_F(KDWebControllerTest, OnATabletASecondTapOnTheActionButtonClosesTheSheet)
{
    base::DeviceProfile::setCurrent(base::DeviceProfile::tablet());
    openUrl(kHome);
    screen->actionButton()->sendAction();
    auto sheet = screen->actionSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->shownFrom(), "barItem");

    // A second tap while the sheet is up dismisses it without opening anything and without showing
    // a new one.
    screen->actionButton()->sendAction();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(screen->actionSheet());
    EXPECT_EQ(ui::ActionSheet::shownSheets().size(), 1u);
    EXPECT_TRUE(ui::Application::shared().openedExternal().empty());

    // The third tap shows a fresh sheet. shownSheets still counts the dismissed one, so the total
    // is 2.
    screen->actionButton()->sendAction();
    EXPECT_EQ(ui::ActionSheet::shownSheets().size(), 2u);
}

TEST_F(KDWebControllerTest, LeavingTheScreenStopsThePageAndReleasingItDetachesIt)
{
    openUrl(kHome);
    ASSERT_TRUE(engine->isLoading());
    // Replacing the root takes the screen out of the window, which stops the load.
    window->setRootViewController(ui::ViewController::create());
    EXPECT_FALSE(engine->isLoading());

    screen->openURL(net::Url::parse(kDeal));
    // A memory warning while the screen is off the window also stops a load started by openURL.
    ui::Application::shared().receiveMemoryWarning();
    EXPECT_FALSE(engine->isLoading());

    screen->openURL(net::Url::parse(kDeal));
    auto webView = screen->webView();
    std::weak_ptr<KDWebController> released = screen;
    screen.reset();
    // Once the fixture drops the last reference, the controller is gone. The web view must then
    // have no delegate, and its load must have stopped.
    ASSERT_TRUE(released.expired());
    EXPECT_FALSE(webView->delegate());
    EXPECT_FALSE(engine->isLoading());
}

// Before the view loads there is no page or bar: the toolbar's actions and hiding the bar do
// nothing, and the view is not loaded by them.
TEST_F(KDWebControllerTest, TheBarsActionsBeforeTheViewLoadsDoNothing)
{
    auto unloaded = KDWebController::makeWithParams<KDWebController>(base::Dictionary { { "url", net::Url::parse(kHome) } });
    unloaded->backAction();
    unloaded->forwardAction();
    unloaded->refreshAction();
    unloaded->stopAction();
    unloaded->hideToolBar(true);
    EXPECT_FALSE(unloaded->isViewLoaded());
    EXPECT_FALSE(unloaded->webView());
    EXPECT_FALSE(unloaded->toolbar());
}

TEST_F(KDWebControllerTest, TheAddressIsKeptAndRestoredUnlessBlank)
{
    openUrl(kHome);
    base::Dictionary state;
    // The current address is saved under "URL".
    EXPECT_TRUE(screen->persistView(state));
    EXPECT_EQ(state["URL"], base::Value(kHome));

    screen->webView()->loadHtml("<p>hi</p>");
    engine->finish();
    base::Dictionary blank;
    // After loading inline HTML, nothing is saved and saving returns false.
    EXPECT_FALSE(screen->persistView(blank));
    EXPECT_EQ(blank.size(), 0u);

    auto const loads = engine->loads().size();
    // Restoring about:blank or a dictionary without the key loads nothing; the saved state reloads
    // the home address.
    screen->restoreView(base::Dictionary { { "URL", "about:blank" } });
    screen->restoreView(base::Dictionary {});
    EXPECT_EQ(engine->loads().size(), loads);
    screen->restoreView(state);
    EXPECT_EQ(text(engine->loads().back().request.url), kHome);
}

TEST_F(KDWebControllerTest, AHeaderSitsAtTheTopOfThePagesScrollViewAndPushesThePageDown)
{
    openUrl(kHome);
    auto const& web = screen->webView();
    auto const& scroller = web->scrollView();
    auto const& page = web->documentView();
    auto const pageFrame = page->frame();
    // Before any header, the page fills the web view's bounds.
    EXPECT_EQ(pageFrame, web->bounds());

    auto first = ui::View::create({ 5, 5, 100, 60 });
    screen->setHeaderView(first);
    EXPECT_EQ(first->superview().get(), scroller.get());
    // The header's own origin and width are replaced: it is placed at the top of the scroll view,
    // at the web view's width, keeping its 60-point height.
    EXPECT_EQ(first->frame(), (ui::Rect { 0, 0, web->frame().width(), 60 }));
    EXPECT_EQ(page->frame(), (ui::Rect { 0, 60, pageFrame.width(), pageFrame.height() - 60 }));
    // The progress bar stays the web view's last subview, so it is drawn above the header.
    EXPECT_EQ(web->subviews().back(), screen->progressBar());

    // A header in place of another of a different height moves the page by the difference, so
    // it never lies under a header nor leaves a gap; without a header the page is back in place.
    auto second = ui::View::create({ 0, 0, 10, 30 });
    screen->setHeaderView(second);
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(second->superview().get(), scroller.get());
    EXPECT_EQ(page->frame(), (ui::Rect { 0, 30, pageFrame.width(), pageFrame.height() - 30 }));

    screen->setHeaderView(nullptr);
    EXPECT_FALSE(second->superview());
    EXPECT_EQ(page->frame(), pageFrame);
}

} // namespace

TEST_F(KDWebControllerTest, AViewUnloadedOffScreenComesBackWithABarOnItsNewPage)
{
    // The controller is built and its view loaded while it is never put in a window.
    base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, "5.1"));
    auto offScreen = KDWebController::makeWithParams<KDWebController>(base::Dictionary { { "url", net::Url::parse(kHome) } });
    auto firstPage = offScreen->webView();
    ASSERT_FALSE(firstPage) << "nothing loads before the view is asked for";
    offScreen->view();
    firstPage = offScreen->webView();
    offScreen->setDelegate(listener);

    // A memory warning unloads the off-screen view and clears both the web view's delegate and the
    // controller's own delegate set just before.
    ui::Application::shared().receiveMemoryWarning();
    ASSERT_FALSE(offScreen->isViewLoaded());
    EXPECT_FALSE(firstPage->delegate());
    EXPECT_FALSE(offScreen->delegate());

    // Opening an address reloads the view with a new web view, and the progress bar is attached to
    // that new page.
    offScreen->openURL(net::Url::parse(kDeal));
    ASSERT_NE(offScreen->webView(), firstPage);
    EXPECT_EQ(offScreen->progressBar()->superview(), offScreen->webView());
}
