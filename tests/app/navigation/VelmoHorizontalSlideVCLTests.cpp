/*
 * Exercises VelmoHorizontalSlideVCL, the paging screen of tabbed pages, using RecordingSlidePage
 * children that log each call made on them. The fixture puts a TabPages pager in a 320-by-480
 * window and gives it five text items. Setting the items places page 0 at once, which the fixture
 * keeps as first. Helpers read the displayed page for an index, the sorted indices of visible
 * pages, and a page's loadData count. TabPages logs each didShowPage index, so tests can follow
 * which tab was reported shown as scrolls, jumps and reuse move pages around.
 */
#include "app/navigation/VelmoHorizontalSlideVCL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Clock.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/framework/KDUI/SlidePageTestSupport.h"
#include "tests/support/TestFixture.h"

#include <algorithm>

namespace {

using testing_support::RecordingSlidePage;
using testing_support::textItems;

class TabPages : public app::VelmoHorizontalSlideVCL {
    BASE_CLASS(TabPages)
public:
    // Each reported page is logged by index, in order.
    void didShowPage(Page const& page) override { shown.push_back(kd::slidePageIndex(page)); }
    std::vector<int> shown;
};

class VelmoHorizontalSlideVCLTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        RecordingSlidePage::registerClass();
        window = ui::Window::create({ 0, 0, 320, 480 });
        slides = ui::ViewController::make<TabPages>();
        // Pages are created as RecordingSlidePage, so their calls can be read.
        slides->setInstanceClass(RecordingSlidePage::staticClassName());
        slides->view()->setFrame({ 0, 0, 320, 480 });
        window->setRootViewController(slides);
        window->makeKeyAndVisible();
        slides->setItems(textItems({ "a", "b", "c", "d", "e" }));
        first = visible(0);
    }

    std::shared_ptr<RecordingSlidePage> visible(int index) const
    {
        // Empty when nothing is displayed for the index.
        return std::dynamic_pointer_cast<RecordingSlidePage>(slides->getDisplayingPageForIndex(static_cast<unsigned>(index)));
    }
    std::vector<int> visibleIndices() const
    {
        std::vector<int> indices;
        for (auto const& page : slides->visiblePages())
            indices.push_back(kd::slidePageIndex(page));
        // Sorted so the checks do not depend on the order of visiblePages.
        std::sort(indices.begin(), indices.end());
        return indices;
    }
    int loads(std::shared_ptr<RecordingSlidePage> const& page) const
    {
        return static_cast<int>(std::count(page->calls.begin(), page->calls.end(), "loadData"));
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<TabPages> slides;
    std::shared_ptr<RecordingSlidePage> first;
};

TEST_F(VelmoHorizontalSlideVCLTest, PagesAreChildrenMadeWithTheirPageType)
{
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentViewController(), slides);
    EXPECT_EQ(first->paramDict()["pageType"].toInt(), 0);
    // A newly made page gets its parent link, then its item, then one load.
    EXPECT_EQ(first->calls, std::vector<std::string>({ "hParent", "setObject a", "loadData" }));
    // Shown once: the platform told the child when its view joined, and the pager does not repeat it.
    EXPECT_EQ(first->count("viewWillAppear"), 1);
    EXPECT_EQ(first->count("viewDidAppear"), 1);
}

// The slides are the shared base screen with pages in front: its red background, no tab bar
// and no system bar once pushed, and a failed request shown as the server-error page tip.
TEST_F(VelmoHorizontalSlideVCLTest, TheSlidesAreTheSharedBaseScreen)
{
    EXPECT_TRUE(std::dynamic_pointer_cast<app::VelmoVCL>(slides));
    EXPECT_EQ(slides->view()->backgroundColor(), kd::colorWithHex(0xE63955));
    // Page views live inside the paging scroll view.
    EXPECT_EQ(first->view()->superview(), slides->pagingScrollView());

    auto pushed = ui::ViewController::make<TabPages>();
    EXPECT_TRUE(pushed->hidesBottomBarWhenPushed());
    auto navigation = kd::KDNavigationViewCTL::create(kd::KDBaseViewCTL::create());
    window->setRootViewController(navigation);
    navigation->setNavigationBarHidden(false);
    navigation->pushViewController(pushed, /*animated=*/false);
    clock().advance(1);
    // Once pushed, the pager hides the navigation bar even though it was shown.
    EXPECT_TRUE(navigation->navigationBar()->isHidden());

    kd::KDErrorDescription failure;
    failure.errorCode = 500;
    pushed->dealError(failure);
    // The server error is shown as the page tip, found by its tag.
    EXPECT_TRUE(pushed->view()->viewWithTag(kd::KDBaseViewCTL::pageTipTag));
}

