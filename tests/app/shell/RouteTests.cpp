#include "app/share/handlers/VelmoAppHandlerSelf.h"
#include "app/shell/navigation/VelmoForwardSingleton.h"
#include "app/shell/navigation/VelmoNavigationVCL.h"
#include "app/shell/routes/AppStoryboards.h"
#include "app/shell/routes/PlaceholderScreen.h"
#include "app/shell/routes/VelmoForwardSegue.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Url.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/Window.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFixture.h"

namespace {

using app::VelmoForwardSegue;

// A window whose root is the app's navigation controller holding one base screen, the source of
// every route below.
class RouteTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        m_window = ui::Window::create({ 0, 0, 320, 568 });
        m_source = ui::StoryboardRegistry::shared().instantiate("Main", "QNHomeCenterVCL");
        m_navigation = app::VelmoNavigationVCL::create(m_source);
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        settle();
    }

    void settle()
    {
        base::RunLoop::main().runUntilIdle();
        clock().advance(1);
    }

    static base::Value route(std::string const& text, base::Dictionary extra = {})
    {
        extra.set(VelmoForwardSegue::routeKey, text);
        return extra;
    }

    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<ui::ViewController> m_source;
    std::shared_ptr<app::VelmoNavigationVCL> m_navigation;
};

TEST_F(RouteTest, RouteStringsNameAStoryboardAndAScene)
{
    struct Case {
        char const* route;
        char const* title; // of the page made; nullptr: none
    };
    Case const cases[] = {
        { "VelmoShare@VelmoShareVCL", "VelmoShareVCL" },
        { "  VelmoShare @ VelmoShareVCL  ", "VelmoShareVCL" },
        { "QNCouponRule", "QNCouponRuleVCL" },
        { "VelmoAddress", "VelmoAddressListVCL" },
        { "VelmoAddress@VelmoAddressDetailCTL", "VelmoAddressDetailCTL" },
        { "KDBWebViewCTL@VelmoInteractionWapWebVCL", nullptr }, // checked below by class
        { "", nullptr },
        { "innerVelmoShare@VelmoShareVCL", nullptr },
        { " QNCouponRule", nullptr },
        { "VelmoShare@VelmoShareVCL@x", nullptr },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.route);
        auto page = VelmoForwardSegue::LoadViewController(route(c.route, { { "shareVo", "s" } }));
        if (std::string(c.route) == "KDBWebViewCTL@VelmoInteractionWapWebVCL") {
            EXPECT_TRUE(page);
            continue;
        }
        if (!c.title) {
            EXPECT_FALSE(page);
            continue;
        }
        auto screen = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(page);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->title(), c.title);
        EXPECT_EQ(screen->paramDict()["shareVo"].text(), "s");
    }
    EXPECT_FALSE(VelmoForwardSegue::LoadViewController(base::Dictionary {}));
}

TEST_F(RouteTest, ARouteIsPushedWithItsParametersOrPresentedModallyInANewNavigation)
{
    ASSERT_TRUE(VelmoForwardSegue::ForwardTo(route("VelmoShare@VelmoShareVCL", { { "shareVo", "v" } }), m_source));
    settle();
    ASSERT_EQ(m_navigation->viewControllers().size(), 2u);
    auto pushed = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(m_navigation->topViewController());
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->title(), "VelmoShareVCL");
    EXPECT_EQ(pushed->paramDict()["shareVo"].text(), "v");
    EXPECT_FALSE(pushed->isModelViewCTL());

    // A flag whose truth is NO pushes.
    ASSERT_TRUE(VelmoForwardSegue::ForwardTo(route("QNCouponRule", { { kd::KDBaseViewCTL::isModelKey, "" } }), pushed));
    settle();
    EXPECT_EQ(m_navigation->viewControllers().size(), 3u);

    // Modal: a new drag-back navigation controller, animated although the caller said not.
    ASSERT_TRUE(VelmoForwardSegue::ForwardTo(
        route("KDBWebViewCTL@QNSimpleWebVCL", { { kd::KDBaseViewCTL::isModelKey, "YES" }, { "urlString", "http://m.test/" } }),
        m_navigation->topViewController(), /*animated=*/false));
    settle();
    auto presented = std::dynamic_pointer_cast<kd::KDUINavigationController>(m_navigation->presentedViewController());
    ASSERT_TRUE(presented);
    auto modal = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(presented->topViewController());
    ASSERT_TRUE(modal);
    EXPECT_EQ(modal->title(), "QNSimpleWebVCL");
    EXPECT_TRUE(modal->isModelViewCTL());
    auto const& log = m_navigation->transitionLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().kind, "present");
    EXPECT_TRUE(log.back().animated);
}

