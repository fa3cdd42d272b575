/*
 * Drives the app's routing from one base screen held by the app's navigation controller in a key
 * window. A route is a dictionary carrying a text under VelmoForwardSegue::routeKey; ForwardTo and
 * segues resolve a "storyboard@scene" text to a screen, while an unknown storyboard or scene opens
 * nothing and logs the name. The shared router follows the navigation controller currently shown,
 * including a presented one. settle drains the main run loop and moves the fixture clock one
 * second, and each test calls it after routing so pushes and presentations finish before the
 * checks.
 */
#include "app/share/handlers/VelmoAppHandlerSelf.h"
#include "app/shell/QNPlaceholderVCL.h"
#include "app/shell/navigation/VelmoForwardSegue.h"
#include "app/shell/navigation/VelmoForwardSingleton.h"
#include "app/shell/navigation/VelmoNavigationVCL.h"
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
        m_source = kd::KDBaseViewCTL::create();
        m_navigation = app::VelmoNavigationVCL::create(m_source);
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        // Settling here lets every test start with the root already shown.
        settle();
    }

    void settle()
    {
        base::RunLoop::main().runUntilIdle();
        clock().advance(1);
    }

    static base::Value route(std::string const& text, base::Dictionary extra = {})
    {
        // The other keys of extra, such as the modal flag, are kept alongside the route text.
        extra.set(VelmoForwardSegue::routeKey, text);
        return extra;
    }

    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<ui::ViewController> m_source;
    std::shared_ptr<app::VelmoNavigationVCL> m_navigation;
};

TEST_F(RouteTest, AnUnknownSceneOpensNothingAndIsLogged)
{
    LogCapture log;
    EXPECT_FALSE(VelmoForwardSegue::ForwardTo(route("VelmoShare@VelmoNoSuchVCL"), m_source));
    // A bare unknown storyboard name fails just like an unknown scene in a known storyboard.
    EXPECT_FALSE(VelmoForwardSegue::ForwardTo(route("NoSuchStoryboard"), m_source));
    settle();
    EXPECT_EQ(m_navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(m_navigation->presentedViewController());
    EXPECT_TRUE(log.contains("VelmoNoSuchVCL"));
    EXPECT_TRUE(log.contains("NoSuchStoryboard"));
}

TEST_F(RouteTest, SeguesRouteByTheirIdentifierAndFallBackToThePlainPush)
{
    auto destination = kd::KDBaseViewCTL::create();
    auto cancelled = VelmoForwardSegue::create("VelmoShare@VelmoShareVCL", m_source, destination);
    cancelled->setCancel(true);
    // A cancelled segue pushes nothing, even with a valid route.
    cancelled->perform();
    settle();
    EXPECT_EQ(m_navigation->viewControllers().size(), 1u);

    // A valid identifier pushes a placeholder screen named after the scene, not the destination
    // passed in.
    auto routed = VelmoForwardSegue::create("VelmoShare@VelmoShareVCL", m_source, destination);
    routed->setForwardParams(base::Dictionary { { "shareVo", "x" } });
    routed->perform();
    settle();
    ASSERT_EQ(m_navigation->viewControllers().size(), 2u);
    auto page = std::dynamic_pointer_cast<app::QNPlaceholderVCL>(m_navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->sceneName(), "VelmoShareVCL");

    // An identifier that is no route falls back to pushing the given destination, whose paramDict
    // then holds the forward params.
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
    // allocWithZone yields nothing, so sharedInstance is the only way to get the router.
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
    // Trace: "a=1" sets a, "flag" has no second part and is dropped, "b=2=3" keeps only "2", and
    // "a=4" overwrites a, giving a=4 and b=2.
    auto params = app::VelmoAppHandlerSelf::getSchemeParams(net::Url::parse("fendra://open?a=1&flag&b=2=3&a=4"));
    EXPECT_EQ(params.description(), base::Value(base::Dictionary { { "a", "4" }, { "b", "2" } }).description());
}

} // namespace