TEST_F(VelmoHorizontalSlideVCLTest, NeighbourTabScrollsDirectlyAndLoadsThePage)
{
    slides->toPageAnimate(1, /*animate=*/true);
    auto second = visible(1);
    ASSERT_TRUE(second);
    // Page 0 left the bounds first, so its controller came back from the pool for page 1.
    EXPECT_EQ(second, first);
    // Reuse gives the controller a reset, the new item and one load, as the last three calls.
    EXPECT_EQ(std::vector<std::string>(second->calls.end() - 3, second->calls.end()),
        std::vector<std::string>({ "prepareForReuse", "setObject b", "loadData" }));
    // After the animation only page 1 remains, it is reported shown, and no tap is left pending.
    clock().advance(ui::ScrollView::scrollAnimationDuration);
    EXPECT_EQ(visibleIndices(), std::vector<int>({ 1 }));
    EXPECT_EQ(slides->shown.back(), 1);
    EXPECT_EQ(slides->clickedPage(), -1);
}

TEST_F(VelmoHorizontalSlideVCLTest, FarTabJumpsOnePageWidthAndSettlesOnTheAnimatedEnd)
{
    slides->toPageAnimate(4, /*animate=*/true);
    // A jump from 0 to 4 keeps a page gap of 4 while the target is put one page width away. Its
    // frame x and the offset are both 320, so pages 0 and 4 are visible together.
    EXPECT_EQ(slides->pageGap(), 4);
    EXPECT_EQ(slides->moveToPageIndex(), 4);
    auto target = visible(4);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->paramDict()["pageType"].toInt(), 4);
    EXPECT_EQ(target->parentViewController(), slides);
    // The jump's road gives no back-reference, only the item and the load.
    EXPECT_EQ(target->calls, std::vector<std::string>({ "setObject e", "loadData" }));
    EXPECT_EQ(target->view()->frame().x(), 320);
    EXPECT_EQ(slides->pagingScrollView()->contentOffset().x, 320);
    EXPECT_EQ(visibleIndices(), std::vector<int>({ 0, 4 }));
    EXPECT_EQ(slides->shown, std::vector<int>({ 0 }));

    clock().advance(ui::ScrollView::scrollAnimationDuration);
    EXPECT_EQ(slides->pageGap(), 0);
    EXPECT_EQ(visibleIndices(), std::vector<int>({ 4 }));
    // Settling removes the gap: page 4 moves to 4 × 320 = 1280, and the offset follows it.
    EXPECT_EQ(target->view()->frame().x(), 1280);
    EXPECT_EQ(slides->pagingScrollView()->contentOffset().x, 1280);
    // Page 0 went to the pool, reset and told it disappeared once.
    EXPECT_EQ(slides->recycledPages(), std::vector<app::VelmoHorizontalSlideVCL::Page>({ first }));
    EXPECT_EQ(first->calls.back(), "prepareForReuse");
    EXPECT_EQ(first->count("viewDidDisappear"), 1);
    EXPECT_EQ(slides->shown, std::vector<int>({ 0, 4 }));
    EXPECT_EQ(slides->selectedPage(), 4);
    // Settling placed nothing new and loaded nothing again.
    EXPECT_EQ(loads(target), 1);
    EXPECT_EQ(slides->clickedPage(), -1);
}

TEST_F(VelmoHorizontalSlideVCLTest, PagePlacedWhileAnotherTabIsPendingIsNotLoaded)
{
    // A tap on the current tab leaves a pending page that a swipe then passes.
    slides->toPageAnimate(0, /*animate=*/true);
    // A tap on the tab already shown leaves page 0 pending.
    EXPECT_EQ(slides->clickedPage(), 0);
    auto const& scroll = slides->pagingScrollView();
    ASSERT_TRUE(scroll->beginDrag());
    // Dragging half a page (160) places page 1, but no load happens while another tab is pending;
    // the pending tap is then cleared.
    scroll->dragTo({ 160, 0 });
    auto second = visible(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(loads(second), 0);
    EXPECT_EQ(slides->clickedPage(), -1);
    // Released with a rightward velocity, the drag settles on page 1, which is reported shown.
    scroll->endDrag({ 1, 0 });
    clock().advance(ui::ScrollView::decelerationDuration);
    EXPECT_EQ(slides->shown.back(), 1);
}

TEST_F(VelmoHorizontalSlideVCLTest, NewListReachesTheShownPageWithoutAReload)
{
    // With two new items, the shown page keeps its controller and gets "x" without a new load.
    slides->setItems(textItems({ "x", "y" }));
    EXPECT_EQ(visible(0), first);
    EXPECT_EQ(first->calls.back(), "setObject x");
    EXPECT_EQ(loads(first), 1);

    // The same item again is not handed over a second time.
    auto count = first->calls.size();
    // Tiling again hands nothing over, so the call log does not grow.
    slides->tilePages();
    EXPECT_EQ(first->calls.size(), count);
}

TEST_F(VelmoHorizontalSlideVCLTest, AfterAnUnloadANewListStartsAtTheFirstPage)
{
    slides->toPage(3);
    // The unload clears the pending tap, so the new list starts again at page 0 with only that
    // page visible.
    slides->viewDidUnload();
    EXPECT_EQ(slides->clickedPage(), -1);
    slides->setItems(textItems({ "a", "b", "c", "d", "e" }));
    EXPECT_EQ(slides->selectedPage(), 0);
    EXPECT_EQ(visibleIndices(), std::vector<int>({ 0 }));
}

} // namespace