TEST_F(RouteTest, AnUnknownSceneOpensNothingAndIsLogged)
{
    LogCapture log;
    EXPECT_FALSE(VelmoForwardSegue::ForwardTo(route("VelmoShare@VelmoNoSuchVCL"), m_source));
    EXPECT_FALSE(VelmoForwardSegue::ForwardTo(route("NoSuchStoryboard"), m_source));
    settle();
    EXPECT_EQ(m_navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(m_navigation->presentedViewController());
    EXPECT_TRUE(log.contains("VelmoNoSuchVCL"));
    EXPECT_TRUE(log.contains("NoSuchStoryboard"));
}

TEST_F(RouteTest, ANavigationSceneHandsTheParametersToItsFirstChildWhichIsPushed)
{
    auto& storyboards = ui::StoryboardRegistry::shared();
    storyboards.registerStoryboard("Nested", "Wrapper");
    storyboards.registerScene("Nested", "Wrapper", ui::StoryboardRegistry::navigationScene("Inner"));
    storyboards.registerScene("Nested", "Inner", ui::StoryboardRegistry::scene<app::PlaceholderScreen>());

    auto loaded = std::dynamic_pointer_cast<ui::NavigationController>(VelmoForwardSegue::LoadViewController(route("Nested", { { "k", 1 } })));
    ASSERT_TRUE(loaded);
    auto child = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(loaded->viewControllers().front());
    ASSERT_TRUE(child);
    EXPECT_EQ(child->paramDict()["k"].toInt(), 1);

    ASSERT_TRUE(VelmoForwardSegue::ForwardTo(route("Nested@Wrapper", { { "k", 2 } }), m_source));
    settle();
    auto pushed = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(m_navigation->topViewController());
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->title(), "Inner");
    EXPECT_EQ(pushed->paramDict()["k"].toInt(), 2);
}

TEST_F(RouteTest, SeguesRouteByTheirIdentifierAndFallBackToThePlainPush)
{
    auto destination = kd::KDBaseViewCTL::create();
    auto cancelled = VelmoForwardSegue::create("VelmoShare@VelmoShareVCL", m_source, destination);
    cancelled->setCancel(true);
    cancelled->perform();
    settle();
    EXPECT_EQ(m_navigation->viewControllers().size(), 1u);

    auto routed = VelmoForwardSegue::create("VelmoShare@VelmoShareVCL", m_source, destination);
    routed->setForwardParams(base::Dictionary { { "shareVo", "x" } });
    routed->perform();
    settle();
    ASSERT_EQ(m_navigation->viewControllers().size(), 2u);
    EXPECT_EQ(m_navigation->topViewController()->title(), "VelmoShareVCL");

    auto plain = VelmoForwardSegue::create("not a page", m_navigation->topViewController(), destination);
    plain->setForwardParams(base::Dictionary { { "shareVo", "y" } });
    plain->perform();
    settle();
    ASSERT_EQ(m_navigation->topViewController(), destination);
    EXPECT_EQ(destination->paramDict()["shareVo"].text(), "y");
}

TEST_F(RouteTest, TheSharedRouterFollowsTheKeyWindowAndTheScreensThatAppear)
{
    auto router = app::VelmoForwardSingleton::sharedInstance();
    EXPECT_EQ(router, app::VelmoForwardSingleton::sharedInstance());
    EXPECT_FALSE(app::VelmoForwardSingleton::allocWithZone());
    EXPECT_EQ(router->navigationController(), m_navigation);

    // What a presented navigation shows becomes current.
    ASSERT_TRUE(VelmoForwardSegue::ForwardTo(route("QNCouponRule", { { kd::KDBaseViewCTL::isModelKey, "YES" } }), m_source));
    settle();
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(m_navigation->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_EQ(router->navigationController(), presented);
    // Nothing fills the forward registry: the shared screens' requests open nothing.
    EXPECT_FALSE(router->passport);
    EXPECT_FALSE(router->web);
}

TEST(VelmoAppHandlerSelf, SchemeParamsTakeTheFirstTwoPartsOfEachPiece)
{
    auto params = app::VelmoAppHandlerSelf::getSchemeParams(net::Url::parse("fendra://open?a=1&flag&b=2=3&a=4"));
    EXPECT_EQ(params.description(), base::Value(base::Dictionary { { "a", "4" }, { "b", "2" } }).description());
}

} // namespace
