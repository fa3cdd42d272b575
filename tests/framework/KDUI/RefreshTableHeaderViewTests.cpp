/*
 * Drives a pull-to-refresh header inside a bare scroll view to check the pull distance that
 * triggers a refresh, the texts, arrow and spinner of each state, the top inset that holds it
 * open, and its closings. makeList gives each case a fresh scroll view, header and owner, and
 * points the one shared feeder at the new header. The feeder passes scroll events on only while
 * the view is pulled above its top, as a list controller would. Timed effects are read after
 * advancing the fixture's clock, and animations through the transaction and animator records.
 */
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <cmath>

namespace {

using kd::RefreshTableHeaderView;

// The header's owner as a list screen is: it counts the refreshes it is asked for and answers
// whether one runs.
class HeaderOwner : public kd::RefreshTableHeaderDelegate {
public:
    int triggers = 0;
    bool loading = false;
    // Counts triggers so a test can tell a refresh request from a mere change of state.
    void refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView&) override { ++triggers; }
    // Answering true lets a test show that the header ignores gestures while its owner is busy.
    bool refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView&) override { return loading; }
};

// An owner that also knows when the list was last updated.
class DatingOwner : public HeaderOwner
    , public kd::RefreshTableHeaderLastUpdatedSource {
public:
    base::Date date;
    // Returns whatever date the test stored, so the test controls the last-update line.
    base::Date refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView&) override { return date; }
};

// Feeds the header the scroll view's events, as the list controllers do.
class ScrollFeeder : public ui::ScrollViewDelegate {
public:
    std::weak_ptr<RefreshTableHeaderView> header;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override
    {
        // The check for a negative offset means that scrolling within the content, or a release
        // below the top, never reaches the header.
        if (auto h = header.lock(); h && scrollView.contentOffset().y < 0)
            h->nuvoRefreshScrollViewDidScroll(scrollView);
    }
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool) override
    {
        if (auto h = header.lock(); h && scrollView.contentOffset().y < 0)
            h->nuvoRefreshScrollViewDidEndDragging(scrollView);
    }
};

// A half turn has cosine -1 at both diagonal entries; the tolerance absorbs rounding from the sine
// and cosine that build the transform.
bool isHalfTurned(ui::Layer const& layer)
{
    auto t = layer.affineTransform();
    return std::abs(t.a + 1) < 1e-9 && std::abs(t.d + 1) < 1e-9;
}

class RefreshTableHeaderViewTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        window = ui::Window::create({ 0, 0, 320, 568 });
        window->makeKeyAndVisible();
        makeList();
    }

    // A fresh scroll view with its header, fed by the feeder, owned by a fresh owner.
    void makeList()
    {
        if (scroll)
            scroll->removeFromSuperview();
        // Each case gets an owner whose count starts at zero, replacing the one the fixture was
        // built with.
        owner = std::make_shared<HeaderOwner>();
        scroll = ui::ScrollView::create({ 0, 0, 320, 480 });
        scroll->setContentSize({ 320, 1000 });
        window->addSubview(scroll);
        // The header fills the 65 points just above the content; a null param gives the default
        // arrow-and-spinner style.
        header = RefreshTableHeaderView::create({ 0, -65, 320, 65 }, nullptr);
        scroll->addSubview(header);
        header->setDelegate(owner);
        feeder->header = header;
        scroll->setDelegate(feeder);
    }

    // A drag from the top to `offset` and back, released there.
    void pullAndRelease(double offset)
    {
        scroll->beginDrag();
        scroll->dragTo({ 0, offset });
        scroll->endDrag();
    }

    std::string status() const { return header->statusLabel()->text(); }
    bool spinnerRuns() const { return std::dynamic_pointer_cast<ui::ActivityIndicator>(header->activityView())->isAnimating(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<RefreshTableHeaderView> header;
    std::shared_ptr<HeaderOwner> owner = std::make_shared<HeaderOwner>();
    std::shared_ptr<ScrollFeeder> feeder = std::make_shared<ScrollFeeder>();
};

// The trigger is at or beyond 65 points: -64.9 falls short, while -65 and -120 both trigger. An
// open header then rests 60 down, with a matching top inset of 60.
TEST_F(RefreshTableHeaderViewTest, AReleaseAtSixtyFivePointsOrMoreTriggersAndHoldsTheHeaderOpen)
{
    struct Case {
        double pull;
        int triggers;
        int state;
        double restingOffset;
    } const cases[] = {
        { -64.9, 0, kd::RefreshNormal, 0 },
        { -65, 1, kd::RefreshLoading, -60 },
        { -120, 1, kd::RefreshLoading, -60 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.pull);
        makeList();
        pullAndRelease(c.pull);
        EXPECT_EQ(owner->triggers, c.triggers);
        EXPECT_EQ(header->state(), c.state);
        // Advancing the clock lets the opening animation finish before the resting offset is read.
        clock().advance(1);
        EXPECT_EQ(scroll->contentOffset().y, c.restingOffset);
        EXPECT_EQ(scroll->contentInset().top, -c.restingOffset);
    }
}

TEST_F(RefreshTableHeaderViewTest, ThePullTurnsTheArrowAndTheTextBothWays)
{
    EXPECT_EQ(status(), "下拉可以刷新");
    scroll->beginDrag();
    scroll->dragTo({ 0, -70 });
    EXPECT_EQ(header->state(), kd::RefreshPulling);
    EXPECT_EQ(status(), "松开即可刷新");
    // Pulling past the mark turns the arrow half round, in an animation of 0.18 seconds.
    EXPECT_TRUE(isHalfTurned(*header->arrowImage()));
    EXPECT_EQ(ui::Transaction::commits().back().animationDuration, 0.18);

    // Pulling back to -30 turns the arrow back to its start without hiding it.
    scroll->dragTo({ 0, -30 });
    EXPECT_EQ(header->state(), kd::RefreshNormal);
    EXPECT_EQ(status(), "下拉可以刷新");
    EXPECT_TRUE(header->arrowImage()->affineTransform().isIdentity());
    EXPECT_FALSE(header->arrowImage()->isHidden());
    scroll->endDrag();
    // The release came at -30, short of the mark, so nothing was asked of the owner.
    EXPECT_EQ(owner->triggers, 0);
}

TEST_F(RefreshTableHeaderViewTest, WhileTheOwnerLoadsPullingChangesNothingAndAReleaseTriggersNothing)
{
    // A busy owner keeps the header normal, so the release neither triggers nor opens an inset.
    owner->loading = true;
    pullAndRelease(-100);
    EXPECT_EQ(header->state(), kd::RefreshNormal);
    EXPECT_EQ(owner->triggers, 0);
    EXPECT_EQ(scroll->contentInset().top, 0);
}

TEST_F(RefreshTableHeaderViewTest, WhileLoadingTheTopInsetFollowsThePullUpToSixty)
{
    header->setState(kd::RefreshLoading);
    EXPECT_EQ(status(), "正在刷新...");
    EXPECT_TRUE(spinnerRuns());
    EXPECT_TRUE(header->arrowImage()->isHidden());
    // The inset equals the pull, capped at 60: -30 gives 30 and -90 gives 60. -0.5 gives 0.5, so
    // even a fraction of a point is followed.
    for (auto [offset, inset] : { std::pair { -30.0, 30.0 }, { -60.0, 60.0 }, { -90.0, 60.0 }, { -0.5, 0.5 } }) {
        scroll->setContentOffset({ 0, offset });
        EXPECT_EQ(scroll->contentInset().top, inset) << offset;
    }
}

TEST_F(RefreshTableHeaderViewTest, AFinishedLoadShowsTheMessageThenClosesInAnAnimationWhileTheStateReturnsAtOnce)
{
    // The header is opened first, so the finish starts from an open, loading header.
    pullAndRelease(-80);
    clock().advance(1);
    header->setFinishMessage("好了");
    // The finished state shows the message that was set and hides both the spinner and the arrow.
    header->setState(kd::RefreshFinished);
    EXPECT_EQ(status(), "好了");
    EXPECT_FALSE(spinnerRuns());
    EXPECT_TRUE(header->activityView()->isHidden());
    EXPECT_TRUE(header->arrowImage()->isHidden());

    // The state and insets return at once, while the visible closing is a 0.3-second animation.
    header->nuvoRefreshScrollViewDataSourceDidFinishedLoading(*scroll);
    EXPECT_EQ(header->state(), kd::RefreshNormal);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(scroll->contentInset(), ui::EdgeInsets {});
    EXPECT_EQ(ui::ViewAnimator::shared().records().back().duration, 0.3);
    EXPECT_EQ(status(), "下拉可以刷新");
    EXPECT_FALSE(header->arrowImage()->isHidden());
}

TEST_F(RefreshTableHeaderViewTest, AResetClosesAtOnceFromAnyState)
{
    pullAndRelease(-80);
    clock().advance(1);
    // The animations are counted before the reset, so the test can show that the reset adds none.
    auto animations = ui::ViewAnimator::shared().records().size();
    header->resetToDefaultState(*scroll);
    EXPECT_EQ(header->state(), kd::RefreshNormal);
    EXPECT_EQ(scroll->contentInset(), ui::EdgeInsets {});
    EXPECT_FALSE(spinnerRuns());
    EXPECT_FALSE(header->arrowImage()->isHidden());
    EXPECT_TRUE(header->arrowImage()->affineTransform().isIdentity());
    EXPECT_EQ(ui::ViewAnimator::shared().records().size(), animations);
}

TEST_F(RefreshTableHeaderViewTest, OpeningByCodeScrollsAnUnscrolledViewDown)
{
    // Called with isDragging false on a view at offset 0, the header scrolls itself 60 down and
    // starts loading. The owner is not asked, because the code that opens it is the one that
    // loads.
    header->nuvoRefreshScrollViewDidScroll(*scroll, /*isDragging=*/false);
    EXPECT_EQ(scroll->contentOffset().y, -60);
    EXPECT_EQ(header->state(), kd::RefreshLoading);
    EXPECT_EQ(scroll->contentInset().top, 60);
    EXPECT_EQ(owner->triggers, 0);
}

TEST_F(RefreshTableHeaderViewTest, TheLastUpdateLineComesFromTheOwnerAndIsStored)
{
    auto& defaults = base::UserDefaults::standard();
    // 14:13 in Shanghai, written on the 12-hour clock.
    auto dating = std::make_shared<DatingOwner>();
    dating->date = base::Date { 1700000000.0 + 8 * 3600 };
    header->setDelegate(dating);
    header->refreshLastUpdatedDate();
    // The text comes from the owner's date and is also written to user defaults under the header's
    // key.
    EXPECT_EQ(header->lastUpdatedLabel()->text(), "最后更新: 11/15 02:13");
    EXPECT_EQ(defaults.object(RefreshTableHeaderView::lastRefreshKey), base::Value("最后更新: 11/15 02:13"));

    // An owner that doesn't know empties the line and leaves the stored text alone.
    header->setDelegate(owner);
    header->refreshLastUpdatedDate();
    EXPECT_EQ(header->lastUpdatedLabel()->text(), "");
    EXPECT_EQ(defaults.object(RefreshTableHeaderView::lastRefreshKey), base::Value("最后更新: 11/15 02:13"));
}

TEST_F(RefreshTableHeaderViewTest, AHeaderWithoutAnOwnerStoresNothing)
{
    // An empty delegate leaves no one to give a date, and no one to report a load.
    header->setDelegate({});
    header->refreshLastUpdatedDate();
    // With nothing reporting a load, the pull still opens the header; the owner is never told.
    pullAndRelease(-80);
    EXPECT_EQ(header->lastUpdatedLabel()->text(), "");
    EXPECT_FALSE(base::UserDefaults::standard().contains(RefreshTableHeaderView::lastRefreshKey));
    EXPECT_EQ(header->state(), kd::RefreshLoading);
}

TEST_F(RefreshTableHeaderViewTest, TheLoadCompleteKeyMissingFromTheStringsReadsAsItself)
{
    // With no localized text for this state, the status label shows the key itself, and the arrow
    // is hidden.
    header->setState(kd::RefreshLoadComplete);
    EXPECT_EQ(status(), "list.header.loadcomplete");
    EXPECT_TRUE(header->arrowImage()->isHidden());
}

TEST_F(RefreshTableHeaderViewTest, TheSpinnerStyleSetsTheLabelColours)
{
    // The spinner style also picks the text colour: white for White, a 0.6 grey for Gray.
    header->setActivityStyle(ui::ActivityIndicatorStyle::White);
    EXPECT_EQ(header->statusLabel()->textColor(), ui::Color::whiteColor());
    EXPECT_EQ(header->lastUpdatedLabel()->textColor(), ui::Color::whiteColor());
    header->setActivityStyle(ui::ActivityIndicatorStyle::Gray);
    EXPECT_EQ(header->statusLabel()->textColor(), ui::Color::rgba(0.6, 0.6, 0.6));
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ActivityIndicator>(header->activityView())->style(), ui::ActivityIndicatorStyle::Gray);
}

