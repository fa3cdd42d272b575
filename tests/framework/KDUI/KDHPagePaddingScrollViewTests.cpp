/*
 * Tests the horizontal page deck: a paging scroll view narrower than the deck and centred in it,
 * with only the selected page and its neighbours loaded. Cards is the data source and delegate,
 * hands out reused pages tagged with their index and records every callback, so placement, reuse
 * and event order can be read back. The tests cover selection, dimming by distance from the
 * centre, drags and taps, inserting and reloading pages, and the check that refuses updates which
 * disagree with the page count.
 */
#include "framework/KDUI/KDHPagePaddingScrollView.h"
#include "framework/KDUI/KDPaddingPageView.h"

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/support/TestFixture.h"

#include <set>

namespace {

using Deck = kd::KDHPagePaddingScrollView;
using kd::KDPaddingPageView;

// The paging viewport's width for a 320-wide deck; pages are spaced this far apart and the
// viewport is inset (320 - 262) / 2 = 29 on each side.
constexpr double viewport = 262;

// Pages tagged with their index, reused under "card" whenever the deck has one to give.
class Cards : public kd::KDHPagePaddingScrollViewDataSource
    , public kd::KDHPagePaddingScrollViewPageCount
    , public kd::KDHPagePaddingScrollViewDelegate {
public:
    // The page count returned to the deck; tests change it before an insert or reload to stand for
    // the new data.
    int count = 5;
    std::vector<int> asked;
    // Every page ever created, so a test can show that pages are reused rather than made anew.
    std::set<ui::View*> made;
    std::vector<std::string> events;

    int numberOfPagesInScrollView(Deck&) override { return count; }
    std::shared_ptr<ui::View> pageScrollViewViewForPageAtIndex(Deck& deck, int index) override
    {
        asked.push_back(index);
        // A free page under "card" is taken first, and a new one is made only when none is free.
        auto page = deck.dequeueReusablePageWithIdentifier("card");
        if (!page) {
            auto card = KDPaddingPageView::create();
            card->setReuseIdentifier("card");
            made.insert(card.get());
            page = card;
        }
        // The tag is reset on every hand-out, so a reused page reports its new index.
        page->setTag(index);
        return page;
    }
    void pageScrollViewDidSelectPageAtIndex(Deck&, int index) override { events.push_back("select " + std::to_string(index)); }
    void pageScrollViewWillScrollToPageAtIndex(Deck&, std::shared_ptr<ui::View> const& page, int index) override
    {
        events.push_back("will " + std::to_string(index) + "/" + std::to_string(page->tag()));
    }
    void pageScrollViewDidScrollToPageAtIndex(Deck&, std::shared_ptr<ui::View> const& page, int index) override
    {
        events.push_back("did " + std::to_string(index) + "/" + std::to_string(page->tag()));
    }
    void pageScrollViewWillBeginDragging(Deck&) override { events.push_back("drag"); }
    void pageScrollViewDidEndDraggingWillDecelerate(Deck&, bool) override { events.push_back("end drag"); }
};

class PagePaddingScrollViewTest : public testing_support::MirelleTest {
protected:
    std::shared_ptr<Deck> deck = Deck::create({ 0, 40, 320, 200 });
    std::shared_ptr<Cards> cards = std::make_shared<Cards>();

