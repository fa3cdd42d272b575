/*
 * Tests the horizontal pager controller. setItems makes pages of the registered RecordingSlidePage
 * class, hands each page its item and loads it, moves pages that scroll out of bounds into a
 * recycle pool for reuse, and shows or hides the arrow buttons by position. The fixture makes the
 * pager a window's root at 320x480 so the paging scroll view has a width, and Slides logs the show
 * and hide hooks by page index. Tests scroll through the scroll view's drag calls or the arrow
 * buttons, then advance the test clock by the scroll duration so the movement finishes before
 * anything is checked.
 */
#include "framework/KDUI/KDHorizontalSlideViewCTL.h"
#include "platform/base/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/framework/KDUI/SlidePageTestSupport.h"
#include "tests/support/TestFixture.h"

#include <algorithm>

namespace {

using testing_support::RecordingSlidePage;
using testing_support::textItems;

// Records each show and hide hook as "show N" or "hide N", with N taken from kd::slidePageIndex,
// so tests can compare the exact order of the callbacks.
class Slides : public kd::KDHorizontalSlideViewCTL {
    BASE_CLASS(Slides)
public:
    void didShowPage(Page const& page) override { events.push_back("show " + std::to_string(kd::slidePageIndex(page))); }
    void didHidePage(Page const& page) override { events.push_back("hide " + std::to_string(kd::slidePageIndex(page))); }
    std::vector<std::string> events;
};

class KDHorizontalSlideViewCTLTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The page class is registered before setInstanceClass names it, since the pager makes its
        // pages by that class name.
        RecordingSlidePage::registerClass();
        window = ui::Window::create({ 0, 0, 320, 480 });
        slides = ui::ViewController::make<Slides>();
        slides->setInstanceClass(RecordingSlidePage::staticClassName());
        // The frame and the visible key window give the paging scroll view a 320-wide bounds; a
        // pager without width places no page, as the last test shows.
        slides->view()->setFrame({ 0, 0, 320, 480 });
        window->setRootViewController(slides);
        window->makeKeyAndVisible();
    }

    std::shared_ptr<RecordingSlidePage> visible(int index) const
    {
        // Null when no page is displaying at that index, and also null if the displayed page is
        // not a RecordingSlidePage.
        return std::dynamic_pointer_cast<RecordingSlidePage>(slides->getDisplayingPageForIndex(static_cast<unsigned>(index)));
    }
    // Which arrows show: "<", ">", "<>" or "".
    std::string arrows() const
    {
        // The two hidden flags give four strings; for example, left hidden and right shown gives
        // ">".
        return std::string(slides->leftArrowButton()->isHidden() ? "" : "<") + (slides->rightArrowButton()->isHidden() ? "" : ">");
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Slides> slides;
};

TEST_F(KDHorizontalSlideViewCTLTest, FirstPageIsMadeGivenItsItemAndLoaded)
{
    slides->setItems(textItems({ "a", "b", "c" }));

    auto page = visible(0);
    ASSERT_TRUE(page);
    // The order shows that the page learns its pager before it gets its item, and loads its data
    // last.
    EXPECT_EQ(page->calls, std::vector<std::string>({ "hParent", "setObject a", "loadData" }));
    auto size = slides->pagingScrollView()->bounds().size;
    EXPECT_EQ(page->view()->frame(), ui::Rect({ 0, 0 }, size));
    EXPECT_EQ(page->count("viewDidAppear"), 1);
    // Made outside the controller hierarchy.
    EXPECT_EQ(page->parentViewController(), nullptr);
    // Content width is the item count times the page width: 3 × 320 = 960.
    EXPECT_EQ(slides->pagingScrollView()->contentSize(), (ui::Size { 960, size.height }));
    EXPECT_EQ(arrows(), ">");
    EXPECT_EQ(slides->events, std::vector<std::string>({ "show 0" }));
}

