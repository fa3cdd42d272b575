#include "app/core/VelmoDataModelSingleton.h"
#include "app/envelopes/mine/QNMyCouponVCL.h"
#include "app/home/areas/QNBrandItem.h"
#include "app/home/brands/QNBrandDealListVCL.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/QNBrandVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoConfigTipBVO.h"
#include "app/shell/ShellStoryboards.h"
#include "app/web/deal/VelmoDealDetailWebVCL.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dispatch.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Every screen the app's storyboards hold, opened as a person reaches it (pushed onto the
// navigation, signed in), left to settle, then looked at as a person sees it: each control a
// person can see takes a touch at its centre, nothing of the screen hides under a bar, nothing
// shown lies outside the window.
class ScreenSweep : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        app::QNForwardSingleton::resetForTesting();
        signIn();
    }
    void TearDown() override
    {
        app::QNForwardSingleton::resetForTesting();
        testing_support::dropHosts();
        MirelleTest::TearDown();
    }

    // A screen opened as a person reaches it with something to show, named "Storyboard@Scene,
    // what it shows"; `open` answers the screen to look at.
    struct Visit {
        std::string name;
        // A text a person reads there once it is open ("": none to name).
        std::string shows;
        std::function<std::shared_ptr<ui::ViewController>(kd::KDNavigationViewCTL&)> open;
    };
    std::vector<Visit> visits();
    // Fails the test for each fault of the screen on show that isn't accepted.
    void check(std::string const& name, ui::Window& window, ui::ViewController& screen);
    // Every fault found, as "name: fault".
    std::set<std::string> m_seen;

    // Signed in, as the sweep opens every screen (a visit may sign out).
    static void signIn()
    {
        auto user = std::make_shared<app::KDUserVo>();
        user->userId = "20001";
        user->phone = "13800138000";
        user->name = "小红";
        app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
    }

    // Runs what is due for a few seconds of the clock: replies (failures here: no server answers)
    // come back and the toasts they bring go, as a person would wait before touching.
    void settle()
    {
        for (int pass = 0; pass < 5; ++pass) {
            base::drainGlobal();
            base::RunLoop::main().runUntilIdle();
            clock().advance(1);
        }
        base::drainGlobal();
        base::RunLoop::main().runUntilIdle();
    }
};

// A bar in front of the screen: the platform's navigation bar or the page's own navigator (the
// status bar is no view: Visibility::part says so).
bool isBar(ui::View const* view, ui::View const* ownBar)
{
    for (auto const* v = view; v; v = v->superview().get()) {
        if (dynamic_cast<ui::NavigationBar const*>(v) || v == ownBar)
            return true;
    }
    return false;
}

// The page's own navigator, when it has one.
ui::View const* ownBarOf(ui::View const& view)
{
    if (dynamic_cast<kd::KDNavigatorView const*>(&view))
        return &view;
    for (auto const& subview : view.subviews()) {
        if (auto const* bar = ownBarOf(*subview))
            return bar;
    }
    return nullptr;
}

bool isInside(ui::View const& view, ui::View const* around)
{
    return around && (&view == around || view.isDescendantOf(around));
}

// Whether a scroll view inside the window holds the view: scrolling (or pulling, for a refresh
// header above the content) brings it out, wherever it lies now.
bool scrollsIntoView(ui::View const& view)
{
    for (auto v = view.superview(); v; v = v->superview()) {
        if (dynamic_cast<ui::ScrollView const*>(v.get()))
            return ui::visibilityOf(*v).unseen != ui::Unseen::OutsideWindow;
    }
    return false;
}

bool takesTouches(ui::View const& view)
{
    for (auto const* v = &view; v; v = v->superview().get()) {
        if (!v->isUserInteractionEnabled())
            return false;
    }
    return true;
}

// Whether the view shows something a person reads, touches or looks at: a control, a text, a
// picture, a web page.
bool showsSomething(ui::View const& view)
{
    return dynamic_cast<ui::Control const*>(&view) || view.displayedText().has_value() || dynamic_cast<ui::WebView const*>(&view)
        || view.displayedImage();
}

// A back arrow: a button with one of the app's back pictures.
bool isBackArrow(ui::View const& view)
{
    auto const* button = dynamic_cast<ui::Button const*>(&view);
    auto picture = button ? button->currentImage() : nullptr;
    return picture && (picture->resourceName().starts_with("common_goback_btn") || picture->resourceName().starts_with("wap_backbutton"));
}

