#include "app/navigation/QNHorizontalSlideVCL.h"
#include "app/navigation/QNScreenChrome.h"
#include "platform/base/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/framework/KDUI/SlidePageTestSupport.h"
#include "tests/support/TestFixture.h"

#include <algorithm>

namespace {

using testing_support::RecordingSlidePage;
using testing_support::textItems;

// The paging screen with the pages it reported shown and hidden.
class RecordingSlides : public app::QNHorizontalSlideVCL {
    BASE_CLASS(RecordingSlides)
public:
    void didShowPage(Page const& page) override { shown.push_back(kd::slidePageIndex(page)); }
    void didHidePage(Page const& page) override { hidden.push_back(kd::slidePageIndex(page)); }
    std::vector<int> shown;
    std::vector<int> hidden;
};

class HorizontalSlideTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        RecordingSlidePage::registerClass();
        window = ui::Window::create({ 0, 0, 320, 480 });
        window->makeKeyAndVisible();
        show();
    }
    // A new paging screen, shown in the window.
    void show()
    {
        slides = ui::ViewController::make<RecordingSlides>();
        slides->setInstanceClass(RecordingSlidePage::staticClassName());
        slides->view()->setFrame({ 0, 0, 320, 480 });
        window->setRootViewController(slides);
    }
    void TearDown() override
    {
        window->setRootViewController(nullptr);
        MirelleTest::TearDown();
    }

    static base::Array pages(int count)
    {
        base::Array items;
        for (int index = 0; index < count; ++index)
            items.emplace_back(std::string(1, static_cast<char>('a' + index)));
        return items;
    }
    std::shared_ptr<RecordingSlidePage> visible(int index) const
    {
        return std::dynamic_pointer_cast<RecordingSlidePage>(slides->getDisplayingPageForIndex(static_cast<unsigned>(index)));
    }
    std::vector<int> visibleIndices() const
    {
        std::vector<int> indices;
        for (auto const& page : slides->visiblePages())
            indices.push_back(kd::slidePageIndex(page));
        std::sort(indices.begin(), indices.end());
        return indices;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<RecordingSlides> slides;
};

TEST_F(HorizontalSlideTest, MovesRecycleAndJumpAsTheDistanceSays)
{
    struct Case {
        int pageCount;
        int current;
        int target;
        // While the move's animation runs.
        std::vector<int> visibleDuring;
        double targetSlotDuring;
        // Once it has come to rest (a move to the page shown has no end to wait for).
        std::vector<int> visibleAfter;
        int pageGapAfter;
        std::vector<int> hidden;
        bool leftArrowShown;
        bool rightArrowShown;
    };
    Case const cases[] = {
        // A neighbour scrolls there directly: the page that leaves is reused for the target.
        { 5, 0, 1, { 1 }, 320, { 1 }, 1, { 0 }, true, true },
        { 5, 3, 4, { 4 }, 1280, { 4 }, 1, { 3 }, true, false },
        // Two pages or more: the target is placed next to the current page, one page width is
        // slid, and the end of the slide moves it to its own place.
        { 6, 1, 5, { 1, 5 }, 640, { 5 }, 0, { 1 }, true, false },
        { 6, 5, 0, { 0, 5 }, 1280, { 0 }, 0, { 5 }, false, true },
        { 3, 0, 2, { 0, 2 }, 320, { 2 }, 0, { 0 }, true, false },
        // The page shown already: nothing moves and nothing leaves.
        { 4, 2, 2, { 2 }, 640, { 2 }, 0, {}, true, true },
        { 1, 0, 0, { 0 }, 0, { 0 }, 0, {}, false, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pageCount << " pages, " << c.current << " -> " << c.target);
        show();
        slides->setItems(pages(c.pageCount));
        slides->toPage(static_cast<unsigned>(c.current));
        auto source = visible(c.current);
        ASSERT_TRUE(source);
        slides->hidden.clear();
        slides->shown.clear();

        slides->toPageAnimate(static_cast<unsigned>(c.target), /*animate=*/true);
        EXPECT_EQ(visibleIndices(), c.visibleDuring);
        auto target = visible(c.target);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->view()->frame().x(), c.targetSlotDuring);
        EXPECT_EQ(target->getObject(), base::Value(std::string(1, static_cast<char>('a' + c.target))));

        clock().advance(ui::ScrollView::scrollAnimationDuration);
        EXPECT_EQ(visibleIndices(), c.visibleAfter);
        EXPECT_EQ(slides->pageGap(), c.pageGapAfter);
        EXPECT_EQ(slides->selectedPage(), c.target);
        EXPECT_EQ(target->view()->frame().x(), 320.0 * c.target);
        EXPECT_EQ(slides->pagingScrollView()->contentOffset().x, 320.0 * c.target);
        EXPECT_EQ(slides->hidden, c.hidden);
        bool const moved = c.current != c.target;
        EXPECT_EQ(slides->shown, moved ? std::vector<int>({ c.target }) : std::vector<int>());
        EXPECT_EQ(!slides->leftArrowButton()->isHidden(), c.leftArrowShown);
        EXPECT_EQ(!slides->rightArrowButton()->isHidden(), c.rightArrowShown);

        // Every page that left was told it disappeared and was made ready for reuse; the target
        // appeared once for this move and loaded its item once.
        if (c.current != c.target && target != source) {
            EXPECT_EQ(source->calls.back(), "prepareForReuse");
            EXPECT_EQ(source->count("viewDidDisappear"), source->count("viewDidAppear"));
        }
        EXPECT_EQ(target->count("viewDidAppear") - target->count("viewDidDisappear"), 1);
        EXPECT_EQ(std::count(target->calls.begin(), target->calls.end(), "loadData"),
            std::count(target->calls.begin(), target->calls.end(), "prepareForReuse") + 1);
        // A tap on the page shown stays pending until a scroll ends.
        EXPECT_EQ(slides->clickedPage(), moved ? -1 : c.target);
    }
}

