/*
 * Tests move a ScrollView in two ways: by direct drag calls (beginDrag, dragTo or dragBy, endDrag)
 * and through its pan recogniser. They then advance the test clock by the view's deceleration or
 * page-settle duration so the motion can finish. A Recorder delegate turns each callback into a
 * string, so a test can compare the exact order of calls; events() drops the did-scroll entries
 * when only the drag lifecycle matters. Case tables cover rubber banding past an edge, inset-based
 * pull-to-refresh, paging, animated offsets, scrollRectToVisible, locking drags to one axis and a
 * subclass vetoing its own pan.
 */
#include "platform/base/Clock.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/TestFixture.h"

#include <sstream>

namespace {

using namespace ui;

class ScrollViewTest : public testing_support::MirelleTest { };

// Writes a point as "x,y" with default stream formatting, so 0 prints as "0" and -64.9 as "-64.9".
// The log entries and the expected strings both use it, so they always match.
std::string text(Point p)
{
    std::ostringstream out;
    out << p.x << "," << p.y;
    return out.str();
}

// Logs every call; a pull to the threshold or past it sets a 60-point top inset when the
// finger lifts, as a pull-to-refresh header does.
class Recorder : public base::Object
    , public ScrollViewDelegate {
public:
    // Holds every delegate call in call order, did-scroll entries included, each with the offset
    // at that moment.
    std::vector<std::string> log;
    // A pull counts as past the threshold when the offset is at or above 65 points beyond the top
    // edge.
    double threshold = -65;
    // When set, this replaces the end-of-drag target, so a test can check that the view settles
    // wherever the delegate sends it.
    std::optional<Point> retarget;

    void scrollViewDidScroll(ScrollView& s) override { log.push_back("didScroll " + text(s.contentOffset())); }
    void scrollViewWillBeginDragging(ScrollView&) override { log.push_back("willBeginDragging"); }
    // The target comes by reference, which lets the delegate change where the deceleration ends.
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(ScrollView&, Point velocity, Point& target) override
    {
        log.push_back("willEndDragging " + text(velocity) + " -> " + text(target));
        if (retarget)
            target = *retarget;
    }
    void scrollViewDidEndDraggingWillDecelerate(ScrollView& s, bool decelerate) override
    {
        log.push_back(std::string("didEndDragging ") + (decelerate ? "decelerate" : "stop"));
        // The comparison uses <=, so exactly -65 triggers and -64.9 does not. Because the inset
        // changes before the deceleration finishes, the view then comes to rest at -60 instead of
        // 0.
        if (s.contentOffset().y <= threshold)
            s.setContentInset({ 60, 0, 0, 0 });
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { log.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView& s) override { log.push_back("didEndDecelerating " + text(s.contentOffset())); }
    void scrollViewDidEndScrollingAnimation(ScrollView& s) override { log.push_back("didEndScrollingAnimation " + text(s.contentOffset())); }

    // The calls other than did-scroll.
    std::vector<std::string> events() const
    {
        std::vector<std::string> events;
        for (auto const& entry : log) {
            // rfind with a start position of 0 only matches at the front, so this works as a
            // starts-with test.
            if (entry.rfind("didScroll", 0) != 0)
                events.push_back(entry);
        }
        return events;
    }
};

class ScrollViewFixture : public ScrollViewTest {
protected:
    // The view is 400 tall. With the 2000-tall content set in SetUp, the largest vertical offset
    // is 2000 - 400 = 1600.
    std::shared_ptr<ScrollView> scroll = ScrollView::create({ 0, 0, 320, 400 });
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    void SetUp() override
    {
        ScrollViewTest::SetUp();
        scroll->setContentSize({ 320, 2000 });
        scroll->setDelegate(recorder);
    }
};

TEST_F(ScrollViewFixture, PullDownPastTheThresholdRestsOnTheNewInset)
{
    struct Case {
        double pull;
        bool triggers;
    } const cases[] = { { -65, true }, { -64.9, false }, { -120, true } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.pull);
        // Each case starts over with no inset, a zero offset and an empty log, so an inset left by
        // an earlier case cannot change this case's resting point.
        scroll->setContentInset({});
        scroll->setContentOffset({ 0, 0 });
        recorder->log.clear();

        ASSERT_TRUE(scroll->beginDrag());
        EXPECT_TRUE(scroll->isDragging());
        scroll->dragTo({ 0, -30 });
        // Each dragTo logs one did-scroll at once, which is why log[1] and log[2] below hold -30
        // and the pull.
        scroll->dragTo({ 0, c.pull });
        // The target logged is 0,0 because it is computed before didEndDragging sets the inset.
        // Because the offset is past the top edge, the view decelerates instead of stopping.
        scroll->endDrag({ 0, -0.5 });
        EXPECT_FALSE(scroll->isDragging());
        EXPECT_TRUE(scroll->isDecelerating());
        clock().advance(ScrollView::decelerationDuration);
        EXPECT_FALSE(scroll->isDecelerating());

        std::string rest = c.triggers ? "0,-60" : "0,0";
        EXPECT_EQ(recorder->events(), (std::vector<std::string> { "willBeginDragging", "willEndDragging 0,-0.5 -> 0,0", "didEndDragging decelerate", "willBeginDecelerating", "didEndDecelerating " + rest }));
        EXPECT_EQ(recorder->log[1], "didScroll 0,-30");
        EXPECT_EQ(recorder->log[2], "didScroll " + text({ 0, c.pull }));
        EXPECT_EQ(scroll->contentInset().top, c.triggers ? 60 : 0);
        EXPECT_EQ(text(scroll->contentOffset()), rest);
    }
}

TEST_F(ScrollViewFixture, DragEndingInsideTheContentStopsAtOnce)
{
    // An endDrag with no velocity at an offset inside the content makes the target the current
    // offset, so the view stops at once and no deceleration begins.
    scroll->beginDrag();
    scroll->dragTo({ 0, 300 });
    scroll->endDrag();
    EXPECT_EQ(recorder->events(), (std::vector<std::string> { "willBeginDragging", "willEndDragging 0,0 -> 0,300", "didEndDragging stop" }));
    EXPECT_FALSE(scroll->isDecelerating());

    // The delegate may move the target; the offset then settles there.
    recorder->log.clear();
    recorder->retarget = Point { 0, 500 };
    scroll->beginDrag();
    scroll->dragTo({ 0, 350 });
    // With a velocity of 1 the drag decelerates, and the retarget to 500 is where it finally
    // rests.
    scroll->endDrag({ 0, 1 });
    clock().advance(ScrollView::decelerationDuration);
    EXPECT_EQ(recorder->events().back(), "didEndDecelerating 0,500");
}

TEST_F(ScrollViewFixture, PagingPicksTheNearestPageInTheVelocitysDirection)
{
    scroll->setPagingEnabled(true);
    // 1280 across a 320-wide view gives four pages, starting at 0, 320, 640 and 960.
    scroll->setContentSize({ 320 * 4, 400 });
    struct Case {
        double at, velocity, page;
    } const cases[] = {
        { 330, 1, 640 },
        { 610, -1, 320 },
        { 500, 0, 640 },
        { 470, 0, 320 },
        { 1000, 1, 960 },
        { -40, -1, 0 },
    };
    // A nonzero velocity picks the next page in its direction: 330 moving right goes to 640, and
    // 610 moving left goes to 320. A zero velocity rounds to the nearest page: 500/320 ≈ 1.56
    // gives 640, and 470/320 ≈ 1.47 gives 320. Results are clamped to the first and last page, so
    // 1000 gives 960 and -40 gives 0.
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + " " + std::to_string(c.velocity));
        scroll->setContentOffset({ 0, 0 });
        scroll->beginDrag();
        scroll->dragTo({ c.at, 0 });
        scroll->endDrag({ c.velocity, 0 });
        clock().advance(ScrollView::pageSettleDuration);
        EXPECT_EQ(scroll->contentOffset().x, c.page);
    }

    // A finger pulling the first page to the right meets the rubber band and the page settles
    // back; a finger moving half a page and a bit turns the page.
    scroll->setContentOffset({ 0, 0 });
    scroll->beginDrag();
    scroll->dragBy({ -100, 0 });
    // The finger travels 100 points past the left edge and the content follows by half of that,
    // which is -50.
    EXPECT_EQ(scroll->contentOffset().x, -50);
    scroll->endDrag({ -1, 0 });
    clock().advance(ScrollView::pageSettleDuration);
    EXPECT_EQ(scroll->contentOffset().x, 0);
    scroll->beginDrag();
    // 170 is past half a page (160), so with no velocity the nearest page is the second one.
    scroll->dragBy({ 170, 0 });
    scroll->endDrag();
    clock().advance(ScrollView::pageSettleDuration);
    EXPECT_EQ(scroll->contentOffset().x, 320);
}

