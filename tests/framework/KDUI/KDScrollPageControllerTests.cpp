/*
 * Tests for a paging controller that shows one page per item in a horizontal paging scroll view,
 * with a turned title bar above it. PagedScreen builds the pages, records each one it built and
 * the index of each page reported shown. The fixture puts a fresh screen in a 320 by 568 window
 * and keeps the scroll view and bar it exposes. Tests then set items, reload, tap titles, drag or
 * change sizes, and advance the test clock to let animations finish. Page reuse is checked by
 * comparing page objects, the pool and the count of built pages.
 */
#include "framework/KDUI/KDScrollPageController.h"
#include "framework/KDUI/KDScrollPageView.h"
#include "platform/base/Clock.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/Window.h"
#include "tests/framework/KDUI/SlidePageTestSupport.h"
#include "tests/support/TestFixture.h"

#include <algorithm>

namespace {

using testing_support::RecordingSlidePage;
using testing_support::textItems;

// Makes its pages anew unless one of the class waits in the pool, and records the pages shown.
class PagedScreen : public kd::KDScrollPageController {
    BASE_CLASS(PagedScreen)
public:
    // made holds every page this method built, so tests compare its size with the number of pages
    // shown to check reuse.
    Page pageForRowAtIndex(unsigned) override
    {
        auto page = KDBaseViewCTL::makeWithParams<RecordingSlidePage>({});
        made.push_back(page);
        return page;
    }
    // Every index gets the same identifier, the page class name, which is also the key tests read
    // from recycledPages.
    std::optional<std::string> getIdentifierByIndex(unsigned) override { return RecordingSlidePage::staticClassName(); }
    // shown lists page indices in the order didShowPage reports them.
    void didShowPage(Page const& page) override { shown.push_back(kd::slidePageIndex(page)); }

    std::vector<std::shared_ptr<RecordingSlidePage>> made;
    std::vector<int> shown;
};

class KDScrollPageControllerTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        showScreen();
    }
    // Called again inside looped cases so each case starts with a new window, screen, scroll view
    // and bar.
    void showScreen()
    {
        window = ui::Window::create({ 0, 0, 320, 568 });
        screen = ui::ViewController::make<PagedScreen>();
        screen->setViewRect({ 0, 0, 320, 568 });
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        scroll = screen->pagingScrollView();
        bar = screen->scrollPageTopBar();
    }

    // Sorted so comparisons do not depend on the order of visiblePages.
    std::vector<int> visibleIndices() const
    {
        std::vector<int> indices;
        for (auto const& page : screen->visiblePages())
            indices.push_back(kd::slidePageIndex(page));
        std::sort(indices.begin(), indices.end());
        return indices;
    }
    std::shared_ptr<RecordingSlidePage> visible(int index) const
    {
        // Null when no page is displayed at that index or it is not a RecordingSlidePage.
        return std::dynamic_pointer_cast<RecordingSlidePage>(screen->getDisplayingPageForIndex(static_cast<unsigned>(index)));
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<PagedScreen> screen;
    std::shared_ptr<kd::KDScrollPageView> scroll;
    std::shared_ptr<kd::KDScrollPageTopBar> bar;
};

