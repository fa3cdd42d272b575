/*
 * Tests the start-up advert that VelmoStartSingleton lays over a window. The first sharedInstance
 * call builds and shows it, later calls hand back the same object, and an Owner delegate counts
 * closes and detail openings. Each test drives touches and taps through ui::Input, then moves the
 * fixture clock by the singleton's own durations so that slides finish. TearDown resets the
 * singleton so the next test builds a new one. A close sets the hasStartInfoFirstKey default, and
 * that flag later decides whether a failed picture falls back to the launch image.
 */
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/startup/VelmoStartInfoVo.h"
#include "app/startup/advert/VelmoStartSingleton.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "tests/app/startup/StartupServicesTest.h"

using namespace app;

namespace {

// Delegate that only counts callbacks, so tests can check whether a close or a detail opening was
// reported and how many times.
struct Owner : VelmoStartSingletonDelegate {
    int closed = 0;
    int details = 0;
    void bigBannerClosed() override { ++closed; }
    void bigBannerDetailWillShow() override { ++details; }
};

// The window is the size of the screen, and the advert is expected to cover it exactly, so every
// frame check below is in these 320 by 568 points.
class StartAdvertTest : public startup_testing::StartupServicesTest {
protected:
    static constexpr double width = 320;
    static constexpr double height = 568;