    void SetUp() override
    {
        MirelleTest::SetUp();
        deck->setDataSource(cards);
        deck->setDelegate(cards);
        // Data source and delegate are set before reloadData, so the first load can ask for pages.
        deck->reloadData();
    }
    std::vector<int> loaded() const
    {
        std::vector<int> tags;
        // Tags of the loaded pages in the deck's order, that is, the indexes currently on screen.
        for (auto const& page : deck->visiblePages())
            tags.push_back(page->tag());
        return tags;
    }
    double dimming(int index) const
    {
        auto page = std::dynamic_pointer_cast<KDPaddingPageView>(deck->pageAtIndex(index));
        // The mask layer's opacity, or -1 when the index has no loaded page or the page has no
        // mask.
        return page && page->maskLayer() ? page->maskLayer()->opacity() : -1;
    }
};

TEST_F(PagePaddingScrollViewTest, CentresAViewportAndSpacesPagesOneViewportApart)
{
    auto const& scroll = deck->scrollView();
    EXPECT_EQ(scroll->frame(), ui::Rect(29, 0, viewport, 200));
    // Not clipped, so the neighbouring pages show outside the narrow viewport.
    EXPECT_FALSE(scroll->clipsToBounds());
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_EQ(deck->touchView()->frame(), ui::Rect(0, 0, 320, 200));
    // The touch view covers the whole 320×200 deck and hands hits inside it to the scroll view; y
    // 300 lies outside the deck and hits nothing.
    EXPECT_EQ(deck->touchView()->hitTest({ 5, 5 }, nullptr), scroll);
    EXPECT_EQ(deck->touchView()->hitTest({ 5, 300 }, nullptr), nullptr);

    deck->selectPageAtIndex(2, /*animated=*/false);
    // Page 2 starts at 2 × 262 = 524 plus 7, so x is 531, and it is 248 wide, which is 262 - 14.
    EXPECT_EQ(deck->pageAtIndex(2)->frame(), ui::Rect(531, 0, 248, 200));
    EXPECT_EQ(scroll->contentSize(), (ui::Size { 5 * viewport, 200 }));
    auto const& layer = deck->pageAtIndex(2)->layer();
    EXPECT_EQ(layer->shadowOpacity(), 0.3);
    EXPECT_EQ(layer->shadowOffset(), (ui::Size { 3, 8 }));

    // A padding of 20 and a viewport of 200 in a 300-wide deck: x = (300 - 200) / 2 = 50.
    auto custom = Deck::create({ 0, 0, 300, 100 }, 20, 200);
    EXPECT_EQ(custom->scrollView()->frame(), ui::Rect(50, 0, 200, 100));
    EXPECT_EQ(custom->pagePadding(), 20);
}

TEST_F(PagePaddingScrollViewTest, SelectingAPageLoadsOnlyItsNeighbours)
{
    struct Case {
        int index;
        std::vector<int> loaded;
    } const cases[] = {
        { 2, { 1, 2, 3 } },
        { 0, { 0, 1 } },
        { 4, { 3, 4 } },
        { 3, { 2, 3, 4 } },
    };
    for (auto const& c : cases) {
        cards->events.clear();
        deck->selectPageAtIndex(c.index, /*animated=*/true);
        EXPECT_EQ(loaded(), c.loaded) << c.index;
        EXPECT_EQ(deck->visibleIndexes().location, c.loaded.front());
        EXPECT_EQ(deck->indexForSelectedPage(), c.index);
        EXPECT_EQ(deck->scrollView()->contentOffset(), (ui::Point { c.index * viewport, 0 }));
        // Even when animated, selecting reports only the selection and no will or did scroll
        // events.
        EXPECT_EQ(cards->events, (std::vector<std::string> { "select " + std::to_string(c.index) }));
        EXPECT_EQ(deck->scrollView()->subviews().size(), c.loaded.size());
    }
    // After the last case selects 3, page 0 is outside the window 2–4 and so has no view.
    EXPECT_EQ(deck->pageAtIndex(0), nullptr);
    EXPECT_EQ(deck->pageAtIndex(Deck::notFound), nullptr);
    // Pages that left the window are handed out again rather than made anew.
    EXPECT_LE(cards->made.size(), 5u);
}

TEST_F(PagePaddingScrollViewTest, NeighboursAreDimmedByTheirDistanceFromTheCentre)
{
    deck->selectPageAtIndex(2, /*animated=*/false);
    // The centre page is undimmed and each neighbour is dimmed by 0.2.
    EXPECT_EQ(dimming(2), 0);
    EXPECT_DOUBLE_EQ(dimming(1), 0.2);
    EXPECT_DOUBLE_EQ(dimming(3), 0.2);

    struct Case {
        double distance;
        double opacity;
    } const cases[] = { { 7, 0 }, { 32, 0 }, { 64, 0.08 }, { 160, 0.2 }, { -64, 0.08 } };
    auto page = std::dynamic_pointer_cast<KDPaddingPageView>(deck->pageAtIndex(2));
    for (auto const& c : cases) {
        page->setFrame({ 524 - c.distance, 0, 248, 200 });
        deck->setAlphaForPage(*page);
        EXPECT_NEAR(page->maskLayer()->opacity(), c.opacity, 1e-9) << c.distance;
        // Dimming changes only the mask layer; the page's own alpha stays 1.
        EXPECT_EQ(page->alpha(), 1);
    }

    auto plain = ui::View::create({ 524 - 64, 0, 248, 200 });
    // A plain view has no mask, and its alpha is left at 1.
    deck->setAlphaForPage(*plain);
    EXPECT_EQ(plain->alpha(), 1);
}

TEST_F(PagePaddingScrollViewTest, DraggingToTheNextPageReportsItWhenTheFingerLifts)
{
    deck->selectPageAtIndex(2, /*animated=*/false);
    cards->events.clear();
    auto const& scroll = deck->scrollView();
    ASSERT_TRUE(scroll->beginDrag());
    scroll->dragTo({ 3 * viewport, 0 });
    // While the finger is down, the deck reports the drag and the page about to arrive, and the
    // selection and window already move to page 3.
    EXPECT_EQ(cards->events, (std::vector<std::string> { "drag", "will 3/3" }));
    EXPECT_EQ(loaded(), (std::vector<int> { 2, 3, 4 }));
    EXPECT_EQ(deck->indexForSelectedPage(), 3);
    EXPECT_EQ(dimming(3), 0);

    scroll->endDrag();
    // Lifting the finger adds the end of the drag and then the page actually reached.
    EXPECT_EQ(cards->events, (std::vector<std::string> { "drag", "will 3/3", "end drag", "did 3/3" }));
}

TEST_F(PagePaddingScrollViewTest, TapsSelectTheCentrePageExceptWhileThePagesMove)
{
    deck->selectPageAtIndex(1, /*animated=*/false);
    cards->events.clear();
    auto const& scroll = deck->scrollView();
    auto const& tap = scroll->gestureRecognizers().back();
    EXPECT_TRUE(tap->fire(ui::GestureState::Ended));
    EXPECT_EQ(cards->events, (std::vector<std::string> { "select 1" }));

    ASSERT_TRUE(scroll->beginDrag());
    scroll->dragTo({ viewport + 60, 0 });
    // Released with a velocity of 500, so the scroll view keeps moving and decelerates.
    scroll->endDrag({ 500, 0 });
    ASSERT_TRUE(scroll->isDecelerating());
    cards->events.clear();
    // A tap while the pages still move is refused and reports nothing.
    EXPECT_FALSE(tap->fire(ui::GestureState::Ended));
    EXPECT_TRUE(cards->events.empty());

    // After 1 s the deceleration ends on page 2, and only then are its will and did events
    // reported.
    clock().advance(1);
    EXPECT_EQ(deck->indexForSelectedPage(), 2);
    EXPECT_EQ(cards->events, (std::vector<std::string> { "will 2/2", "did 2/2" }));
}

TEST_F(PagePaddingScrollViewTest, InsertingBeforeTheWindowKeepsTheCentrePageInPlace)
{
    deck->selectPageAtIndex(3, /*animated=*/false);
    auto const centre = deck->selectedPage();
    double const centreX = centre->frame().x();
    cards->count = 7;
    // Two pages inserted ahead of the window 2–4, with the count raised from 5 to 7 to match.
    ASSERT_TRUE(deck->insertPagesAtIndexes({ 0, 1 }, /*animated=*/false));

    EXPECT_EQ(deck->indexesBeforeVisibleRange(), (Deck::IndexSet { 0, 1 }));
    EXPECT_TRUE(deck->indexesWithinVisibleRange().empty());
    EXPECT_EQ(deck->numberOfPages(), 7);
    EXPECT_EQ(deck->visibleIndexes().location, 4);
    EXPECT_EQ(deck->selectedPage(), centre);
    EXPECT_EQ(deck->indexForSelectedPage(), 5);
    // The same centre page moves two viewports right, and the offset follows to 5 × 262, so it
    // stays in place on screen.
    EXPECT_EQ(centre->frame().x(), centreX + 2 * viewport);
    EXPECT_EQ(deck->scrollView()->contentOffset(), (ui::Point { 5 * viewport, 0 }));
    // The page at index 4 is the one tagged 2, the former neighbour on the left, shifted by the
    // two inserted pages.
    EXPECT_EQ(deck->pageAtIndex(4)->tag(), 2);
    EXPECT_EQ(dimming(5), 0);
}

TEST_F(PagePaddingScrollViewTest, InsertingAtTheCentreSlidesTheRestOverTheUpdateDuration)
{
    deck->selectPageAtIndex(2, /*animated=*/false);
    auto const next = deck->pageAtIndex(3);
    cards->count = 6;
    cards->events.clear();
    ui::ViewAnimator::shared().resetForTesting();
    ASSERT_TRUE(deck->insertPagesAtIndexes({ 2 }, /*animated=*/true));

    EXPECT_EQ(deck->indexesWithinVisibleRange(), (Deck::IndexSet { 2 }));
    EXPECT_EQ(deck->visibleIndexes().length, 3);
    EXPECT_EQ(deck->visiblePages().size(), 3u);
    EXPECT_EQ(deck->indexForSelectedPage(), 2);
    EXPECT_EQ(deck->selectedPage()->frame().x(), 531);
    EXPECT_EQ(deck->pageAtIndex(3)->frame().x(), 531 + viewport);
    // The page formerly at 3 is now at 4, outside the window 1–3, so it is taken out of the scroll
    // view.
    EXPECT_EQ(next->superview(), nullptr);
    // The page inserted at the centre becomes the selection, so its will and did events are both
    // reported.
    EXPECT_EQ(cards->events, (std::vector<std::string> { "will 2/2", "did 2/2" }));
    auto const& records = ui::ViewAnimator::shared().records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().duration, Deck::updateAnimationDuration);
    clock().advance(Deck::updateAnimationDuration + 0.01);
    EXPECT_EQ(ui::ViewAnimator::shared().runningCount(), 0u);
}