TEST_F(KDHorizontalSlideViewCTLTest, PagesLeavingTheBoundsArePooledAndReused)
{
    slides->setItems(textItems({ "a", "b", "c" }));
    auto first = visible(0);
    auto const& scroll = slides->pagingScrollView();

    ASSERT_TRUE(scroll->beginDrag());
    // Dragging to x 160, half a page, brings page 1 partly into bounds, so it is made while page 0
    // still shows, and both arrows show.
    scroll->dragTo({ 160, 0 });
    auto second = visible(1);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->calls, std::vector<std::string>({ "hParent", "setObject b", "loadData" }));
    EXPECT_EQ(arrows(), "<>");
    // Ending with a rightward velocity and then advancing the deceleration time settles on page 1.
    // Page 0 is then wholly out of bounds and goes to the pool.
    scroll->endDrag({ 1, 0 });
    clock().advance(ui::ScrollView::decelerationDuration);
    EXPECT_EQ(slides->selectedPage(), 1);
    EXPECT_EQ(arrows(), "<>");
    EXPECT_EQ(slides->recycledPages(), std::vector<kd::KDHorizontalSlideViewCTL::Page>({ first }));
    // A pooled page hears only that it has gone.
    EXPECT_EQ(first->count("viewWillDisappear"), 0);
    EXPECT_EQ(first->count("viewDidDisappear"), 1);
    EXPECT_EQ(slides->events, std::vector<std::string>({ "show 0", "hide 0", "show 1" }));

    // The right arrow scrolls from page 1 to page 2, which takes the pooled page instead of making
    // a new one.
    slides->rightArrowButton()->sendActions(ui::ControlEvent::TouchUpInside);
    clock().advance(ui::ScrollView::scrollAnimationDuration);
    // A pooled page shows the last item; no third page was made, and none is told its pager twice.
    auto last = visible(2);
    EXPECT_TRUE(last == first || last == second);
    EXPECT_EQ(last->calls.back(), "loadData");
    EXPECT_EQ(std::count(last->calls.begin(), last->calls.end(), "hParent"), 1);
    // The reused page appears again.
    EXPECT_EQ(last->count("viewWillAppear"), last->count("viewDidDisappear") + 1);
    EXPECT_EQ(last->count("viewDidAppear"), last->count("viewWillAppear"));
    EXPECT_EQ(slides->recycledPages().size(), 1u);
    EXPECT_EQ(arrows(), "<");
}

TEST_F(KDHorizontalSlideViewCTLTest, ArrowsDoNotMovePastEitherEnd)
{
    struct Case {
        int items;
        int start;
        bool next;
    };
    // The cases are the last of three going forward, the first of three going back, and a single
    // item going forward. Each must leave both the offset and the selection where they were.
    for (auto const& c : { Case { 3, 2, true }, Case { 3, 0, false }, Case { 1, 0, true } }) {
        auto all = textItems({ "a", "b", "c" });
        // Keeps only the first c.items of the three items.
        slides->setItems(base::Array(all.begin(), all.begin() + c.items));
        slides->toPage(static_cast<unsigned>(c.start));
        double offset = slides->pagingScrollView()->contentOffset().x;
        c.next ? slides->nextPage() : slides->prePage();
        clock().advance(ui::ScrollView::scrollAnimationDuration);
        EXPECT_EQ(slides->pagingScrollView()->contentOffset().x, offset) << c.items << " " << c.start;
        EXPECT_EQ(slides->selectedPage(), c.start);
        if (c.items == 1) {
            // A single item leaves nowhere to go, so neither arrow shows.
            EXPECT_EQ(arrows(), "");
        }
    }
}

TEST_F(KDHorizontalSlideViewCTLTest, EmptyListTakesThePageViewsAway)
{
    slides->setItems(textItems({ "a", "b" }));
    slides->setItems({});
    EXPECT_TRUE(slides->pagingScrollView()->subviews().empty());
}

// Emptied, the pager let its pages go with their views: a list that comes after shows its page
// again instead of a blank one.
TEST_F(KDHorizontalSlideViewCTLTest, AListAfterAnEmptyOneShowsItsFirstPage)
{
    slides->setItems(textItems({ "a", "b" }));
    auto first = visible(0);
    ASSERT_TRUE(first);
    slides->setItems({});
    EXPECT_TRUE(slides->visiblePages().empty());
    EXPECT_EQ(slides->events.back(), "hide 0");

    slides->setItems(textItems({ "c", "d", "e" }));
    auto page = visible(0);
    ASSERT_TRUE(page);
    // The pager hands back the same page object it made for the first list, and it is put back
    // under the scroll view with the new first item.
    EXPECT_EQ(page, first);
    EXPECT_EQ(page->view()->superview(), slides->pagingScrollView());
    EXPECT_EQ(page->getObject(), base::Value("c"));
    EXPECT_EQ(page->calls.back(), "loadData");
    EXPECT_EQ(arrows(), ">");
}

// A pager laid out without width yet has no page under its bounds; once it has its width, it
// shows its first page.
TEST_F(KDHorizontalSlideViewCTLTest, APagerWithoutWidthPlacesNoPage)
{
    auto const& scroll = slides->pagingScrollView();
    // Zero width is tried at several x origins, so the origin does not matter once the width is
    // zero.
    for (double x : { 0.0, 1.0, 100.0 }) {
        SCOPED_TRACE(x);
        scroll->setFrame({ 0, 0, 0, 480 });
        scroll->setBounds({ x, 0, 0, 480 });
        slides->setItems(textItems({ "a", "b" }));
        EXPECT_TRUE(slides->visiblePages().empty());
        EXPECT_EQ(arrows(), "");
    }

    // With the width restored to 320, setting the items again lays out page 0 over the full
    // bounds.
    scroll->setFrame({ 0, 0, 320, 480 });
    slides->setItems(textItems({ "a", "b" }));
    auto page = visible(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->view()->frame(), (ui::Rect { 0, 0, 320, 480 }));
}

} // namespace