    void SetUp() override
    {
        StartupServicesTest::SetUp();
        window = ui::Window::create({ { 0, 0 }, { width, height } });
        window->makeKeyAndVisible();
        owner = std::make_shared<Owner>();
    }
    void TearDown() override
    {
        // Reset before the window goes, so no advert outlives the window it was shown in and the
        // next test's first sharedInstance call builds a new advert.
        VelmoStartSingleton::resetForTesting();
        window.reset();
        StartupServicesTest::TearDown();
    }
    // A banner record with a picture URL taken from its title, so the fallback test can match the
    // exact URL; bannerId stays empty unless given.
    static std::shared_ptr<VelmoStartInfoVo> record(char const* title, base::Value bannerId = {})
    {
        auto made = std::make_shared<VelmoStartInfoVo>();
        made->title = title;
        made->bigImageUrl = std::string("http://img.test/") + title + ".jpg";
        made->bannerId = std::move(bannerId);
        made->type = 1;
        made->wapUrl = "http://m.test/act";
        return made;
    }
    // The delegate is set after sharedInstance returns, so anything the advert reports while it is
    // being built reaches no Owner.
    std::shared_ptr<VelmoStartSingleton> showAdvert(std::shared_ptr<VelmoStartInfoVo> const& shown)
    {
        auto advert = VelmoStartSingleton::sharedInstance(window, shown);
        advert->setDelegate(owner);
        return advert;
    }
    // A drag of the advert from (200, 300) by dx, not yet released.
    std::shared_ptr<ui::Touch> drag(double dx)
    {
        auto touch = ui::Input::beginTouch(window, { 200, 300 });
        ui::Input::moveTouch(touch, { 200 + dx, 300 });
        return touch;
    }
    // The advert raises its window to one level above the status bar while it is shown; this
    // checks that level and nothing else.
    static bool raised(ui::Window const& window) { return window.windowLevel() == ui::WindowLevel::StatusBar + 1; }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Owner> owner;
};

TEST_F(StartAdvertTest, TheFirstCallShowsTheAdvertAndLaterOnesKeepIt)
{
    auto advert = showAdvert(record("first"));
    // A second record is ignored once an advert exists; the same object comes back, still holding
    // the first record.
    EXPECT_EQ(VelmoStartSingleton::sharedInstance(window, record("second")), advert);
    EXPECT_EQ(advert->startInfoVo()->title, "first");
    EXPECT_TRUE(raised(*window));
    EXPECT_EQ(advert->newsView()->frame(), (ui::Rect { { 0, 0 }, { width, height } }));
    // The tab starts just off the right edge: x = 320 and y = 568 - 172 = 396, 16 wide and 74
    // tall.
    EXPECT_EQ(advert->buttonView()->frame(), (ui::Rect { { width, height - 172 }, { 16, 74 } }));
    // The detail button stays hidden until the picture has loaded.
    EXPECT_TRUE(advert->newsView()->detailButton()->isHidden());

    // After the hint's delay and its run, the drag image rests 100 points in from the right edge,
    // at x = 220.
    clock().advance(VelmoStartSingleton::hintDelay + VelmoStartSingleton::hintDuration);
    EXPECT_EQ(advert->newsView()->dragImageView()->frame().x(), width - 100);
}

// Pushed aside, pulled back by the tab, pushed aside again by a leftward drag; the skip button
// after a drag that ended closes without moving anything.
TEST_F(StartAdvertTest, DragsCloseAndTheTabPullsBack)
{
    auto advert = showAdvert(record("first"));
    auto news = advert->newsView();
    // A rightward move from the home position does not shift the advert, yet releasing it still
    // closes the advert.
    auto touch = drag(40); // can't move right from home, but the first release closes
    EXPECT_EQ(news->frame().x(), 0);
    ui::Input::endTouch(touch);
    // The close is reported only when the slide ends, not on release.
    EXPECT_EQ(owner->closed, 0);
    clock().advance(VelmoStartSingleton::slideDuration);
    EXPECT_EQ(news->frame().x(), -width);
    // Once the advert is fully off to the left, the tab sits at x = 0 and the window drops back to
    // its normal level.
    EXPECT_EQ(advert->buttonView()->frame().x(), 0);
    EXPECT_FALSE(raised(*window));
    EXPECT_EQ(owner->closed, 1);
    EXPECT_TRUE(base::UserDefaults::standard().boolean(VelmoStartSingleton::hasStartInfoFirstKey));

    ASSERT_TRUE(ui::Input::tap(advert->buttonView()));
    clock().advance(VelmoStartSingleton::slideDuration);
    EXPECT_EQ(news->frame().x(), 0);
    EXPECT_EQ(advert->buttonView()->frame().x(), width);
    EXPECT_TRUE(raised(*window));

    touch = drag(-50);
    // The advert and the tab move together with the finger: both are 50 points left, the tab at
    // 320 - 50 = 270.
    EXPECT_EQ(news->frame().x(), -50);
    EXPECT_EQ(advert->buttonView()->frame().x(), width - 50);
    ui::Input::endTouch(touch);
    clock().advance(VelmoStartSingleton::slideDuration);
    EXPECT_EQ(news->frame().x(), -width);
    EXPECT_EQ(owner->closed, 2);

    ASSERT_TRUE(ui::Input::tap(advert->buttonView()));
    clock().advance(VelmoStartSingleton::slideDuration);
    ASSERT_TRUE(ui::Input::tap(news->skipOverButton()));
    // With the advert at home after a drag has ended, skip reports the close without any slide,
    // and the frame stays at x = 0.
    EXPECT_EQ(owner->closed, 3); // at once
    EXPECT_EQ(news->frame().x(), 0);
}

// Once a drag has opened the tab, it stays open: any later release of it pulls the advert back,
// a leftward one too.
TEST_F(StartAdvertTest, AfterADragHasOpenedTheTabAnyReleaseOfItPullsTheAdvertBack)
{
    auto advert = showAdvert(record("first"));
    auto news = advert->newsView();
    auto tab = advert->buttonView();
    // Drags from the tab's current centre by dx and releases, then lets the slide finish.
    auto dragTab = [&](double dx) {
        auto touch = ui::Input::beginTouch(window, ui::Point { tab->frame().midX(), tab->frame().midY() });
        ui::Input::moveTouch(touch, { ui::Point { tab->frame().midX(), tab->frame().midY() }.x + dx, ui::Point { tab->frame().midX(), tab->frame().midY() }.y });
        ui::Input::endTouch(touch);
        clock().advance(VelmoStartSingleton::slideDuration);
    };
    ASSERT_TRUE(ui::Input::tap(news->skipOverButton()));
    clock().advance(VelmoStartSingleton::slideDuration);
    ASSERT_EQ(news->frame().x(), -width);

    dragTab(30);
    EXPECT_TRUE(tab->isOpen());
    EXPECT_EQ(news->frame().x(), 0);
    // A leftward drag of the advert closes it again while the tab stays open.
    ui::Input::endTouch(drag(-50));
    clock().advance(VelmoStartSingleton::slideDuration);
    ASSERT_EQ(news->frame().x(), -width);

    // Even a 5-point leftward drag of the open tab pulls the advert back, because the tab's open
    // state decides this and the direction does not.
    dragTab(-5);
    EXPECT_TRUE(tab->isOpen());
    EXPECT_EQ(news->frame().x(), 0);
}

TEST_F(StartAdvertTest, SkipOnAFreshAdvertSlidesItAway)
{
    auto advert = showAdvert(record("first"));
    ASSERT_TRUE(ui::Input::tap(advert->newsView()->skipOverButton()));
    // Skip on an untouched advert slides it away, so the close is counted only after
    // slideDuration.
    EXPECT_EQ(owner->closed, 0);
    clock().advance(VelmoStartSingleton::slideDuration);
    EXPECT_EQ(owner->closed, 1);
    EXPECT_EQ(advert->newsView()->frame().x(), -width);
}

TEST_F(StartAdvertTest, APictureThatFailsFallsBackToTheLaunchImageOnlyAfterAClose)
{
    auto advert = showAdvert(record("first"));
    auto picture = advert->newsView()->newsImageView();
    // A successful load reveals the detail button, and a failure hides it again.
    advert->imageViewDidLoadImage(*picture, nullptr);
    EXPECT_FALSE(advert->newsView()->detailButton()->isHidden());

    advert->imageViewDidFailLoadWithError(*picture, std::nullopt);
    EXPECT_TRUE(advert->newsView()->detailButton()->isHidden());
    // Before any close has set hasStartInfoFirstKey, a failure keeps the server URL on the picture
    // view.
    EXPECT_EQ(picture->urlPath(), "http://img.test/first.jpg");

    // Once a close has been recorded, the next failure swaps in the bundled launch image.
    base::UserDefaults::standard().set(VelmoStartSingleton::hasStartInfoFirstKey, true);
    advert->imageViewDidFailLoadWithError(*picture, std::nullopt);
    EXPECT_TRUE(picture->urlPath()->starts_with("bundle://Default"));
}

TEST_F(StartAdvertTest, OpeningTheDetailsRecordsItAndHandsTheOwnerABanner)
{
    // One case with a banner id and one without, each with the usage-log line it should produce.
    struct Case {
        base::Value bannerId;
        std::string line;
    } const cases[] = {
        { 42, "lp|" + std::string(shortTime) + "|d:42" },
        { {}, "lp|" + std::string(shortTime) + "|" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts from a fresh advert and a fresh Owner, so the counts of the first case
        // do not carry into the second.
        VelmoStartSingleton::resetForTesting();
        owner = std::make_shared<Owner>();
        auto shown = record("first", c.bannerId);
        auto advert = showAdvert(shown);
        // The detail button is hidden until the picture loads, so the load is reported first to
        // make the tap possible.
        advert->imageViewDidLoadImage(*advert->newsView()->newsImageView(), nullptr);
        ASSERT_TRUE(ui::Input::tap(advert->newsView()->detailButton()));
        EXPECT_EQ(storedLines().back(), c.line);
        auto const key = VelmoStartSingleton::openedKeyForUrl(*shown->bigImageUrl);
        EXPECT_TRUE(base::UserDefaults::standard().boolean(key));
        // The opened flag is stored under a key derived from the URL; the raw URL string from the
        // server is never used as a key.
        EXPECT_FALSE(base::UserDefaults::standard().contains(*shown->bigImageUrl)); // server text is no key
        clock().advance(VelmoStartSingleton::slideDuration);
        // The details callback comes only once the slide ends, and the banner handed over carries
        // the record's wapUrl.
        EXPECT_EQ(owner->details, 1);
        ASSERT_TRUE(advert->detailBannerVo());
        EXPECT_EQ(advert->detailBannerVo()->dealDetailFrom, 3);
        EXPECT_EQ(advert->detailBannerVo()->wapUrl, "http://m.test/act");
        EXPECT_FALSE(raised(*window));
    }
}

} // namespace
