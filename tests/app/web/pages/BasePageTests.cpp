/*
 * Tests the app's web page controllers, all driven through a fake transport and a fake clock. They
 * cover which address a page opens, how its title follows the load, the error page after a network
 * failure, and reloading a page that was left mid-load. They also cover the interaction page's
 * network tip, retry and status strip, the simple page's address or file, where each page's own
 * bar sits for each system version, the marketplace page's sign-in strip, and back-reload.
 * `answer` replies to the latest request and advances the clock one tick so the reply is
 * delivered. `requestCount` counts the requests sent so far. `shownText` reads the text of the
 * displayed document.
 */
#include "app/navigation/QNForwarders.h"
#include "app/web/pages/QNBaseWebVCL.h"
#include "app/web/pages/QNInteractionWapWebVCL.h"
#include "app/web/pages/QNSimpleWebVCL.h"
#include "app/web/pages/QNTaobaoWebVCL.h"
#include "app/web/pages/QNWebVCL.h"
#include "app/web/pages/VelmoWebControllerDelegate.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/base/DeviceProfile.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Reachability.h"
#include "platform/net/UrlRequestObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/HttpPageEngine.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageDocument.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/WebError.h"
#include "tests/app/web/WebPageTest.h"
#include "tests/support/ScreenTaps.h"

#include <functional>