// The part of the window where the view shows what it shows: a label's drawn text (the rest of its
// frame is blank), else what a person sees of it.
ui::Rect shownRect(ui::View const& view, ui::Visibility const& visibility, ui::Window const& window)
{
    auto const* label = dynamic_cast<ui::Label const*>(&view);
    if (!label)
        return visibility.visibleRect;
    auto const text = view.convertRectToView(label->textRectForBounds(view.bounds()), &window);
    return text.intersection(visibility.visibleRect);
}

// Whether two rectangles share more than a sliver.
bool overlaps(ui::Rect const& a, ui::Rect const& b)
{
    auto const common = a.intersection(b);
    return common.width() >= 1 && common.height() >= 1;
}

// What is wrong with the screen on show, one line per fault.
std::vector<std::string> faultsOf(ui::Window& window, ui::ViewController& screen)
{
    std::vector<std::string> faults;
    auto screenView = screen.view();
    ui::View const* ownBar = ownBarOf(*screenView);
    ui::Rect const windowBounds = window.bounds();
    ui::Rect const statusBar = ui::Application::shared().statusBarFrame();
    auto const survey = ui::surveyScreen();
    // The page's own bar in window coordinates, and where it comes in drawing order: what is drawn
    // before it lies behind it.
    std::optional<std::size_t> barOrder;
    ui::Rect barFrame;
    for (std::size_t index = 0; index < survey.size(); ++index) {
        if (survey[index].view.get() == ownBar && survey[index].visibility.seen()) {
            barOrder = index;
            barFrame = survey[index].visibility.visibleRect;
        }
    }
    int backArrows = 0;
    for (std::size_t index = 0; index < survey.size(); ++index) {
        auto const& [view, visibility] = survey[index];
        if (!isInside(*view, screenView.get()))
            continue;
        auto const name = ui::nameOfView(*view);
        auto const* control = dynamic_cast<ui::Control const*>(view.get());
        bool const inBar = isInside(*view, ownBar);
        if (visibility.seen() && isBackArrow(*view))
            ++backArrows;
        // The bar's own controls: wholly in sight (not half under the status bar or a patch), and a
        // finger at the middle of what shows of them reaches them.
        if (inBar) {
            if (control && visibility.seen() && control->isEnabled() && takesTouches(*control)) {
                if (visibility.partlyCoveredBy || overlaps(visibility.visibleRect, statusBar))
                    faults.push_back(name + " in the bar is partly hidden");
                auto const middle = ui::Point { visibility.visibleRect.midX(), visibility.visibleRect.midY() };
                auto hit = window.hitTest(middle, nullptr);
                if (!hit || (hit.get() != control && !hit->isDescendantOf(control)))
                    faults.push_back(name + " in the bar: the touch at its middle goes to " + (hit ? ui::nameOfView(*hit) : std::string("nothing")));
            }
            continue;
        }
        bool const shows = showsSomething(*view);
        // Under a bar: a text or a control of the screen behind the navigation bar, the page's
        // own navigator or the status bar.
        if (shows && (control || view->displayedText())) {
            bool const underBar = (visibility.unseen == ui::Unseen::Covered && (visibility.part == ui::ScreenPart::StatusBar || isBar(visibility.by.get(), ownBar)))
                || (visibility.seen() && visibility.partlyCoveredBy && isBar(visibility.partlyCoveredBy.get(), ownBar));
            if (underBar)
                faults.push_back(name + " lies under a bar");
        }
        // Behind the page's own bar, or partly under the status bar, while a person sees the rest of
        // it: what shows there is hidden (a picture's top, a page's heading, a row's controls).
        if (shows && visibility.seen()) {
            auto const shown = shownRect(*view, visibility, window);
            if (barOrder && index < *barOrder && overlaps(shown, barFrame))
                faults.push_back(name + " lies partly under the bar");
            else if (overlaps(shown, statusBar))
                faults.push_back(name + " lies partly under the status bar");
        }
        // Outside the window: the window, not a clipping view, cuts off what the view shows (a view a
        // scroll view holds comes out as it scrolls; a text or control cut off at the edge doesn't).
        if (visibility.unseen == ui::Unseen::OutsideWindow && !scrollsIntoView(*view))
            faults.push_back(name + " lies outside the window");
        else if (visibility.seen()) {
            auto const frame = view->convertRectToView(view->bounds(), &window);
            auto const inWindow = frame.intersection(windowBounds);
            bool const cutByWindow = visibility.visibleRect == inWindow;
            if ((control || view->displayedText()) && cutByWindow
                && (frame.minX() < windowBounds.minX() - 0.5 || frame.minY() < windowBounds.minY() - 0.5
                    || frame.maxX() > windowBounds.maxX() + 0.5 || frame.maxY() > windowBounds.maxY() + 0.5))
                faults.push_back(name + " reaches outside the window");
        }
        // A control a person sees takes the touch at its centre.
        if (control && visibility.seen() && control->isEnabled() && takesTouches(*control)) {
            auto hit = window.hitTest(visibility.touchPoint, nullptr);
            if (!hit || (hit.get() != control && !hit->isDescendantOf(control)))
                faults.push_back(name + ": the touch goes to " + (hit ? ui::nameOfView(*hit) : std::string("nothing")));
        }
    }
    // One way back: a second arrow would be one a person can't tell from the first.
    if (backArrows > 1)
        faults.push_back("shows " + std::to_string(backArrows) + " back arrows");
    return faults;
}

