/*
 * Drives a refresh footer inside a bare scroll view to check when a push past the bottom asks its
 * owner for another page, which texts and pictures it shows on the way, and where each kind of
 * closing puts it. makeList rebuilds the scroll view, footer and owner for every case and points
 * the one shared feeder at the new footer. The feeder turns the scroll view's scroll and
 * end-of-drag events into the footer's own calls, so each gesture in these tests reaches the
 * footer only through the scroll view.
 */
#include "framework/KDUI/RefreshTableFooterView.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using kd::RefreshTableFooterView;

// The footer's owner as a list screen is: it counts the pages it is asked for.
class Owner : public kd::RefreshTableFooterDelegate
    , public kd::RefreshTableFooterLastUpdatedSource {
public:
    int triggers = 0;
    bool loading = false;
    void RefreshTableFooterDidTriggerRefresh(RefreshTableFooterView&) override { ++triggers; }
    bool RefreshTableFooterDataSourceIsLoading(RefreshTableFooterView&) override { return loading; }
    // A fixed date keeps the stored last-update line the same on every run.
    base::Date RefreshTableFooterDataSourceLastUpdated(RefreshTableFooterView&) override { return base::Date { 1700000000.0 }; }
};

// Feeds the footer the scroll view's events while the view is pushed past its bottom.
class Feeder : public ui::ScrollViewDelegate {
public:
    std::weak_ptr<RefreshTableFooterView> footer;
    // Unlike the header's feeder, this one forwards at any offset, so the footer alone decides
    // whether the view is past its bottom.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override
    {
        if (auto f = footer.lock())
            f->Footer_RefreshScrollViewDidScroll(scrollView);
    }
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool) override
    {
        if (auto f = footer.lock())
            f->Footer_RefreshScrollViewDidEndDragging(scrollView);
    }
};

class RefreshTableFooterViewTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        window = ui::Window::create({ 0, 0, 320, 568 });
        window->makeKeyAndVisible();
        makeList(1000);
    }

    // A fresh 480-point-high scroll view over content of `height`, with its footer and owner.
    void makeList(double height)
    {
        // Only one list stays in the window, so events from an earlier case's view cannot reach
        // the new footer.
        if (scroll)
            scroll->removeFromSuperview();
        owner = std::make_shared<Owner>();
        scroll = ui::ScrollView::create({ 0, 0, 320, 480 });
        scroll->setContentSize({ 320, height });
        // As the lists that carry a footer do, so that a short list can be pushed up too.
        scroll->setAlwaysBounceVertical(true);
        window->addSubview(scroll);
        // The start of 3320 points down lies beyond all content used here; the tests look only at
        // where later calls move it.
        footer = RefreshTableFooterView::create({ 0, 3320, 320, 65 });
        scroll->addSubview(footer);
        footer->setDelegate(owner);
        // The feeder holds the footer weakly, so swapping lists never keeps an old footer alive
        // through it.
        feeder->footer = footer;
        scroll->setDelegate(feeder);
    }

    void pushAndRelease(double offset)
    {
        scroll->beginDrag();
        scroll->dragTo({ 0, offset });
        scroll->endDrag();
    }

    std::string status() const { return footer->_statusLabel()->text(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<RefreshTableFooterView> footer;
    std::shared_ptr<Owner> owner;
    std::shared_ptr<Feeder> feeder = std::make_shared<Feeder>();
};

// With 1000 of content in a 480-high view the lowest resting offset is 520, so 570 is exactly on
// the mark and counts for nothing while 570.5 triggers. With 100 of content the bottom is the
// view's own 480, the resting offset stays 0 and the mark is 50.
TEST_F(RefreshTableFooterViewTest, AReleaseMoreThanFiftyPointsPastTheBottomAsksForTheNextPage)
{
    // The bottom is the content's, or the view's own height when the content is shorter.
    struct Case {
        char const* name;
        double contentHeight;
        double offset;
        int triggers;
    } const cases[] = {
        { "long content, at the mark", 1000, 1000 - 480 + 50, 0 },
        { "long content, past the mark", 1000, 1000 - 480 + 50.5, 1 },
        { "short content, at the mark", 100, 50, 0 },
        { "short content, past the mark", 100, 51, 1 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        makeList(c.contentHeight);
        scroll->beginDrag();
        scroll->dragTo({ 0, c.offset });
        // The pulling state comes during the drag, before the release asks the owner for anything.
        EXPECT_EQ(footer->state(), c.triggers ? kd::RefreshPulling : kd::RefreshNormal);
        scroll->endDrag();
        EXPECT_EQ(owner->triggers, c.triggers);
        EXPECT_EQ(footer->state(), c.triggers ? kd::RefreshLoading : kd::RefreshNormal);
    }
}

TEST_F(RefreshTableFooterViewTest, ThePullTurnsTheTextsAndTheLoadingStateHoldsTheFooterInView)
{
    EXPECT_EQ(status(), "上拉加载更多");
    scroll->beginDrag();
    scroll->dragTo({ 0, 600 });
    // At 600 the view is 80 points past its 520 bottom, beyond the mark of 50.
    EXPECT_EQ(status(), "松开即可加载");
    // At 560 the view is only 40 past, so the text turns back while the finger is still down.
    scroll->dragTo({ 0, 560 });
    EXPECT_EQ(status(), "上拉加载更多");
    scroll->dragTo({ 0, 600 });
    scroll->endDrag();
    EXPECT_EQ(status(), "正在加载...");
    EXPECT_TRUE(footer->activityView()->isAnimating());
    EXPECT_TRUE(footer->_arrowImage()->isHidden());
    // While loading every scroll event holds a bottom inset of 50.
    scroll->setContentOffset({ 0, 500 });
    EXPECT_EQ(scroll->contentInset(), (ui::EdgeInsets { 0, 0, 50, 0 }));
}

TEST_F(RefreshTableFooterViewTest, WhileTheOwnerLoadsDraggingChangesNothingAndAReleaseTriggersNothing)
{
    // An owner that reports a running load makes the footer ignore both the push and the release.
    owner->loading = true;
    pushAndRelease(700);
    EXPECT_EQ(footer->state(), kd::RefreshNormal);
    EXPECT_EQ(owner->triggers, 0);
}

TEST_F(RefreshTableFooterViewTest, AfterEachClosingOrResetTheFooterWaitsOutsideTheVisibleWidth)
{
    struct Case {
        char const* name;
        double contentHeight;
        std::function<void(RefreshTableFooterView&, ui::ScrollView&)> close;
        double y;
        bool insetsCleared;
    } const cases[] = {
        { "finished loading", 1000, [](auto& f, auto& s) { f.Footer_RefreshScrollViewDataSourceDidFinishedLoading(s); }, 1000, true },
        { "stopped", 1000, [](auto& f, auto& s) { f.stopAnimate(s); }, 1000, true },
        { "reset", 1000, [](auto& f, auto& s) { f.resetToDefaultState(s); }, 1000, true },
        { "reset of short content", 100, [](auto& f, auto& s) { f.resetToDefaultState(s); }, 480, true },
        { "stopped, short content", 100, [](auto& f, auto& s) { f.stopAnimate(s); }, 100, true },
        { "reset keeping the insets", 1000, [](auto& f, auto& s) { f.setNeedResetOffsetToZero(false); f.resetToDefaultState(s); }, 1000, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        makeList(c.contentHeight);
        // Short content needs only 60 to pass its mark of 50; long content gets 600, 80 past its
        // 520 bottom.
        pushAndRelease(c.contentHeight < 480 ? 60 : 600);
        ASSERT_EQ(footer->state(), kd::RefreshLoading);
        // This move fires a scroll event while loading, so the footer sets its bottom inset before
        // the closing has to clear it.
        scroll->setContentOffset({ 0, 10 });
        c.close(*footer, *scroll);
        // An x of 320 puts the footer just beside the 320-wide view. Its y is the content height,
        // except that a reset of short content takes the view's 480 instead, while a stop keeps
        // 100.
        EXPECT_EQ(footer->frame(), (ui::Rect { 320, c.y, 320, 65 }));
        EXPECT_EQ(footer->state(), kd::RefreshNormal);
        EXPECT_FALSE(footer->activityView()->isAnimating());
        // The insets stay only when setNeedResetOffsetToZero(false) was called before the reset.
        EXPECT_EQ(scroll->contentInset() == ui::EdgeInsets {}, c.insetsCleared);
    }
}

TEST_F(RefreshTableFooterViewTest, ACompleteFooterKeepsItsLoadCompleteTextThroughAStop)
{
    // Marking the load complete leaves the state normal; completeness is a separate flag.
    footer->loadDataComplete();
    EXPECT_EQ(footer->state(), kd::RefreshNormal);
    EXPECT_TRUE(footer->IsLoadComplete());
    footer->stopAnimate(*scroll);
    EXPECT_EQ(status(), "已全部加载");
    EXPECT_TRUE(footer->IsLoadComplete());
    EXPECT_TRUE(footer->_arrowImage()->isHidden());
    // Unlike the closings above, a complete footer is not moved aside: it stays at x 0, where it
    // was created.
    EXPECT_EQ(footer->frame().minX(), 0);

    // A reset makes it a normal footer again.
    footer->resetToDefaultState(*scroll);
    EXPECT_EQ(status(), "上拉加载更多");
    EXPECT_FALSE(footer->IsLoadComplete());
    EXPECT_FALSE(footer->_arrowImage()->isHidden());
}

TEST_F(RefreshTableFooterViewTest, TheLastUpdateLineIsStoredUnderTheFootersOwnKey)
{
    // The line shown is also written to user defaults under the footer's key.
    footer->refreshLastUpdatedDate();
    EXPECT_EQ(footer->lastUpdatedLabel()->text(), "最后更新: 11/15 06:13");
    EXPECT_EQ(base::UserDefaults::standard().object(RefreshTableFooterView::lastRefreshKey), base::Value("最后更新: 11/15 06:13"));

    // With no owner to ask, the line is emptied.
    footer->setDelegate({});
    footer->refreshLastUpdatedDate();
    EXPECT_EQ(footer->lastUpdatedLabel()->text(), "");
}

TEST_F(RefreshTableFooterViewTest, StatesOutsideItsTableAreOnlyStored)
{
    // RefreshFinished is kept as the state, but the footer shows no text of its own for it.
    footer->setState(kd::RefreshFinished);
    EXPECT_EQ(footer->state(), kd::RefreshFinished);
    EXPECT_EQ(status(), "上拉加载更多");
}

} // namespace