namespace {

using app::QNBaseWebVCL;
using app::QNInteractionWapWebVCL;

constexpr char const* kDeal = "http://127.0.0.1/m/deal/1";
constexpr int kPageTipTag = 22341122;

class BasePageTest : public web_testing::WebPageTest {
protected:
    // Answers the page's request with a document titled `title`.
    void answer(std::string const& title, std::string const& body = "x")
    {
        // The document's text is the title followed by the body, so a title "A" with body "x" is
        // read back as "Ax".
        transport().respond(200, "<title>" + title + "</title><body>" + body + "</body>");
        clock().advance(1);
    }
    // `transport()` is non-const, hence the cast.
    std::size_t requestCount() const { return const_cast<BasePageTest*>(this)->transport().requests().size(); }
    static std::string shownText(ui::WebView& view)
    {
        auto engine = std::dynamic_pointer_cast<ui::HttpPageEngine>(view.pageEngine());
        // Gives an empty string when the view's engine is not the HTTP kind or no document has
        // been parsed yet.
        return engine && engine->document() ? engine->document()->root()->textContent() : std::string();
    }
};

TEST_F(BasePageTest, APageOpensItsRequestElseItsUrl)
{
    auto request = std::make_shared<net::UrlRequestObject>(net::UrlRequest(net::Url::parse("http://127.0.0.1/m/request")));
    // When both "request" and "url" are given, the request is loaded and no original URL is
    // recorded.
    base::Dictionary both { { "request", base::Value(std::static_pointer_cast<base::Object>(request)) }, { "url", urlParams(kDeal)["url"] } };
    auto withBoth = push<QNBaseWebVCL>(base::Value(both));
    EXPECT_EQ(transport().last().urlText(), "http://127.0.0.1/m/request");
    EXPECT_FALSE(withBoth->originalURL());

    auto withUrl = push<QNBaseWebVCL>(urlParams(kDeal));
    EXPECT_EQ(transport().last().urlText(), kDeal);
    // Only a page opened from "url" keeps an original URL.
    ASSERT_TRUE(withUrl->originalURL());

    auto count = requestCount();
    auto withNeither = push<QNBaseWebVCL>(base::Value::emptyDictionary());
    // With neither key given, the page sends no request at all.
    EXPECT_EQ(requestCount(), count);
    EXPECT_FALSE(withNeither->webView()->request());

    // "url" given as text is read as a URL; any other kind of value leaves the page's url.
    withUrl->setParameters(base::Value(base::Dictionary { { "url", "http://127.0.0.1/m/other" } }));
    EXPECT_EQ(withUrl->url()->absoluteString(), "http://127.0.0.1/m/other");
    withUrl->setParameters(base::Value(base::Dictionary { { "url", 12 } }));
    EXPECT_EQ(withUrl->url()->absoluteString(), "http://127.0.0.1/m/other");
}

TEST_F(BasePageTest, TheTitleFollowsTheLoadAndNetworkFailuresShowTheErrorPage)
{
    auto page = push<QNBaseWebVCL>(urlParams(kDeal));
    // Until the reply arrives, the title is the loading text and refresh stays disabled.
    EXPECT_EQ(page->title(), "正在载入...");
    EXPECT_FALSE(page->refreshButton()->isEnabled());
    answer("红包商城");
    EXPECT_EQ(page->title(), "红包商城");
    EXPECT_TRUE(page->pageLoaded());
    EXPECT_TRUE(page->refreshButton()->isEnabled());

    // A cancelled load shows nothing.
    page->refreshAction();
    // Stopping straight after a refresh must keep the previous document, title text plus body "x".
    page->stopAction();
    clock().advance(1);
    EXPECT_EQ(shownText(*page->webView()), "红包商城x");

    // Reachability status 0 makes the next refresh fail with a not-connected error.
    net::Reachability::setStatus(0);
    page->refreshAction();
    clock().advance(1);
    clock().advance(1);
    // The error page reads the failure prefix, a space, then the error's description.
    EXPECT_EQ(shownText(*page->webView()), "页面加载失败 " + ui::WebError::make(ui::WebError::NotConnectedToInternet).description);

    // What the page shows is escaped.
    EXPECT_NE(QNBaseWebVCL::errorPageHtml("<b>&").find("页面加载失败 &lt;b&gt;&amp;</font>"), std::string::npos);
}

TEST_F(BasePageTest, APageLeftWhileLoadingReloadsOnItsReturn)
{
    auto page = push<QNBaseWebVCL>(urlParams(kDeal));
    push<QNBaseWebVCL>(base::Value::emptyDictionary());
    // Pushing another page before the first has had its answer marks the first for reload.
    EXPECT_TRUE(page->needReloadPage());
    auto count = requestCount();
    navigation->popViewController(false);
    clock().advance(1);
    // Returning sends exactly one new request, for the same address, and clears the flag.
    EXPECT_EQ(requestCount(), count + 1);
    EXPECT_EQ(transport().last().urlText(), kDeal);
    EXPECT_FALSE(page->needReloadPage());

    // Loaded and never left mid-load: no reload on return.
    answer("好货");
    // This page has its answer now, so leaving and returning must send nothing.
    push<QNBaseWebVCL>(base::Value::emptyDictionary());
    navigation->popViewController(false);
    clock().advance(1);
    EXPECT_EQ(requestCount(), count + 1);
}

TEST_F(BasePageTest, TheInteractionPageShowsTheNetworkTipAndRetries)
{
    struct Case {
        base::Value title;
        char const* shown;
    } const cases[] = { { {}, "订单确认" }, { base::Value(""), "订单确认" }, { base::Value("确认收货"), "确认收货" } };
    for (auto const& c : cases) {
        auto params = urlParams(kDeal);
        if (!c.title.isNil())
            params.set("title", c.title);
        // The page is built with empty parameters and given them afterwards, so the title comes
        // from `setParameters`.
        auto page = kd::KDBaseViewCTL::makeWithParams<QNInteractionWapWebVCL>({});
        page->setParameters(params);
        EXPECT_EQ(page->title(), c.shown);
        // The bar's label keeps that title, though the load has made the page's title the
        // loading text by the time the label is made and the document's title after it.
        navigation->pushViewController(page, false);
        clock().advance(1);
        answer("好货");
        ASSERT_TRUE(page->titleLabel());
        EXPECT_EQ(page->titleLabel()->text(), c.shown);
        navigation->popViewController(false);
        clock().advance(1);
    }

    auto page = kd::KDBaseViewCTL::makeWithParams<QNInteractionWapWebVCL>({});
    page->setParameters(urlParams(kDeal));
    navigation->pushViewController(page, false);
    clock().advance(1);
    // The interaction page shows no progress bar.
    EXPECT_FALSE(page->progressBar());
    // `fail` reports true when a pending request was there to fail.
    EXPECT_TRUE(transport().fail(net::FakeTransport::Failure::NoConnection));
    clock().advance(1);
    // After the failure, the tip view is shown and the web view shows no document.
    EXPECT_TRUE(page->view()->viewWithTag(kPageTipTag));
    EXPECT_EQ(shownText(*page->webView()), "");

    auto count = requestCount();
    // `loadItems` retries with one new request; the answer then removes both the tip and the
    // loading view.
    page->loadItems();
    EXPECT_EQ(requestCount(), count + 1);
    answer("订单");
    EXPECT_FALSE(page->view()->viewWithTag(kPageTipTag));
    EXPECT_FALSE(page->view()->viewWithTag(kd::pageLoadingTag));

    // One red strip under the status bar while the page is shown.
    auto strips = [&] {
        int found = 0;
        for (auto const& view : window->subviews())
            found += view == page->statusStrip();
        return found;
    };
    EXPECT_EQ(strips(), 1);
    push<QNBaseWebVCL>(base::Value::emptyDictionary());
    // Covering the page with another one takes its strip away.
    EXPECT_FALSE(page->statusStrip());
    count = requestCount();
    navigation->popViewController(false);
    clock().advance(1);
    // Calling `viewWillAppear` again after the pop must still leave a single strip.
    page->viewWillAppear(false);
    EXPECT_EQ(strips(), 1);
    // A loaded interaction page isn't loaded again on return.
    EXPECT_EQ(requestCount(), count);
}

TEST_F(BasePageTest, TheSimplePageLoadsItsAddressElseItsFile)
{
    auto page = kd::KDBaseViewCTL::makeWithParams<app::QNSimpleWebVCL>({});
    // With both keys given, the address in "urlString" wins over the file.
    page->setParameters(base::Value(base::Dictionary { { "urlString", kDeal }, { "htmlFileName", "agreement" } }));
    navigation->pushViewController(page, false);
    clock().advance(1);
    EXPECT_EQ(transport().last().urlText(), kDeal);
    EXPECT_EQ(page->titleLabel()->text(), "优惠券使用");

    auto fromFile = kd::KDBaseViewCTL::makeWithParams<app::QNSimpleWebVCL>({});
    fromFile->setParameters(base::Value(base::Dictionary { { "htmlFileName", "no-such-file" } }));
    navigation->pushViewController(fromFile, false);
    clock().advance(1);
    // An HTML file name that can't be found leaves the view on about:blank and not loading.
    EXPECT_EQ(fromFile->webView()->request()->url->absoluteString(), "about:blank");
    EXPECT_FALSE(fromFile->webView()->isLoading());
}

// The navigation controller's bar stays hidden: a web page's title shows in the page's own bar,
// while it loads and once the document has named it. The interaction page's bar keeps the title
// it was opened with.
TEST_F(BasePageTest, AWebPageShowsItsTitleInItsOwnBar)
{
    // True only if a view with that text is shown, lies inside this page's own bar, and is
    // visible.
    auto inBar = [](QNBaseWebVCL& page, std::string const& text) {
        auto shown = ui::findShownViewWithText(text);
        return shown && shown->isDescendantOf(page.kdNavigatorView().get()) && testing_support::isVisible(*shown);
    };
    auto const root = navigation->viewControllers().front();
    std::vector<std::function<std::shared_ptr<QNBaseWebVCL>()>> const pages {
        [&] { return push<app::QNWebVCL>(urlParams(kDeal)); },
        [&] { return push<app::QNTaobaoWebVCL>(urlParams(kDeal)); },
    };
    for (auto const& open : pages) {
        auto page = open();
        SCOPED_TRACE(page->className());
        EXPECT_TRUE(inBar(*page, "正在载入..."));
        answer("注册协议");
        EXPECT_TRUE(inBar(*page, "注册协议"));
        // Once the document has named the page, the loading text is shown nowhere.
        EXPECT_FALSE(ui::findShownViewWithText("正在载入..."));
        // Resets the stack to the root so that each page type starts from the same state.
        navigation->setViewControllers({ root }, false);
        clock().advance(1);
    }

    auto interaction = kd::KDBaseViewCTL::makeWithParams<QNInteractionWapWebVCL>({});
    interaction->setParameters(urlParams(kDeal));
    navigation->pushViewController(interaction, false);
    clock().advance(1);
    answer("好货");
    EXPECT_TRUE(inBar(*interaction, "订单确认"));
    // The interaction page keeps its opening title rather than taking the document's title.
    EXPECT_FALSE(ui::findShownViewWithText("好货"));
}

// Before system 7 the page's view starts below the status bar: no red strip or band, and the bar
// starts at the top; from 7 on the strip lies under the status bar. The simple page's back button
// carries the web pages' tag and takes the finger.
TEST_F(BasePageTest, TheRedStripUnderTheStatusBarIsThereFromSystem7On)
{
    struct Case {
        char const* system;
        bool strip;
        double interactionBarY;
    } const cases[] = { { "6.1", false, -1 }, { "7.0", true, 20 } };
    auto const root = navigation->viewControllers().front();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.system);
        // The device profile is switched before the pages are built, so they lay out for that
        // version.
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        auto interaction = kd::KDBaseViewCTL::makeWithParams<QNInteractionWapWebVCL>({});
        interaction->setParameters(urlParams(kDeal));
        navigation->pushViewController(interaction, false);
        clock().advance(1);
        answer("订单");
        EXPECT_EQ(interaction->statusStrip() != nullptr, c.strip);
        EXPECT_EQ(interaction->kdNavigatorView()->frame().y(), c.interactionBarY);