// Scenes the sweep can't open this way, with the reason.
std::set<std::string> const notSweptHere {};

// What the sweep finds and is laid out so on purpose, as "Storyboard@Scene: fault", each with why
// a person loses nothing by it: listed when seen, and a note when one has gone (take it off
// then). Any other fault fails.
std::set<std::string> const accepted {
    // The first-order reward page is a full-screen page without a bar (nothing in the app opens
    // it): its page starts at the top of the screen.
    "KDBWebViewCTL@QNFirstOrderRewardVCL: KDProgressBarWebView lies partly under the status bar",
    // The shop page lays its web page 46 points higher, so that the shop site's own header lies
    // under the app's bar, which does what that header would.
    "VelmoShopDetail@VelmoShopDetailWebVCL, the shop of a deal: KDProgressBarWebView lies partly under the bar",
};

// What the servers answer the visits below: one deal by its id, a brand's deals, a coupon.
constexpr char const* fetchedDeal = R"({"objects": [{"id": 1, "title": "雪纺连衣裙", "price": 1990, "list_price": 3990, "promotion": 1,)"
                                    R"( "wap_url": "http://m.shop.test/deal/1", "detail_url": "http://m.shop.test/deal/1/detail"}], "meta": {}})";
constexpr char const* brandDeals = R"({"meta": {"has_next": 0}, "objects": [)"
                                   R"({"id": 1, "title": "雪纺连衣裙", "short_title": "雪纺连衣裙", "price": 1990, "list_price": 3990},)"
                                   R"({"id": 2, "title": "防晒衣", "short_title": "防晒衣", "price": 4900, "list_price": 12900},)"
                                   R"({"id": 3, "title": "帆布小白鞋", "short_title": "帆布小白鞋", "price": 5900, "list_price": 15900}]})";
constexpr char const* coupons = R"({"status": 1, "prizelist": [{"shop_name": "优品小铺", "ticket_name": "YP2015-0001",)"
                                R"( "prize_end_time": "2015-06-30 23:59:59", "prize_descript_url": "http://m.shop.test/coupon/c1",)"
                                R"( "prize_bg_color": "E8453C", "prize_rule": "1. 单笔订单满99元可用；\n2. 每个订单限用一张。",)"
                                R"( "prize_page_image": "http://img.test/rule.jpg", "shop_logo_image": "http://img.test/logo.png"}]})";

// A deal as the lists hand one to the router: with its pages, a shop with a link, points back.
std::shared_ptr<app::VelmoDealVo> sampleDeal()
{
    auto deal = std::make_shared<app::VelmoDealVo>();
    deal->dealId = 1;
    deal->title = "韩版修身雪纺连衣裙";
    deal->price = 1990;
    deal->listPrice = 3990;
    deal->wapUrl = "http://m.shop.test/deal/1";
    deal->detailUrl = "http://m.shop.test/deal/1/detail";
    deal->dealUrl = "http://h5.shop.test/product/1";
    deal->shopVo = std::make_shared<app::VelmoShopVo>();
    deal->shopVo->clickUrl = "http://m.shop.test/shop/7";
    deal->scores = base::Value(base::Dictionary { { "z0", 50 } });
    return deal;
}

void openDeal(std::shared_ptr<app::VelmoDealVo> const& deal, base::Dictionary more = {})
{
    more.set("deal", base::Value(std::static_pointer_cast<base::Object>(deal)));
    more.set("pageFrom", 0);
    app::QNForwardSingleton::sharedInstance()->openDealDetailPage(base::Value(std::move(more)));
}

// Deal pages whose deal's own page the configuration asks for.
void useDealsOwnPages(bool on)
{
    auto config = std::make_shared<app::VelmoConfigBVO>();
    config->configTipBVO = std::make_shared<app::VelmoConfigTipBVO>();
    config->configTipBVO->isUserDefineUrl = on;
    app::VelmoDataModelSingleton::sharedInstance()->remote().configBVO = config;
}