TEST_F(ScrollViewFixture, AnimatedOffsetsEndLaterAndScrollRectMovesMinimally)
{
    // The did-scroll with the final offset is logged at once. The end-of-animation call comes only
    // once the clock reaches 0.3 seconds: 0.29 is not enough, and one more 0.01 is.
    scroll->setContentOffset({ 0, 100 }, /*animated=*/true);
    EXPECT_EQ(recorder->log, (std::vector<std::string> { "didScroll 0,100" }));
    clock().advance(0.29);
    EXPECT_EQ(recorder->log.size(), 1u);
    clock().advance(0.01);
    EXPECT_EQ(recorder->log.back(), "didEndScrollingAnimation 0,100");

    struct Case {
        char const* name;
        Rect rect;
        double offset;
    } const cases[] = {
        { "already visible", { 0, 150, 320, 44 }, 100 },
        { "below", { 0, 600, 320, 44 }, 244 },
        { "above", { 0, 40, 320, 44 }, 40 },
        { "past the end", { 0, 1990, 320, 44 }, 1600 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->setContentOffset({ 0, 100 });
        recorder->log.clear();
        scroll->scrollRectToVisible(c.rect, false);
        EXPECT_EQ(scroll->contentOffset().y, c.offset);
        // An empty log means a rect that is already visible causes no did-scroll at all.
        EXPECT_EQ(recorder->log.empty(), c.offset == 100);
    }

    // Insets and content size leave the offset alone.
    scroll->setContentInset({ 60, 0, 0, 0 });
    scroll->setContentSize({ 320, 10 });
    // The last case left the offset at 1600, and shrinking the content to 10 does not clamp it.
    EXPECT_EQ(scroll->contentOffset().y, 1600);
}

// A scroll view that refuses to start its own pan.
class LockedScroll : public ScrollView {
public:
    // Returning false here makes beginDrag fail, as the second half of the pan test shows.
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
};

TEST_F(ScrollViewTest, PanRecogniserDrivesDragsAndSubclassesMayVetoIt)
{
    auto scroll = ScrollView::create({ 0, 0, 320, 400 });
    scroll->setContentSize({ 320, 1000 });
    auto pan = scroll->panGestureRecognizer();
    ASSERT_TRUE(pan);
    EXPECT_EQ(pan->view(), scroll);
    // The pan reports the finger's translation, which is opposite to the offset: a finger 80
    // points up gives an offset of 80.
    pan->fire(GestureState::Began, Point {});
    pan->fire(GestureState::Changed, { 0, -80 });
    EXPECT_EQ(scroll->contentOffset().y, 80);
    pan->fire(GestureState::Ended, { 0, -80 });
    EXPECT_FALSE(scroll->isDragging());

    auto locked = View::make<LockedScroll>({ 0, 0, 320, 400 });
    auto recorder = std::make_shared<Recorder>();
    locked->setDelegate(recorder);
    // When the drag is refused, later dragTo calls do nothing and the delegate hears nothing, not
    // even willBeginDragging.
    EXPECT_FALSE(locked->beginDrag());
    locked->dragTo({ 0, 50 });
    EXPECT_EQ(locked->contentOffset().y, 0);
    EXPECT_TRUE(recorder->log.empty());
}

TEST_F(ScrollViewTest, DragsFollowTheFingerInsideAndAFractionOfItPastAnEdgeThenSettleBack)
{
    // A 400-point view over a short (200) and a long (2000) list; the finger moves by `finger`
    // from `start`. Past an edge the content follows by half the finger's way, and not at all
    // when the view may not bounce there.
    struct Case {
        char const* name;
        double content;
        bool bounces, alwaysBounceVertical;
        double start, finger, expected, rest;
    } const cases[] = {
        { "long list, inside", 2000, true, false, 100, 300, 400, 400 },
        { "long list, pulled down", 2000, true, false, 0, -100, -50, 0 },
        { "long list, pulled from inside past the top", 2000, true, false, 30, -100, -35, 0 },
        { "long list, pushed past the bottom", 2000, true, false, 1600, 100, 1650, 1600 },
        { "long list, no bounce", 2000, false, false, 0, -100, 0, 0 },
        { "long list, no bounce at the bottom", 2000, false, false, 1550, 100, 1600, 1600 },
        { "short list that always bounces", 200, true, true, 0, -100, -50, 0 },
        { "short list that always bounces, pushed up", 200, true, true, 0, 100, 50, 0 },
        { "short list", 200, true, false, 0, -100, 0, 0 },
        { "short list, bounce off", 200, false, true, 0, -100, 0, 0 },
    };
    // Inside the content the offset follows the finger fully, and past an edge it follows at half.
    // From 30, a pull of -100 uses 30 points to reach 0, and the other 70 become -35. A list
    // shorter than the view has a largest offset of 0, so it only moves with alwaysBounceVertical
    // set. When bounces is false the offset is clamped at the edge, and this holds even with
    // alwaysBounceVertical.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto scroll = ScrollView::create({ 0, 0, 320, 400 });
        scroll->setContentSize({ 320, c.content });
        scroll->setBounces(c.bounces);
        scroll->setAlwaysBounceVertical(c.alwaysBounceVertical);
        scroll->setContentOffset({ 0, c.start });
        ASSERT_TRUE(scroll->beginDrag());
        // The finger's path is split into two halves so the result must not depend on step size.
        // The 30 case goes 30 → -10 → -35.
        scroll->dragBy({ 0, c.finger / 2 });
        scroll->dragBy({ 0, c.finger / 2 });
        EXPECT_DOUBLE_EQ(scroll->contentOffset().y, c.expected);
        scroll->endDrag();
        clock().advance(ScrollView::decelerationDuration);
        EXPECT_DOUBLE_EQ(scroll->contentOffset().y, c.rest);
        EXPECT_FALSE(scroll->isDecelerating());
    }
}