        auto simple = kd::KDBaseViewCTL::makeWithParams<app::QNSimpleWebVCL>({});
        simple->setParameters(base::Value(base::Dictionary { { "urlString", kDeal } }));
        navigation->pushViewController(simple, false);
        clock().advance(1);
        EXPECT_TRUE(ui::findShownViewWithText("优惠券使用"));
        bool red = false;
        // Looks for any direct subview painted in the simple page's band colour.
        for (auto const& view : simple->view()->subviews())
            red = red || (view->backgroundColor() && *view->backgroundColor() == kd::colorWithHex(app::QNSimpleWebVCL::bandColor));
        EXPECT_EQ(red, c.strip);
        EXPECT_EQ(simple->kdNavigatorView()->frame().y(), c.strip ? 20 : 0);
        auto back = simple->kdNavigatorView()->viewWithTag(app::QNSimpleWebVCL::backButtonTag);
        ASSERT_TRUE(back);
        // The back button takes the tap and pops back to the interaction page.
        EXPECT_TRUE(testing_support::tap(back));
        clock().advance(1);
        EXPECT_EQ(navigation->topViewController(), interaction);
        navigation->setViewControllers({ root }, false);
        clock().advance(1);
    }
}

// The base web page's and the simple page's form of the bar at the foot, which nothing in the app
// asks for: the system back items emptied and the bar at the bottom of the view, 20 points higher
// before system 7. Only the back button gets the back button's tag: a button the bar held before
// keeps its own.
TEST_F(BasePageTest, TheWebPagesBarGoesToTheFootOfItsView)
{
    struct Case {
        char const* system;
        bool simple;
    } const cases[] = { { "6.1", false }, { "8.0", false }, { "6.1", true }, { "8.0", true } };
    constexpr int ownTag = 12;
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.system) + (c.simple ? " simple" : " base"));
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        std::shared_ptr<app::QNBaseVCL> page;
        // A button with its own tag is put in the bar before the back button is added, to check
        // that its tag is kept.
        std::shared_ptr<ui::Button> other = ui::Button::create(ui::ButtonType::Custom, { 280, 0, 40, 40 });
        other->setTag(ownTag);
        if (c.simple) {
            auto simple = push<app::QNSimpleWebVCL>(base::Value::emptyDictionary());
            simple->kdNavigatorView()->addSubview(other);
            simple->qnAddBackButton();
            page = simple;
        } else {
            auto web = push<QNBaseWebVCL>(base::Value::emptyDictionary());
            web->kdNavigatorView()->addSubview(other);
            web->qnAddBackButton();
            page = web;
        }
        // Before system 7 the bar sits 20 points higher; e.g. a view 548 high puts it at 548 − 44
        // − 20 = 484 on 6.1 and at 504 on 8.0.
        double const lift = std::string(c.system) == "6.1" ? 20 : 0;
        auto navigator = page->kdNavigatorView();
        EXPECT_EQ(navigator->frame().y(), page->view()->frame().height() - 44 - lift);
        EXPECT_EQ(navigator->frame().height(), 44);
        // The system back item is emptied and a left item is set in its place.
        EXPECT_FALSE(page->navigationItem()->backBarButtonItem());
        ASSERT_TRUE(page->navigationItem()->leftBarButtonItem());
        auto back = navigator->viewWithTag(kd::KDBaseViewCTL::backButtonTag);
        ASSERT_TRUE(back);
        // The tagged back button is a new view, not the button that was already in the bar.
        EXPECT_NE(back, other);
        EXPECT_EQ(other->tag(), ownTag);
    }
}