void ScreenSweep::check(std::string const& name, ui::Window& window, ui::ViewController& screen)
{
    auto const faults = faultsOf(window, screen);
    bool fresh = false;
    for (auto const& fault : faults) {
        auto const line = name + ": " + fault;
        m_seen.insert(line);
        if (accepted.contains(line))
            std::cout << "accepted: " << line << "\n";
        else {
            ADD_FAILURE() << line;
            fresh = true;
        }
    }
    if (fresh)
        std::cerr << name << ":\n"
                  << ui::describeScreen(ui::ScreenTextMode::Tree) << "\n";
}

// Screens as a person brings them something to show: each opens the way the app opens it, the
// servers answering, and answers the screen to look at.
std::vector<ScreenSweep::Visit> ScreenSweep::visits()
{
    auto top = [](kd::KDNavigationViewCTL& navigation) { return navigation.topViewController(); };
    return {
        { "VelmoDealDetail@VelmoDealDetailTaoBaoWebVCL, a deal on promotion", "拍下自动变成19.9元哦，请放心购买",
            [this, top](kd::KDNavigationViewCTL& navigation) {
                auto deal = sampleDeal();
                deal->promotion = true;
                openDeal(deal);
                settle();
                return top(navigation);
            } },
        { "VelmoDealDetail@VelmoDealDetailTaoBaoWebVCL, after the give-points popup", "拍下自动变成19.9元哦，请放心购买",
            [this, top](kd::KDNavigationViewCTL& navigation) {
                app::VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
                auto deal = sampleDeal();
                deal->promotion = true;
                deal->isFanjifen = true;
                openDeal(deal);
                settle();
                EXPECT_TRUE(testing_support::tapText("取消"));
                settle();
                return top(navigation);
            } },
        { "VelmoDealDetail@VelmoDealDetailLocalWebVCL, signed out, a deal that gives points", "亲！购买此商品返+50积分哦~",
            [this, top](kd::KDNavigationViewCTL& navigation) {
                app::VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
                useDealsOwnPages(true);
                openDeal(sampleDeal());
                settle();
                return top(navigation);
            } },
        { "VelmoDealDetail@VelmoDealDetailOurWebVCL, a deal of the own shop", "",
            [this, top](kd::KDNavigationViewCTL& navigation) {
                auto deal = sampleDeal();
                deal->sourceType = 1;
                openDeal(deal);
                settle();
                return top(navigation);
            } },
        { "VelmoDealDetail@VelmoDealDetailVCL, a deal by its id on the marketplace page", "拍下自动变成19.9元哦，请放心购买",
            [this, top](kd::KDNavigationViewCTL& navigation) {
                app::QNForwardSingleton::sharedInstance()->openDealDetailPage(base::Dictionary { { "dealId", "1" } });
                settle();
                return top(navigation);
            } },
        { "VelmoDealDetail@VelmoDealDetailVCL, a deal by its id on its own page", "去购买",
            [this, top](kd::KDNavigationViewCTL& navigation) {
                useDealsOwnPages(true);
                app::QNForwardSingleton::sharedInstance()->openDealDetailPage(base::Dictionary { { "dealId", "1" } });
                settle();
                return top(navigation);
            } },
        { "VelmoShopDetail@VelmoShopDetailWebVCL, the shop of a deal", "",
            [this, top](kd::KDNavigationViewCTL& navigation) {
                openDeal(sampleDeal());
                settle();
                auto page = std::dynamic_pointer_cast<app::VelmoDealDetailWebVCL>(top(navigation));
                EXPECT_TRUE(page && testing_support::tap(page->moreButton()));
                settle();
                EXPECT_TRUE(testing_support::tapText("店铺"));
                settle();
                return top(navigation);
            } },
        { "QNBrand@QNBrandDealListVCL, a brand's deals", "雪纺连衣裙",
            [this, top](kd::KDNavigationViewCTL& navigation) {
                auto page = std::dynamic_pointer_cast<app::QNBrandDealListVCL>(app::VelmoForwardSegue::LoadViewControllerFromStoryboard("QNBrand", "QNBrandDealListVCL"));
                auto brand = std::make_shared<app::QNBrandItem>();
                brand->brandID = "301";
                brand->brandVo = std::make_shared<app::QNBrandVo>();
                brand->brandVo->title = "韩都衣舍";
                brand->brandVo->discountLeft = "3.5";
                page->setBrandID(brand->brandID);
                page->setBrandItem(brand);
                navigation.pushViewController(page, false);
                settle();
                return top(navigation);
            } },
        { "KDBWebViewCTL@QNSimpleWebVCL, a coupon's use page", "优惠券使用",
            [this](kd::KDNavigationViewCTL& navigation) -> std::shared_ptr<ui::ViewController> {
                auto list = std::dynamic_pointer_cast<app::QNMyCouponVCL>(app::VelmoForwardSegue::LoadViewControllerFromStoryboard("QNMyCoupon", "QNMyCouponVCL"));
                navigation.pushViewController(list, false);
                settle();
                EXPECT_TRUE(testing_support::tapRow(*list->tableView(), { 0, 0 }));
                settle();
                auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(navigation.presentedViewController());
                return sheet ? sheet->topViewController() : navigation.presentedViewController();
            } },
        { "QNCouponRule@QNCouponRuleVCL, a coupon's rules", "使用规则",
            [this, top](kd::KDNavigationViewCTL& navigation) {
                navigation.pushViewController(app::VelmoForwardSegue::LoadViewControllerFromStoryboard("QNMyCoupon", "QNMyCouponVCL"), false);
                settle();
                EXPECT_TRUE(testing_support::tapText("使用规则"));
                settle();
                return top(navigation);
            } },
    };
}