TEST_F(HorizontalSlideTest, RecycledPagesServeAnyIndexAndArrowsStopAtTheEnds)
{
    slides->setItems(pages(4));
    auto first = visible(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->paramDict()["pageType"].toInt(), 0);

    // Swiping on reuses the page made for 0 for page 1: no new page is made.
    auto const& scroll = slides->pagingScrollView();
    ASSERT_TRUE(scroll->beginDrag());
    scroll->dragTo({ 320, 0 });
    scroll->endDrag({ 0, 0 });
    clock().advance(ui::ScrollView::decelerationDuration);
    EXPECT_EQ(visible(1), first);
    EXPECT_EQ(first->paramDict()["pageType"].toInt(), 0);
    EXPECT_EQ(slides->recycledPages().size(), 0u);

    slides->toPage(3);
    slides->nextPage();
    clock().advance(ui::ScrollView::scrollAnimationDuration);
    EXPECT_EQ(slides->selectedPage(), 3);
    EXPECT_EQ(visibleIndices(), std::vector<int>({ 3 }));
    slides->toPage(0);
    slides->prePage();
    clock().advance(ui::ScrollView::scrollAnimationDuration);
    EXPECT_EQ(slides->selectedPage(), 0);
    EXPECT_EQ(visibleIndices(), std::vector<int>({ 0 }));

    // An empty list takes every page out of the scroll view.
    slides->setItems({});
    EXPECT_TRUE(slides->pagingScrollView()->subviews().empty());
}

// The arrows point where there is a page to go to. With one page in view the left one hides on
// the first page and the right one on the last; mid-slide (two pages in view) both show; with no
// items neither does. Asked to hide (as the end of a move does before it settles), one page in
// view leaves both shown.
TEST_F(HorizontalSlideTest, ArrowsFollowThePageInViewAndTheItems)
{
    struct Case {
        char const* name;
        int pageCount;
        int page;
        double dragTo; // < 0: no drag
        bool hide;
        char const* arrows;
    } const cases[] = {
        { "first of three", 3, 0, -1, false, ">" },
        { "middle of three", 3, 1, -1, false, "<>" },
        { "last of three", 3, 2, -1, false, "<" },
        { "the only page", 1, 0, -1, false, "" },
        { "asked to hide", 3, 0, -1, true, "<>" },
        { "mid-slide", 3, 0, 160, false, "<>" },
        { "no items", 0, 0, -1, false, "" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        show();
        slides->setItems(pages(c.pageCount));
        if (c.pageCount > 0)
            slides->toPage(static_cast<unsigned>(c.page));
        auto const& scroll = slides->pagingScrollView();
        if (c.dragTo >= 0) {
            ASSERT_TRUE(scroll->beginDrag());
            scroll->dragTo({ c.dragTo, 0 });
            ASSERT_EQ(slides->visiblePages().size(), 2u);
        }
        slides->hideArrowButton(c.hide);
        std::string const shown = std::string(slides->leftArrowButton()->isHidden() ? "" : "<") + (slides->rightArrowButton()->isHidden() ? "" : ">");
        EXPECT_EQ(shown, c.arrows);
    }
}

// The screen's status-bar view lies behind the pages: a touch on the top of a page reaches the
// page.
TEST_F(HorizontalSlideTest, ThePagesLieInFrontOfTheStatusBarView)
{
    slides->setItems(pages(2));
    auto status = slides->view()->viewWithTag(app::qnchrome::statusBarTag);
    ASSERT_TRUE(status);
    auto page = visible(0);
    ASSERT_TRUE(page);
    auto const touched = ui::Input::hitOnScreen({ 160, 10 }).view;
    ASSERT_TRUE(touched);
    EXPECT_TRUE(touched->isDescendantOf(page->view().get())) << touched->className();
}

} // namespace