TEST_F(BasePageTest, TheMarketplacePageAsksForASignInOnItsSignInPages)
{
    auto page = push<app::QNTaobaoWebVCL>(urlParams("http://127.0.0.1/login"));
    // The sign-in strip exists from the start but stays hidden until a sign-in page loads.
    auto strip = page->cheapenView();
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->isHidden());
    // A document containing an element with id J_Login or id J_M_login counts as a sign-in page.
    answer("登录", "<form id=J_Login></form>");
    EXPECT_FALSE(strip->isHidden());
    EXPECT_EQ(page->cheapLabel()->text(), "亲，用淘宝账号登录哦~");

    page->openURL(net::Url::parse("http://127.0.0.1/item"));
    answer("宝贝");
    // A page that is not a sign-in page hides the strip again.
    EXPECT_TRUE(strip->isHidden());

    page->openURL(net::Url::parse("http://127.0.0.1/login"));
    answer("登录", "<div id=J_M_login></div>");
    EXPECT_FALSE(strip->isHidden());
    // Tapping the strip's button takes the strip out of the view.
    EXPECT_TRUE(testing_support::tap(page->cheapenButton()));
    EXPECT_FALSE(strip->superview());
    strip.reset();
    page->openURL(net::Url::parse("http://127.0.0.1/login"));
    answer("登录", "<div id=J_M_login></div>");
    // Once the strip has been dismissed, later sign-in pages don't create it again.
    EXPECT_FALSE(page->cheapenView());
}

TEST_F(BasePageTest, AnInteractionPageClosedWithBackReloadReloadsTheOneBeneath)
{
    auto beneath = kd::KDBaseViewCTL::makeWithParams<QNInteractionWapWebVCL>({});
    beneath->setParameters(urlParams(kDeal));
    navigation->pushViewController(beneath, false);
    clock().advance(1);
    answer("订单列表");
    // Opening through the forwarder pushes a second interaction page over the first.
    app::QNForwardSingleton::sharedInstance()->open()->openPage(urlParams("http://127.0.0.1/m/order/9"), {});
    clock().advance(1);
    auto opened = std::dynamic_pointer_cast<QNInteractionWapWebVCL>(navigation->topViewController());
    ASSERT_TRUE(opened && opened != beneath);
    answer("订单详情");

    auto count = requestCount();
    // With back-reload set, going back makes the page beneath send one new request for its own
    // address.
    opened->setBackReload(true);
    opened->goBack(false);
    clock().advance(1);
    EXPECT_EQ(requestCount(), count + 1);
    EXPECT_EQ(transport().last().urlText(), kDeal);
}

} // namespace
