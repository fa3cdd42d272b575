/*
 * Tests a progress overlay on a key window, driven by the fixture's test clock. A table of hide
 * cases checks when the fade starts and ends and whether the overlay leaves its window. A second
 * test checks that showing again cancels a pending or running hide, and a third checks the box
 * layout and the swap to a custom view. SetUp builds a window the size of the main screen with one
 * overlay in it; the first test replaces that overlay with a fresh one for each case.
 */
#include "platform/base/Clock.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace ui;

class ProgressHudTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        window = Window::create(Screen::main().bounds());
        window->makeKeyAndVisible();
        hud = ProgressHud::create(window);
        window->addSubview(hud);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<ProgressHud> hud;
};

TEST_F(ProgressHudTest, HidingFadesOutOnTheClockAndRemovesOnlyWhenAsked)
{
    struct Case {
        char const* name;
        bool animated;
        bool removeOnHide;
        double fadeEnds; // seconds after the hide starts
    } const cases[] = {
        { "animated, removed", true, true, ProgressHud::animationDuration },
        { "animated, kept", true, false, ProgressHud::animationDuration },
        { "at once, removed", false, true, 0 },
        { "at once, kept", false, false, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own overlay so that a fade or removal from the case before carries
        // nothing over.
        hud = ProgressHud::create(window);
        window->addSubview(hud);
        hud->setRemoveFromSuperViewOnHide(c.removeOnHide);
        hud->show(/*animated=*/true);
        EXPECT_EQ(hud->frame(), window->bounds());
        EXPECT_EQ(hud->alpha(), 1);

        hud->hide(c.animated, /*delay=*/2.0);
        // With a 2-second delay nothing has changed at 1.99 s; the next 0.01 s reaches the delay
        // exactly.
        clock().advance(1.99);
        EXPECT_EQ(hud->alpha(), 1);
        clock().advance(0.01);
        // Animated cases have only begun fading at 2.0 s, so the overlay is partly visible and
        // still attached; another animationDuration finishes the fade. Instant cases are done at
        // 2.0 s.
        if (c.fadeEnds > 0) {
            EXPECT_GT(hud->alpha(), 0);
            EXPECT_EQ(hud->superview(), window);
            clock().advance(c.fadeEnds);
        }
        EXPECT_EQ(hud->alpha(), 0);
        EXPECT_EQ(hud->superview() == window, !c.removeOnHide);
        EXPECT_FALSE(hud->isShown());
    }
}

TEST_F(ProgressHudTest, ShowingAgainCancelsAPendingOrRunningHide)
{
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(/*animated=*/false);
    hud->hide(/*animated=*/true, /*delay=*/2.0);
    clock().advance(1.0);
    // This second show lands in the middle of the delay; advancing well past the old 2 s deadline
    // proves the pending hide was dropped.
    hud->show(/*animated=*/false);
    clock().advance(5.0);
    EXPECT_EQ(hud->alpha(), 1);

    hud->hide(/*animated=*/true);
    // A show right after an animated hide must stop the running fade, or the overlay would leave
    // the window, since removal on hide is on.
    hud->show(/*animated=*/true);
    clock().advance(1.0);
    EXPECT_EQ(hud->superview(), window);
    EXPECT_EQ(hud->alpha(), 1);
}

TEST_F(ProgressHudTest, BoxHoldsTheIndicatorAboveBothTextsAndWrapsTheDetails)
{
    hud->setLabelText("Loading");
    hud->setDetailsLabelText(std::string(200, 'x'));
    hud->show(/*animated=*/false);
    hud->layoutIfNeeded();

    auto spinner = std::dynamic_pointer_cast<ActivityIndicator>(hud->indicator());
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    auto box = hud->boxRect();
    // The box may add one margin on each side of this, so its width stays within the window width
    // less two margins.
    double const widest = window->bounds().width() - 4 * ProgressHud::margin;
    EXPECT_LE(box.width(), widest + 2 * ProgressHud::margin);
    // A height above one line shows that the 200-character details text wrapped.
    EXPECT_GT(hud->detailsLabel()->frame().height(), hud->detailsLabel()->font().lineHeight());
    EXPECT_LT(spinner->frame().maxY(), hud->label()->frame().y());
    EXPECT_LT(hud->label()->frame().maxY(), hud->detailsLabel()->frame().y());
    EXPECT_LE(hud->detailsLabel()->frame().maxY(), box.maxY());
    EXPECT_EQ(box.midX(), window->bounds().midX());

    // Custom-view mode shows the custom view in the spinner's place.
    auto picture = View::create({ 0, 0, 30, 30 });
    hud->setCustomView(picture);
    hud->setMode(ProgressHudMode::CustomView);
    EXPECT_EQ(hud->indicator(), picture);
    EXPECT_EQ(picture->superview(), hud);
    // The replaced spinner is taken out of the view tree, not just hidden.
    EXPECT_FALSE(spinner->superview());
}

} // namespace
