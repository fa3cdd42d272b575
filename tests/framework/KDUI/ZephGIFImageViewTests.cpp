/*
 * Drives ZephGIFImageView with GIF fixtures under a chosen device profile and a test clock that
 * the tests advance by hand. A frame's display time is its delay divided by a factor picked by the
 * system version, and a frame without a delay gets 0.01. On a screen of height 480 a timer steps
 * through the frames, each at its own time. On height 568 a run loop thread starts after a wait
 * and steps every frame at the first frame's time. Still images and new data stop the running
 * animation.
 */
#include "framework/KDUI/ZephGIFImageView.h"

#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "tests/support/TestFixture.h"

#include <vector>

namespace {

using kd::ZephGIFImageView;

// animated.gif: four frames with delays of 0.1 s, 0.2 s, none and 0.05 s.
class GIFViewTest : public testing_support::MirelleTest {
protected:
    static base::Data fixture(std::string const& name) { return base::FileManager::readData(fixturePath("images/" + name).string()).value(); }

    // Makes the current device a phone of the given screen height. The system version, 8.0 unless
    // given, picks the delay divisor.
    void useScreen(double height, std::string systemVersion = "8.0")
    {
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(height, std::move(systemVersion)));
    }

    // Gives the image of the indexed frame, to compare with what the view and its layer show.
    std::shared_ptr<ui::Image> frameImage(ZephGIFImageView const& view, int index) const { return view.imageFrameArray()[index]->image(); }
};

TEST_F(GIFViewTest, DisplayTimesAreShortenedDelays)
{
    struct Case {
        char const* systemVersion;
        std::vector<double> durations;
    };
    // On 8.0 each delay is divided by 3, and on 6.1 by 4 (0.1 gives 0.025). The frame with no
    // delay gets 0.01 on both.
    Case const cases[] = {
        { "8.0", { 0.1 / 3, 0.2 / 3, 0.01, 0.05 / 3 } },
        { "6.1", { 0.025, 0.05, 0.01, 0.0125 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.systemVersion);
        useScreen(480, c.systemVersion);
        auto view = ZephGIFImageView::create();
        view->setData(fixture("animated.gif"));
        std::vector<double> durations;
        for (auto const& frame : view->imageFrameArray())
            durations.push_back(frame->duration());
        ASSERT_EQ(durations.size(), c.durations.size());
        for (std::size_t i = 0; i < durations.size(); ++i)
            EXPECT_DOUBLE_EQ(durations[i], c.durations[i]) << i;
    }
}

TEST_F(GIFViewTest, OnShortScreensEachFrameKeepsItsOwnTime)
{
    useScreen(480);
    auto view = ZephGIFImageView::create({ 0, 0, 4, 4 });
    view->setData(fixture("animated.gif"));
    ASSERT_EQ(view->imageFrameArray().size(), 4u);
    EXPECT_TRUE(view->animating());
    EXPECT_EQ(view->currentImageIndex(), 0);
    EXPECT_EQ(view->layer()->contents(), frameImage(*view, 0));

    struct Step {
        double advance;
        int index;
    };
    double const epsilon = 1e-6;
    // A frame changes only once its whole time has passed, so stopping epsilon short keeps the old
    // index. After frame 3's 0.05 / 3 the index wraps to 0.
    Step const steps[] = {
        { 0.1 / 3 - epsilon, 0 },
        { epsilon, 1 },
        { 0.2 / 3 - epsilon, 1 },
        { epsilon, 2 },
        { 0.01, 3 },
        { 0.05 / 3, 0 },
    };
    for (auto const& step : steps) {
        clock().advance(step.advance);
        EXPECT_EQ(view->currentImageIndex(), step.index);
        EXPECT_EQ(view->layer()->contents(), frameImage(*view, step.index));
    }
}

TEST_F(GIFViewTest, PausingStopsTheTimerAndResumingShowsTheNextFrame)
{
    useScreen(480);
    auto view = ZephGIFImageView::create();
    view->setData(fixture("animated.gif"));
    clock().advance(0.1 / 3);
    ASSERT_EQ(view->currentImageIndex(), 1);

    // Pausing drops the timer, so a later clock advance leaves frame 1 showing.
    view->setAnimating(false);
    EXPECT_FALSE(view->timer());
    clock().advance(1);
    EXPECT_EQ(view->currentImageIndex(), 1);

    // Resuming moves to the next frame at once instead of waiting out the rest of frame 1.
    view->setAnimating(true);
    EXPECT_EQ(view->currentImageIndex(), 2);
    ASSERT_TRUE(view->timer());
    EXPECT_TRUE(view->timer()->isValid());

    // A still image stops the animation and drops the frames.
    auto still = ui::Image::withColor(ui::Color::black());
    view->setImage(still);
    EXPECT_EQ(view->image(), still);
    EXPECT_TRUE(view->imageFrameArray().empty());
    EXPECT_FALSE(view->animating());
    EXPECT_FALSE(view->timer());
    clock().advance(1);
    EXPECT_EQ(view->currentImageIndex(), 2);
}

TEST_F(GIFViewTest, DataOfFewerThanTwoFramesIsAStillImage)
{
    for (double height : { 480.0, 568.0 }) {
        useScreen(height);
        auto view = ZephGIFImageView::create();
        view->setData(fixture("still.gif"));
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->pixelWidth(), 2);
        EXPECT_TRUE(view->imageFrameArray().empty());
        EXPECT_FALSE(view->animating());
        EXPECT_FALSE(view->timer());
        clock().advance(1);
        // Even after a second no thread starts on either height.
        EXPECT_FALSE(view->runLoopFlag());

        // Nil data changes nothing; data that is no picture leaves no picture.
        view->setData(std::nullopt);
        EXPECT_TRUE(view->image());
        view->setData(base::Data { 'n', 'o', 'p', 'e' });
        EXPECT_FALSE(view->image());
    }
}

TEST_F(GIFViewTest, OnTallScreensAThreadAdvancesEveryFrameAtTheFirstFramesTime)
{
    useScreen(568);
    auto view = ZephGIFImageView::create();
    view->setData(fixture("animated.gif"));
    // Until 0.1 s have passed nothing is shown (index -1) and no thread runs. The next 1e-6 s
    // starts it.
    clock().advance(0.1 - 1e-6);
    EXPECT_EQ(view->currentImageIndex(), -1);
    EXPECT_FALSE(view->runLoopFlag());

    clock().advance(1e-6);
    EXPECT_TRUE(view->runLoopFlag());
    auto showing = [&](int index) {
        // Spins the main run loop until the thread has moved the view to the given index, with a
        // limit of 10, and returns whether it got there.
        return base::RunLoop::main().runUntil([&] { return view->currentImageIndex() == index; }, 10);
    };
    ASSERT_TRUE(showing(0));
    EXPECT_EQ(view->image(), frameImage(*view, 0));
    EXPECT_FALSE(view->timer());

    // Frame 1 stays 0.2 / 3 s on its own, but here for the first frame's 0.1 / 3 s.
    clock().advance(0.1 / 3);
    ASSERT_TRUE(showing(1));
    clock().advance(0.1 / 3);
    ASSERT_TRUE(showing(2));
    EXPECT_EQ(view->layer()->contents(), frameImage(*view, 2));

    // New data ends the thread before anything else starts.
    view->setData(fixture("still.gif"));
    EXPECT_FALSE(view->runLoopFlag());
    EXPECT_FALSE(view->myRunLoop());
}

} // namespace