TEST_F(ScrollViewTest, ADragMovesOnlyAlongTheAxesTheContentOverflows)
{
    struct Case {
        char const* name;
        Size content;
        bool alwaysBounceHorizontal;
        Point expected;
    } const cases[] = {
        { "tall content", { 320, 2000 }, false, { 0, 100 } },
        { "tall content that always bounces sideways", { 320, 2000 }, true, { -20, 100 } },
        { "wide content", { 1280, 400 }, false, { -20, 0 } },
        { "content in both directions", { 1280, 2000 }, false, { -20, 100 } },
    };
    // An axis moves only when the content is larger than the view on that axis, or when the view
    // always bounces on it. The -40 across then lands past the left edge and moves -20, half of
    // it.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto scroll = ScrollView::create({ 0, 0, 320, 400 });
        scroll->setContentSize(c.content);
        scroll->setAlwaysBounceHorizontal(c.alwaysBounceHorizontal);
        scroll->beginDrag();
        scroll->dragBy({ -40, 100 });
        EXPECT_EQ(scroll->contentOffset(), c.expected);
    }

    // dragTo reaches the offset asked for where the content may go, rubber band included.
    auto scroll = ScrollView::create({ 0, 0, 320, 400 });
    scroll->setContentSize({ 320, 2000 });
    scroll->setContentInset({ 64, 0, 0, 0 });
    scroll->beginDrag();
    // The 30 across is dropped because 320-wide content does not overflow the view. The inset of
    // 64 lets -64.9 lie just 0.9 past the top.
    scroll->dragTo({ 30, -64.9 });
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, -64.9 }));
    scroll->dragTo({ 0, -130 });
    EXPECT_EQ(scroll->contentOffset().y, -130);
}

} // namespace