TEST_F(KDScrollPageControllerTest, BarSitsUnderTheStatusBarTurnedAndThePagesFillTheRest)
{
    // The bar's frame is 320 wide and 40 high, starting at y 20, while its bounds read 40 by 320.
    // The pages take the rest: 568 minus 60 leaves 508.
    auto barFrame = bar->frame();
    EXPECT_NEAR(barFrame.x(), 0, 1e-9);
    EXPECT_NEAR(barFrame.y(), 20, 1e-9);
    EXPECT_NEAR(barFrame.width(), 320, 1e-9);
    EXPECT_NEAR(barFrame.height(), 40, 1e-9);
    EXPECT_EQ(bar->bounds().size, (ui::Size { 40, 320 }));
    EXPECT_EQ(scroll->frame(), ui::Rect(0, 60, 320, 508));
    EXPECT_TRUE(scroll->isPagingEnabled());

    screen->setItems({ base::Value(kd::KDScrollPageTopBarItem::create("News")), base::Value(kd::KDScrollPageTopBarItem::create("Deals")) });
    screen->reloadData();
    bar->layoutIfNeeded();
    // Each title takes 60 points along the bar, the first one at the left.
    EXPECT_EQ(bar->rectForRowAtIndexPath({ 0, 1 }), ui::Rect(0, 60, 40, 60));
    auto cell = std::dynamic_pointer_cast<kd::KDScrollPageTopBarCell>(bar->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(kd::topBarItemText(cell->item()).toText(), "Deals");
    // After a reload the first title is selected.
    EXPECT_EQ(bar->indexPathForSelectedRow(), ui::IndexPath({ 0, 0 }));
}

TEST_F(KDScrollPageControllerTest, ReloadShowsTheFirstPageWithItsItem)
{
    screen->setItems(textItems({ "a", "b", "c" }));
    screen->reloadData();

    // A reload builds only page 0, but the content already spans three pages of 320, that is 960.
    EXPECT_EQ(visibleIndices(), std::vector<int>({ 0 }));
    auto page = visible(0);
    EXPECT_EQ(page->view()->frame(), ui::Rect(0, 0, 320, 508));
    // The item is handed over after the page's appear calls, so it is the last call logged.
    EXPECT_EQ(page->calls.back(), "setObject a");
    EXPECT_EQ(page->count("viewWillAppear"), 1);
    EXPECT_EQ(page->count("viewDidAppear"), 1);
    EXPECT_EQ(screen->selectedPage(), 0);
    EXPECT_EQ(scroll->contentSize(), (ui::Size { 960, 508 }));

    // Emptying the list takes every page view out of the scroll view.
    screen->setItems({});
    EXPECT_TRUE(scroll->subviews().empty());
}

// Emptied, the pager let its pages go with their views: a list that comes after shows its page
// again instead of a blank paging area.
TEST_F(KDScrollPageControllerTest, AListAfterAnEmptyOneShowsItsFirstPage)
{
    screen->setItems(textItems({ "a", "b" }));
    screen->reloadData();
    auto first = visible(0);
    ASSERT_TRUE(first);
    screen->setItems({});
    EXPECT_TRUE(screen->visiblePages().empty());
    EXPECT_EQ(first->calls.back(), "prepareForReuse");

    screen->setItems(textItems({ "c", "d", "e" }));
    auto page = visible(0);
    ASSERT_TRUE(page);
    // The same page object comes back from the pool, goes back into the scroll view and gets the
    // new first item.
    EXPECT_EQ(page, first);
    EXPECT_EQ(page->view()->superview(), scroll);
    EXPECT_EQ(page->calls.back(), "setObject c");
}

TEST_F(KDScrollPageControllerTest, TappingAFarTitleJumpsOnePageWidthThenSettles)
{
    screen->setItems(textItems({ "a", "b", "c", "d", "e" }));
    screen->reloadData();
    auto first = visible(0);

    // Tapping title 4 from page 0 sets a gap of 4. Page 4 is placed at 320, in page 1's slot, so
    // the scroll moves only one page width, and only two pages have been built.
    bar->tapRow({ 0, 4 });
    EXPECT_EQ(bar->selectedIndex(), 4);
    EXPECT_EQ(screen->pageGap(), 4);
    EXPECT_EQ(visibleIndices(), std::vector<int>({ 0, 4 }));
    auto target = visible(4);
    // Placed where page 1 would be, and the scroll covers a single page.
    EXPECT_EQ(target->view()->frame().x(), 320);
    EXPECT_EQ(scroll->contentOffset().x, 320);
    EXPECT_EQ(target->calls.back(), "setObject e");
    EXPECT_EQ(screen->made.size(), 2u);

    // Once one scroll animation has run, the gap is 0 and the page and offset move to the true
    // slot, 4 × 320 = 1280.
    clock().advance(ui::ScrollView::scrollAnimationDuration);
    EXPECT_EQ(screen->pageGap(), 0);
    EXPECT_EQ(visibleIndices(), std::vector<int>({ 4 }));
    EXPECT_EQ(target->view()->frame().x(), 1280);
    EXPECT_EQ(scroll->contentOffset().x, 1280);
    // Page 0 went into the pool under its class name and was prepared for reuse.
    EXPECT_EQ(screen->recycledPages().at("RecordingSlidePage"), first);
    EXPECT_EQ(first->calls.back(), "prepareForReuse");
    EXPECT_EQ(screen->shown.back(), 4);
    EXPECT_EQ(screen->selectedPage(), 4);
    // clickedPage is back to -1 once the jump is over.
    EXPECT_EQ(screen->clickedPage(), -1);
}

TEST_F(KDScrollPageControllerTest, DraggingPagesReusesThePoolAndLeavesTheBarAlone)
{
    screen->setItems(textItems({ "a", "b", "c" }));
    screen->reloadData();
    auto first = visible(0);

    ASSERT_TRUE(scroll->beginDrag());
    // Half a page, 160, shows pages 0 and 1 together; releasing with a forward velocity settles on
    // page 1 at 320.
    scroll->dragTo({ 160, 0 });
    EXPECT_EQ(visibleIndices(), std::vector<int>({ 0, 1 }));
    scroll->endDrag({ 1, 0 });
    clock().advance(ui::ScrollView::decelerationDuration);
    EXPECT_EQ(scroll->contentOffset().x, 320);
    EXPECT_EQ(visibleIndices(), std::vector<int>({ 1 }));
    EXPECT_EQ(screen->shown.back(), 1);
    // Paging by drag leaves the bar's selection at 0.
    EXPECT_EQ(bar->selectedIndex(), 0);

    // Page 2 comes out of the pool: the page that showed "a" now shows "c".
    ASSERT_TRUE(scroll->beginDrag());
    scroll->dragTo({ 480, 0 });
    scroll->endDrag({ 1, 0 });
    clock().advance(ui::ScrollView::decelerationDuration);
    EXPECT_EQ(visible(2), first);
    EXPECT_EQ(first->calls.back(), "setObject c");
    // Two appearances and one disappearance: the page left view once and came back as page 2.
    EXPECT_EQ(first->count("viewDidAppear"), 2);
    EXPECT_EQ(first->count("viewDidDisappear"), 1);
    // The pool keeps one page per class: the later recycled page replaced nothing else.
    EXPECT_EQ(screen->recycledPages().size(), 1u);
    // Only two pages were ever built although three were shown.
    EXPECT_EQ(screen->made.size(), 2u);
}

TEST_F(KDScrollPageControllerTest, StoredPageIsKeptOnlyWhenTheNewListHasIt)
{
    struct Case {
        int itemCount;
        bool unload;
        int expectedPage;
    };
    // With 5 items the stored page 3 is kept. With 3 items there is no page 3, so page 0. After
    // viewDidUnload, page 0 is used even though the 5 items have a page 3. Each expected offset is
    // 320 per page, so page 3 gives 960.
    for (auto const& c : { Case { 5, false, 3 }, Case { 3, false, 0 }, Case { 5, true, 0 } }) {
        showScreen();
        auto all = textItems({ "a", "b", "c", "d", "e" });
        screen->setItems(all);
        screen->toPage(3);
        if (c.unload)
            screen->viewDidUnload();
        screen->setItems(base::Array(all.begin(), all.begin() + c.itemCount));
        EXPECT_EQ(screen->selectedPage(), c.expectedPage) << c.itemCount << (c.unload ? " unloaded" : "");
        EXPECT_EQ(scroll->contentOffset().x, 320 * c.expectedPage);
    }
}

TEST_F(KDScrollPageControllerTest, ReloadSelectedDataKeepsTheStoredPage)
{
    screen->setItems(textItems({ "a", "b", "c" }));
    screen->toPage(2);
    // reloadSelectedData selects the stored page 2 on the bar.
    screen->reloadSelectedData();
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_EQ(bar->indexPathForSelectedRow(), ui::IndexPath({ 0, 2 }));

    // After viewDidUnload the bar's own selection of 1 is the one the reload keeps.
    screen->viewDidUnload();
    bar->selectItem(1);
    screen->reloadSelectedData();
    EXPECT_EQ(bar->selectedIndex(), 1);
}

TEST_F(KDScrollPageControllerTest, DragsPastEitherEndAreRefusedOnlyWithTheFlagOff)
{
    screen->setItems(textItems({ "a", "b", "c" }));
    screen->reloadData();
    struct Case {
        double offset;
        double fingerVelocity;
        bool flag;
        bool begins;
    };
    // With three pages, offset 0 is the first page and 640 the last. A positive finger velocity at
    // 0 or a negative one at 640 drags past an end: refused with the flag off, allowed with it on.
    // The middle page, and dragging toward the next page from the first, begin in these cases.
    Case const cases[] = {
        { 0, 100, false, false },
        { 640, -100, false, false },
        { 0, 100, true, true },
        { 640, -100, true, true },
        { 320, 100, false, true },
        { 320, -100, false, true },
        { 0, -100, false, true },
    };
    auto const& pan = scroll->panGestureRecognizer();
    for (auto const& c : cases) {
        screen->setEnableDragToRight(c.flag);
        scroll->setContentOffset({ c.offset, 0 });
        EXPECT_EQ(pan->fire(ui::GestureState::Began, {}, { c.fingerVelocity, 0 }), c.begins) << c.offset << " " << c.fingerVelocity;
        // Cancelled in every case so the next case starts from an idle recognizer.
        pan->fire(ui::GestureState::Cancelled, ui::Point {});
    }
}

// A pager squeezed to no width (a layout pass in between) places no page as it scrolls, and a
// turn of the device then keeps it on its first page.
TEST_F(KDScrollPageControllerTest, APagerWithoutWidthPlacesNoPageAndTurnsFromTheFirst)
{
    screen->setItems(textItems({ "a", "b" }));
    screen->reloadData();
    screen->setItems({});
    screen->setItems(textItems({ "a", "b" }));
    for (double x : { 0.0, 1.0, 100.0 }) {
        SCOPED_TRACE(x);
        // Frame and bounds are both 0 wide while the x offset takes the values 0, 1 and 100.
        scroll->setFrame({ 0, 60, 0, 508 });
        scroll->setBounds({ x, 0, 0, 508 });
        screen->scrollViewDidScroll(*scroll);
        EXPECT_TRUE(screen->visiblePages().empty());
        screen->willRotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft, 0);
        // With a width of 0, pagingPosition still reports page 0 and 0 percent for each of these
        // offsets.
        auto const position = kd::pagingPosition(scroll->contentOffset().x, scroll->bounds().width());
        EXPECT_EQ(position.firstVisiblePageIndex, 0);
        EXPECT_EQ(position.percentScrolledIntoFirstVisiblePage, 0);
    }
}

} // namespace
