/*
 * Tests routing: VelmoForwardSegue parses route strings and forwards to storyboard scenes, and
 * QNForwardSingleton chooses deal pages and runs the sign-in and open forwarders. The fixture
 * registers test storyboards whose scenes are Page and WebPage. These record the parameters,
 * addresses and reloads the router hands them. A WebPage is put at the root of a navigation
 * controller in a key window. The router singleton and storyboard registry are reset before and
 * after each test, so no route or forwarder state carries over between tests.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/KarvoForwardInterfaces.h"
#include "app/navigation/QNForwardPages.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNForwarders.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/VelmoCheckConfigTaoBaoSwitchBVO.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoConfigTipBVO.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "platform/base/ClassRegistry.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/Window.h"
#include "tests/support/OneInstance.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

// Page records every parameter set it is given, so tests can check what the router passed, the
// latest being given.back().
class Page : public kd::KDBaseViewCTL {
    BASE_CLASS(Page)
public:
    std::vector<base::Value> given;
    void setParameters(base::Value const& params) override
    {
        KDBaseViewCTL::setParameters(params);
        given.push_back(params);
    }
};

// WebPage stands in for the interaction web page. It logs each forwarded address (a null address
// logs as an empty string) and counts reloads. Its reloadBeneath flag is what backReload()
// answers.
class WebPage : public Page
    , public QNForwardWebPage {
    BASE_CLASS(WebPage)
public:
    std::vector<std::string> loaded;
    int reloads = 0;
    bool reloadBeneath = false;
    void loadForwardedUrl(std::shared_ptr<net::Url> const& url) override { loaded.push_back(url ? url->absoluteString() : ""); }
    bool isInteractionPage() const override { return true; }
    bool backReload() const override { return reloadBeneath; }
    void reloadPage() override { ++reloads; }
};

class RouterTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        QNForwardSingleton::resetForTesting();
        auto& boards = ui::StoryboardRegistry::shared();
        // The "Test" storyboard offers "Page", a plain Page, and "Nav", a navigation scene whose
        // root is "Page".
        boards.registerStoryboard("Test", "Page");
        boards.registerScene("Test", "Page", ui::StoryboardRegistry::scene<Page>());
        boards.registerScene("Test", "Nav", ui::StoryboardRegistry::navigationScene("Page"));
        // The router's interaction web scene is registered as a WebPage, so pages the router opens
        // can be inspected.
        boards.registerStoryboard("KDBWebViewCTL", "QNInteractionWapWebVCL");
        boards.registerScene("KDBWebViewCTL", "QNInteractionWapWebVCL", ui::StoryboardRegistry::scene<WebPage>());
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        // The root is a WebPage so the sign-in forwarder's loads into the calling page land on it.
        root = ui::ViewController::make<WebPage>();
        navigation = kd::KDNavigationViewCTL::create(root);
        window->setRootViewController(navigation);
        clock().advance(1);
    }
    void TearDown() override
    {
        ui::StoryboardRegistry::shared().resetForTesting();
        QNForwardSingleton::resetForTesting();
        MirelleTest::TearDown();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<WebPage> root;
    std::shared_ptr<kd::KDNavigationViewCTL> navigation;
};

TEST_F(RouterTest, RouteStrings)
{
    struct Case {
        base::Value route;
        char const* storyboard; // nullptr: no page
        std::optional<std::string> scene;
    };
    // Traced: spaces around the '@' of a two-part route are dropped, but a one-part name keeps its
    // spaces. A route with two '@' is kept whole as the storyboard. An "innerPage" route, an empty
    // string and a null value give no page.
    Case const cases[] = {
        { "VelmoShare@VelmoShareVCL", "VelmoShare", "VelmoShareVCL" },
        { " VelmoShare @ VelmoShareVCL ", "VelmoShare", "VelmoShareVCL" },
        { "QNCouponRule", "QNCouponRule", std::nullopt },
        { " QNCouponRule", " QNCouponRule", std::nullopt },
        { "a@b@c", "a@b@c", std::nullopt },
        { "innerPage@X", nullptr, std::nullopt },
        { "", nullptr, std::nullopt },
        { base::Value(), nullptr, std::nullopt },
    };
    for (auto const& c : cases) {
        auto route = VelmoForwardSegue::parseRoute(c.route);
        // A failing case prints its route's description.
        ASSERT_EQ(route.has_value(), c.storyboard != nullptr) << c.route.description();
        if (!route)
            continue;
        EXPECT_EQ(route->storyboard, c.storyboard);
        EXPECT_EQ(route->scene, c.scene);
    }
}

TEST_F(RouterTest, ForwardToPushesOrPresentsWithTheParameters)
{
    // The modal key's empty value reads as false, so the page is pushed rather than presented.
    base::Dictionary push { { VelmoForwardSegue::routeKey, "Test@Page" }, { "url", "http://m.test" },
        { VelmoForwardSegue::modalKey, "" } };
    EXPECT_TRUE(VelmoForwardSegue::ForwardTo(base::Value(push), navigation, false));
    auto pushed = std::dynamic_pointer_cast<Page>(navigation->topViewController());
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->given.back()["url"].text(), "http://m.test");
    // A modal flag that reads as false pushes the page.
    EXPECT_FALSE(navigation->presentedViewController());

    // A scene that is a navigation controller: its first child is pushed, with the parameters.
    base::Dictionary nested { { VelmoForwardSegue::routeKey, "Test@Nav" }, { "k", 1 } };
    // Forwarding from the pushed page still pushes onto the same navigation controller.
    EXPECT_TRUE(VelmoForwardSegue::ForwardTo(base::Value(nested), pushed, false));
    auto child = std::dynamic_pointer_cast<Page>(navigation->topViewController());
    ASSERT_TRUE(child);
    EXPECT_NE(child, pushed);
    EXPECT_EQ(child->given.back()["k"].toInt(), 1);

    // Modal: a new drag-back navigation controller, animated whatever was asked.
    base::Dictionary modal { { VelmoForwardSegue::routeKey, "Test@Page" }, { VelmoForwardSegue::modalKey, "YES" } };
    EXPECT_TRUE(VelmoForwardSegue::ForwardTo(base::Value(modal), child, false));
    auto sheet = std::dynamic_pointer_cast<kd::KDUINavigationController>(child->presentedViewController());
    ASSERT_TRUE(sheet);
    // The page inside the sheet is flagged as shown modally.
    EXPECT_TRUE(std::dynamic_pointer_cast<kd::KDBaseViewCTL>(sheet->topViewController())->isModelViewCTL());

    // "inner" names no page, so ForwardTo reports failure; the default animation argument is used
    // here.
    EXPECT_FALSE(VelmoForwardSegue::ForwardTo(base::Value(base::Dictionary { { VelmoForwardSegue::routeKey, "inner" } }), child));
}

TEST_F(RouterTest, DealPageChoice)
{
    struct Case {
        char const* name;
        int sourceType;
        bool toTaoBao;
        bool userDefined;
        char const* detailUrl;
        bool dealId;
        int karvoH5Pj;
        bool withDeal;
        char const* route; // nullptr: the system browser
    };
    // Traced cases: sourceType 1 picks the own-shop page even with every other flag set. A detail
    // address of two characters ("ht") picks the local page, while a single "h" falls back to the
    // plain detail page. Without an id, karvoH5Pj 2 sends a deal to the system browser; without a
    // deal, it stays on the TaoBao web page.
    Case const cases[] = {
        { "own shop beats everything", 1, true, true, "http://local", true, 2, true, "VelmoDealDetail@VelmoDealDetailOurWebVCL" },
        { "local page", 0, false, true, "ht", true, 0, true, "VelmoDealDetail@VelmoDealDetailLocalWebVCL" },
        { "one-character local address", 0, false, true, "h", true, 0, true, "VelmoDealDetail@VelmoDealDetailVCL" },
        { "deal by id", 0, false, false, "", true, 0, true, "VelmoDealDetail@VelmoDealDetailVCL" },
        { "toTaoBao with an id", 0, true, false, "", true, 0, true, "VelmoDealDetail@VelmoDealDetailTaoBaoWebVCL" },
        { "no id", 0, false, false, "", false, 0, true, "VelmoDealDetail@VelmoDealDetailTaoBaoWebVCL" },
        { "no id, outside", 0, false, false, "", false, 2, true, nullptr },
        { "outside without a deal", 0, false, false, "", false, 2, false, "VelmoDealDetail@VelmoDealDetailTaoBaoWebVCL" },
    };
    for (auto const& c : cases) {
        auto config = std::make_shared<VelmoConfigBVO>();
        config->configTipBVO = std::make_shared<VelmoConfigTipBVO>();
        config->configTipBVO->isUserDefineUrl = c.userDefined;
        config->taoBaoSwitchBVO = std::make_shared<VelmoCheckConfigTaoBaoSwitchBVO>();
        config->taoBaoSwitchBVO->karvoH5Pj = c.karvoH5Pj;
        // Each case installs its own config in the shared model, since the choice reads it from
        // there.
        VelmoDataModelSingleton::sharedInstance()->remote().configBVO = config;
        base::Dictionary params;
        if (c.withDeal) {
            auto deal = std::make_shared<VelmoDealVo>();
            deal->sourceType = c.sourceType;
            deal->detailUrl = c.detailUrl;
            // A blank wap address, as in the checks after the loop.
            deal->wapUrl = "  ";
            deal->dealUrl = "http://item.market.test/1";
            params.set("deal", base::Value(deal));
        }
        if (c.dealId)
            params.set("dealId", "88");
        if (c.toTaoBao)
            params.set("_toTaoBao", "");
        auto route = QNForwardSingleton::dealDetailRoute(base::Value(params));
        // No route (the system browser) is compared as an empty string.
        EXPECT_EQ(route.value_or(""), c.route ? c.route : "") << c.name;
    }

    // The outside page prefers the wap address unless it is blank, and only web addresses leave.
    auto deal = std::make_shared<VelmoDealVo>();
    deal->wapUrl = "  ";
    deal->dealUrl = "http://item.market.test/1";
    // A blank wap address falls back to dealUrl, which opens. A javascript wap address opens
    // nothing, so only one external open is recorded.
    QNForwardSingleton::sharedInstance()->openDealDetailPage(base::Value(base::Dictionary { { "deal", base::Value(deal) } }));
    deal->wapUrl = "javascript:alert(1)";
    QNForwardSingleton::sharedInstance()->openDealDetailPage(base::Value(base::Dictionary { { "deal", base::Value(deal) } }));
    EXPECT_EQ(ui::Application::shared().openedExternal(), (std::vector<std::string> { "http://item.market.test/1" }));
}

TEST_F(RouterTest, SignInForwarderReloadsOrOpensTheCallingWebPage)
{
    auto router = QNForwardSingleton::sharedInstance();
    // Signed in: "isreload" opens a new interaction page, otherwise the calling page reloads.
    auto user = std::make_shared<KDUserVo>();
    user->userId = "7";
    VelmoDataModelSingleton::sharedInstance()->session().user = user;
    base::Value reload = base::Dictionary { { "url", "http://m.test/next" } };
    // Signed in and without "isreload": the calling root page loads the address.
    router->login()->openLoginPage(reload, [](base::Value const&) {});
    EXPECT_EQ(root->loaded, (std::vector<std::string> { "http://m.test/next" }));
    base::Value newPage = base::Dictionary { { "url", "http://m.test/new" }, { "isreload", "1" } };
    router->login()->openLoginPage(newPage, [](base::Value const&) {});
    clock().advance(1);
    // With "isreload" a new interaction page is pushed instead, giving two controllers.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    // Signed out: the sign-in page, modal; after a sign-in the calling page gets its address.
    navigation->popToRootViewController(false);
    clock().advance(1);
    VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
    int completions = 0;
    base::Value params = base::Dictionary { { "url", "http://m.test/after" } };
    router->login()->openLoginPage(params, [&](base::Value const&) { ++completions; });
    clock().advance(1);
    // The completion has already run once, right after the sign-in sheet was presented.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(params[VelmoForwardSegue::modalKey].text(), "");
    auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(sheet);
    auto login = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(sheet->topViewController());
    ASSERT_TRUE(login);
    // A "loginOK" entry in the go-back parameters marks the sign-in as done; going back then has
    // the root load the waiting address.
    login->goBackParams().set("loginOK", "");
    login->goBack(false);
    clock().advance(1);
    EXPECT_EQ(root->loaded.back(), "http://m.test/after");
}

TEST_F(RouterTest, AnOpenedPageReloadsTheInteractionPageBeneathWhenItAsks)
{
    auto router = QNForwardSingleton::sharedInstance();
    int completions = 0;
    // The opened page is a new WebPage pushed over root, with the address as its parameter.
    router->open()->openPage(base::Value(base::Dictionary { { "url", "http://m.test/2" } }), [&](base::Value const&) { ++completions; });
    clock().advance(1);
    EXPECT_EQ(completions, 1);
    auto opened = std::dynamic_pointer_cast<WebPage>(navigation->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_NE(opened, root);
    EXPECT_EQ(opened->given.back()["url"].text(), "http://m.test/2");
    // With backReload answering true, going back reloads the page beneath exactly once.
    opened->reloadBeneath = true;
    opened->goBack(false);
    clock().advance(1);
    EXPECT_EQ(root->reloads, 1);
}

// The shared code's router keeps a registry of the sibling app's pages. The app fills none of its
// entries, so each reads empty; an entry set is held by the router itself.
static_assert(testing_support::isOneInstance<QNForwardSingleton> && testing_support::isOneInstance<VelmoForwardSingleton>);

// Only the shared routers exist: made by name there is none, so no second router without the
// forwarders stands beside the one that has them.
TEST_F(RouterTest, TheRoutersAreNeverMadeByName)
{
    auto router = QNForwardSingleton::sharedInstance();
    // The class registry makes neither router by name, so both stay reachable only through
    // sharedInstance.
    for (auto const* name : { "QNForwardSingleton", "VelmoForwardSingleton" })
        EXPECT_FALSE(base::ClassRegistry::shared().create(name)) << name;
    EXPECT_EQ(QNForwardSingleton::sharedInstance(), router);
    // The shared router has all three forwarders.
    EXPECT_TRUE(router->login() && router->open() && router->share());
}

// The router's window: the keyboard's when there is one, else the application's first.
TEST_F(RouterTest, TheRoutersWindowIsTheApplicationsFirst)
{
    auto router = QNForwardSingleton::sharedInstance();
    auto windows = ui::Application::shared().windows();
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(router->window(), windows.front());
    auto later = ui::Window::create(ui::Screen::main().bounds());
    later->makeKeyAndVisible();
    // A later window that becomes key does not change the answer.
    EXPECT_EQ(router->window(), windows.front());
}

// Recomputing drops the result, but the controller found is stored.
TEST_F(RouterTest, ResettingTheRoutersNavigationFindsTheCurrentOne)
{
    auto router = QNForwardSingleton::sharedInstance();
    auto other = kd::KDNavigationViewCTL::create(ui::ViewController::make<Page>());
    // The router is given some other controller, then reset.
    router->setNavigationController(other);
    router->resetNavigationController();
    // Changing the window's root after the reset leaves the stored answer in place.
    window->setRootViewController(ui::ViewController::make<Page>());
    EXPECT_EQ(router->navigationController(), navigation);
}

// The page controller holder follows the key window: with none, the controller it held is
// dropped rather than answered as the current one.
TEST_F(RouterTest, ThePageControllerHolderFollowsTheKeyWindow)
{
    auto holder = VelmoPageController::shareInstance();
    EXPECT_EQ(holder->navigationController(), navigation);
    // Dropping the only window leaves no key window, as asserted next.
    window.reset();
    ASSERT_FALSE(ui::Application::shared().keyWindow());
    EXPECT_FALSE(holder->navigationController());
    // Asked a second time the answer is still empty, so the held controller really was dropped.
    EXPECT_FALSE(holder->navigationController());
}

TEST_F(RouterTest, TheSharedRoutersRegistryIsEmptyAndHoldsWhatIsSet)
{
    auto router = VelmoForwardSingleton::sharedInstance();
    // Every registry entry is read, and each must be unset.
    std::pair<char const*, bool> const entries[] = {
        { "share", bool(router->share()) },
        { "deal", bool(router->deal()) },
        { "address", bool(router->address()) },
        { "passport", bool(router->passport()) },
        { "web", bool(router->web()) },
        { "setting", bool(router->setting()) },
        { "barcode", bool(router->barcode()) },
        { "point", bool(router->point()) },
        { "checkin", bool(router->checkin()) },
        { "personal", bool(router->personal()) },
        { "operating", bool(router->operating()) },
        { "promotion", bool(router->promotion()) },
    };
    for (auto const& [name, set] : entries)
        EXPECT_FALSE(set) << name;

    // A set entry is held and answered by the router.
    router->setBarcode(std::make_shared<Karvo2DBarcodeInterface>());
    EXPECT_TRUE(router->barcode());
}

} // namespace