TEST_F(PagePaddingScrollViewTest, AnUpdateThatDisagreesWithTheCountIsRefusedAndReported)
{
    deck->selectPageAtIndex(2, /*animated=*/false);
    std::vector<std::string> lines;
    // Log lines are captured through a sink; the previous sink is returned and put back
    // afterwards.
    auto previous = base::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    // Adding two pages while the count stays 5 breaks the rule that the new count equals the old
    // count plus what is added, minus what is removed.
    EXPECT_FALSE(deck->insertPagesAtIndexes({ 0, 4 }, /*animated=*/false));
    cards->count = 4;
    // A reload adds and removes nothing, so a count that dropped to 4 is refused.
    EXPECT_FALSE(deck->reloadPagesAtIndexes({ 2 }));
    base::setLogSink(previous);

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(Deck::invalidUpdateName) + ": The number of pages contained BrioPageScrollView after the update (5) must be equal to the number of pages "
                                                               "contained in it before the update (5), plus or minus the number of pages added or removed from it (2 added, 0 removed).");
    EXPECT_NE(lines[1].find("after the update (4)"), std::string::npos);
    EXPECT_NE(lines[1].find("(0 added, 0 removed)"), std::string::npos);
    // Both refusals leave the deck untouched: five pages and the window 1–3.
    EXPECT_EQ(deck->numberOfPages(), 5);
    EXPECT_EQ(loaded(), (std::vector<int> { 1, 2, 3 }));
}