TEST_F(ScreenSweep, EveryScreenCanBeSeenAndTouched)
{
    std::vector<std::string> opened;
    for (auto const& name : app::shellSceneNames()) {
        auto const at = name.find('@');
        if (at == std::string::npos || notSweptHere.contains(name))
            continue;
        auto const storyboard = name.substr(0, at);
        auto const scene = name.substr(at + 1);
        SCOPED_TRACE(name);
        auto controller = ui::StoryboardRegistry::shared().instantiate(storyboard, scene);
        ASSERT_TRUE(controller) << name << " doesn't open";
        std::shared_ptr<ui::Window> window;
        std::shared_ptr<kd::KDNavigationViewCTL> navigation;
        testing_support::openNavigationWindow(window, navigation);
        // The router hands every page its parameters (none here) before it shows.
        if (auto page = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(controller))
            page->setParameters(base::Value::emptyDictionary());
        else if (auto nested = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
            if (auto root = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(nested->topViewController()))
                root->setParameters(base::Value::emptyDictionary());
        }
        std::cerr << "sweep: " << name << "\n";
        std::shared_ptr<ui::ViewController> screen = controller;
        if (auto nested = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
            navigation->presentViewController(controller, false);
            screen = nested->topViewController();
        } else
            navigation->pushViewController(controller, false);
        settle();
        opened.push_back(name);
        if (screen)
            check(name, *window, *screen);
        testing_support::closeNavigationWindow(window, navigation);
        settle();
    }

    // The servers of the visits answer at once.
    ASSERT_TRUE(testing_support::useHosts(tempRoot(), R"({"hosts": {"api": "http://main.test/", "envelope": "http://envelope.test/"}})"));
    auto answer = [this](char const* path, char const* body) {
        net::FakeTransport::Answer reply;
        reply.body = body;
        transport().autoAnswer([path](net::TransportRequest const& request) { return request.url && request.url->absoluteString().find(path) != std::string::npos; }, reply);
    };
    answer("/deals?ids=", fetchedDeal);
    answer("/api/v1/brand/getdealsbyid", brandDeals);
    answer("/api/v2/mycoupon", coupons);
    for (auto const& visit : visits()) {
        SCOPED_TRACE(visit.name);
        signIn();
        useDealsOwnPages(false);
        std::shared_ptr<ui::Window> window;
        std::shared_ptr<kd::KDNavigationViewCTL> navigation;
        testing_support::openNavigationWindow(window, navigation);
        std::cerr << "sweep: " << visit.name << "\n";
        auto screen = visit.open(*navigation);
        opened.push_back(visit.name);
        EXPECT_TRUE(screen) << visit.name << " shows no screen";
        if (screen)
            check(visit.name, *window, *screen);
        if (!visit.shows.empty()) {
            auto const texts = testing_support::visibleTexts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), visit.shows), texts.end()) << visit.shows << "\n"
                                                                                       << testing_support::screenText();
        }
        testing_support::closeNavigationWindow(window, navigation);
        settle();
    }

    std::string list;
    for (auto const& name : opened)
        list += name + "\n";
    for (auto const& line : accepted) {
        if (!m_seen.contains(line))
            std::cout << "mended (take it off the list): " << line << "\n";
    }
    RecordProperty("opened", list);
    std::cout << "swept " << opened.size() << " screens:\n"
              << list;
}

} // namespace