TEST_F(RefreshTableHeaderViewTest, OnATabletTheArrowAndSpinnerCentreBesideTheText)
{
    base::DeviceProfile::setCurrent(base::DeviceProfile::tablet());
    auto wide = RefreshTableHeaderView::create({ 0, -65, 768, 65 }, nullptr);
    wide->setNeedsLayout();
    wide->layoutIfNeeded();
    // "下拉可以刷新": six wide characters of the bold 13-point font.
    double arrowX = (768 - (6 * 13 + 60 + 15)) / 2.0;
    EXPECT_EQ(wide->arrowImage()->frame().minX(), arrowX);
    EXPECT_EQ(wide->activityView()->frame().minX(), arrowX - 10);

    base::DeviceProfile::setCurrent(base::DeviceProfile::phone());
    auto narrow = RefreshTableHeaderView::create({ 0, -65, 320, 65 }, nullptr);
    narrow->setNeedsLayout();
    narrow->layoutIfNeeded();
    // On a phone the arrow keeps a fixed x of 25, whatever the text's width.
    EXPECT_EQ(narrow->arrowImage()->frame().minX(), 25);
}

TEST_F(RefreshTableHeaderViewTest, TheCustomStyleSpinsItsRightPictureWhileLoading)
{
    auto param = std::make_shared<kd::RefreshTableHeaderViewParam>();
    // Style 1 replaces the arrow and spinner with a left and a right picture, using the pictures
    // passed in the param.
    param->style = 1;
    param->lImage = ui::Image::withColor(ui::Color::redColor(), { 4, 4 });
    param->lImages = { ui::Image::withColor(ui::Color::blueColor(), { 4, 4 }), ui::Image::withColor(ui::Color::greenColor(), { 4, 4 }) };
    param->rImage = ui::Image::withColor(ui::Color::black(), { 2, 2 });
    auto custom = RefreshTableHeaderView::create({ 0, -65, 320, 65 }, param);
    // In this style neither the arrow nor the spinner exists.
    EXPECT_EQ(custom->arrowImage(), nullptr);
    EXPECT_EQ(custom->activityView(), nullptr);
    EXPECT_TRUE(custom->rightImageView()->isHidden());

    custom->setState(kd::RefreshLoading);
    EXPECT_EQ(custom->statusLabel()->text(), "正在刷新...");
    EXPECT_FALSE(custom->rightImageView()->isHidden());
    // The right picture spins under the key "shakeAnimation": one full turn (2π, as a float) every
    // 0.8 seconds.
    auto const* spin = custom->rightImageView()->layer()->animationForKey("shakeAnimation");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->keyPath, "transform.rotation.z");
    EXPECT_EQ(spin->duration, 0.8);
    EXPECT_EQ(std::get<double>(spin->to), 6.2831855);
    EXPECT_TRUE(custom->leftImageView()->isAnimating());
    // While loading, the left view cycles through lImages and its still image is cleared.
    EXPECT_EQ(custom->leftImageView()->image(), nullptr);

    custom->setState(kd::RefreshNormal);
    EXPECT_TRUE(custom->rightImageView()->isHidden());
    EXPECT_TRUE(custom->rightImageView()->layer()->animationKeys().empty());
    EXPECT_FALSE(custom->leftImageView()->isAnimating());
    // Returning to normal stops the spin and the frames, and puts lImage back as the still
    // picture.
    EXPECT_EQ(custom->leftImageView()->image(), param->lImage);
}

TEST_F(RefreshTableHeaderViewTest, AHeaderOfAnUnknownStyleKeepsItsState)
{
    // Built without a param, the header starts in the pulling state.
    auto plain = ui::View::make<RefreshTableHeaderView>(ui::Rect { 0, -65, 320, 65 });
    EXPECT_EQ(plain->state(), kd::RefreshPulling);
    plain->setStyle(7);
    // Under an unknown style the header ignores a new state and keeps the one it had.
    plain->setState(kd::RefreshLoading);
    EXPECT_EQ(plain->state(), kd::RefreshPulling);
}

} // namespace