TEST_F(PagePaddingScrollViewTest, ReloadingAPageAsksForItAgainAndKeepsItSelected)
{
    deck->selectPageAtIndex(2, /*animated=*/false);
    cards->asked.clear();
    ASSERT_TRUE(deck->reloadPagesAtIndexes({ 2, 4 }));
    EXPECT_EQ(deck->indexesWithinVisibleRange(), (Deck::IndexSet { 2 }));
    EXPECT_EQ(deck->indexesAfterVisibleRange(), (Deck::IndexSet { 4 }));
    // Only index 2 is inside the window and asked for again; index 4 falls after it and is not
    // asked.
    EXPECT_EQ(cards->asked, (std::vector<int> { 2 }));
    auto const page = deck->pageAtIndex(2);
    EXPECT_EQ(page->superview(), deck->scrollView());
    EXPECT_EQ(page->frame().x(), 531);
    EXPECT_EQ(deck->selectedPage(), page);
    EXPECT_EQ(loaded(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(deck->scrollView()->subviews().size(), 3u);
}

TEST_F(PagePaddingScrollViewTest, DequeuedPagesAreOffScreenAndBackToIdentity)
{
    deck->selectPageAtIndex(2, /*animated=*/false);
    // Moving from 2 to 4 shifts the window from 1–3 to 3–4, so pages leave the window and become
    // free to reuse.
    deck->selectPageAtIndex(4, /*animated=*/false);
    EXPECT_EQ(deck->dequeueReusablePageWithIdentifier("unknown"), nullptr);
    auto page = deck->dequeueReusablePageWithIdentifier("card");
    ASSERT_NE(page, nullptr);
    // A dequeued page is not among the visible pages.
    EXPECT_EQ(deck->indexForVisiblePage(page.get()), Deck::notFound);
    page->setTransform(ui::Transform::scale(0.9, 0.9));
    // A second dequeue hands back the same page, with the scale just set undone to identity.
    EXPECT_EQ(deck->dequeueReusablePageWithIdentifier("card"), page);
    EXPECT_TRUE(page->transform().isIdentity());
}

} // namespace
