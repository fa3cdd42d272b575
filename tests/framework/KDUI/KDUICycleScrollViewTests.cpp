/*
 * Tests a carousel that shows the previous, current and next page side by side in a scroll view
 * three pages wide, kept centred on the middle slot, with indices wrapping at both ends. Banners
 * acts as both data source and delegate: it records the indices asked for, the views it had to
 * build and the delegate events in order. The fixture's show sets the page count and current page
 * before attaching delegate and data source; slots are checked right after it without a loadData
 * call, so attaching the data source is what loads pages. swipe drags and then advances the clock
 * one second so each drag settles before the next check.
 */
#include "framework/KDUI/KDPageControlExt.h"
#include "framework/KDUI/KDUICycleScrollSubView.h"
#include "framework/KDUI/KDUICycleScrollView.h"

#include "platform/base/Clock.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableCell.h"
#include "tests/support/TestFixture.h"

#include <set>

namespace {

using kd::KDUICycleScrollSubView;
using kd::KDUICycleScrollView;

// Equals the carousel's width, so every slot's x and the scroll view's centred offset are whole
// multiples of it.
constexpr double pageWidth = 320;

// Pages tagged with their index, taken back from the carousel's cache whenever it has one.
class Banners : public kd::KDUICycleScrollViewDataSource
    , public kd::KDUICycleScrollViewDelegate {
public:
    // Overwritten by show; 0 is used to check that an empty reload keeps the old pages.
    int count = 3;
    // Pages the source has none for.
    std::set<int> missing;
    // Every index requested, missing ones included, so an empty list proves a reload asked for
    // nothing.
    std::vector<int> asked;
    // Only views built because dequeue gave nothing back, so its size counts the distinct pages
    // ever created.
    std::set<ui::View*> made;
    std::vector<std::string> events;

    int numberOfPagesInScrollView(KDUICycleScrollView&) override { return count; }
    // Records the index, returns null for a missing page, and otherwise reuses a cached page
    // before building a new one. The tag is set on reused pages too, overwriting their old index,
    // so slots() reads which page sits where.
    std::shared_ptr<ui::View> scrollViewPageAtIndex(KDUICycleScrollView& carousel, int index) override
    {
        asked.push_back(index);
        if (missing.contains(index))
            return nullptr;
        auto page = carousel.dequeueReusablePage(KDUICycleScrollSubView::defaultReuseIdentifier);
        if (!page) {
            page = KDUICycleScrollSubView::create({ 0, 0, pageWidth, 150 });
            made.insert(page.get());
        }
        page->setTag(index);
        return page;
    }
    void cycleScrollViewDidClickPageAtIndex(KDUICycleScrollView&, int index) override { events.push_back("click " + std::to_string(index)); }
    void cycleScrollViewWillBeginDragging(KDUICycleScrollView&) override { events.push_back("begin"); }
    void cycleScrollViewDidEndDraggingWillDecelerate(KDUICycleScrollView&, bool decelerate) override
    {
        events.push_back(decelerate ? "end decelerating" : "end");
    }
};

// Fixture whose clock() drives drag settling and animations in the tests below.
class CycleScrollViewTest : public testing_support::MirelleTest {
protected:
    std::shared_ptr<KDUICycleScrollView> carousel = KDUICycleScrollView::create({ 0, 0, pageWidth, 150 });
    std::shared_ptr<Banners> banners = std::make_shared<Banners>();

    void show(int count, int page = 0)
    {
        banners->count = count;
        carousel->setCurrentPage(page);
        carousel->setDelegate(banners);
        carousel->setDataSource(banners);
    }
    // Maps each slot to its page tag, with -1 where the source gave no page.
    std::vector<int> slots() const
    {
        std::vector<int> tags;
        for (auto const& view : carousel->currentViews())
            tags.push_back(view ? view->tag() : -1);
        return tags;
    }
    // towards is the content offset x the drag ends at, starting from the centre at pageWidth: 0
    // lands on the left slot (previous page), 2 * pageWidth on the right slot (next page). The
    // drag is released with no velocity.
    void swipe(double towards)
    {
        auto const& scroll = carousel->scrollView();
        // An ASSERT here only leaves this helper; the calling test carries on.
        ASSERT_TRUE(scroll->beginDrag());
        scroll->dragTo({ towards, 0 });
        scroll->endDrag();
        clock().advance(1);
    }
};

// The page control is 30 tall along the bottom: y = 150 - 30 = 120, and after resizing to 200 by
// 100, layoutSubviews gives content 3 * 200 = 600 wide and y = 100 - 30 = 70.
TEST_F(CycleScrollViewTest, BuildsAScrollViewThreePagesWideWithDotsAlongTheBottom)
{
    auto const& scroll = carousel->scrollView();
    EXPECT_EQ(scroll->frame(), ui::Rect(0, 0, pageWidth, 150));
    EXPECT_EQ(scroll->contentSize(), (ui::Size { 3 * pageWidth, 150 }));
    EXPECT_EQ(scroll->contentOffset(), (ui::Point { pageWidth, 0 }));
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_EQ(carousel->pageControl()->frame(), ui::Rect(0, 120, pageWidth, 30));
    EXPECT_FALSE(carousel->pageControl()->isUserInteractionEnabled());

    carousel->setFrame({ 0, 0, 200, 100 });
    carousel->layoutSubviews();
    EXPECT_EQ(scroll->contentSize(), (ui::Size { 600, 100 }));
    EXPECT_EQ(carousel->pageControl()->frame(), ui::Rect(0, 70, 200, 30));
}

// Page 0 of 3 wraps its previous slot to 2, page 2 wraps its next slot to 0, a single page fills
// all three slots with page 0, and page 3 of 5 needs no wrapping.
TEST_F(CycleScrollViewTest, SlotsHoldThePreviousCurrentAndNextPageWrappingAtBothEnds)
{
    struct Case {
        int count;
        int page;
        std::vector<int> slots;
    } const cases[] = {
        { 3, 0, { 2, 0, 1 } },
        { 3, 2, { 1, 2, 0 } },
        { 1, 0, { 0, 0, 0 } },
        { 5, 3, { 2, 3, 4 } },
    };
    for (auto const& c : cases) {
        show(c.count, c.page);
        EXPECT_EQ(slots(), c.slots) << c.count << " pages from " << c.page;
        EXPECT_EQ(carousel->pageControl()->numberOfPages(), c.count);
        EXPECT_EQ(carousel->pageControl()->currentPage(), c.page);
        auto const& shown = carousel->currentViews();
        // Slot i sits at x = i * pageWidth, inside the scroll view.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->frame().x(), static_cast<double>(i) * pageWidth);
            EXPECT_EQ(shown[i]->superview(), carousel->scrollView());
        }
    }
}

// From page 0 of 3 the previous page wraps to 2, which the source lacks, so the left slot is null
// and the scroll view holds only two subviews; isInCurViews(nullptr) stays false despite the null
// slot. After one swipe forward page 1 is current and its next, page 2, is the empty slot.
TEST_F(CycleScrollViewTest, APageTheSourceHasNoneForLeavesItsSlotEmpty)
{
    banners->missing = { 2 };
    show(3);
    EXPECT_EQ(slots(), (std::vector<int> { -1, 0, 1 }));
    // The current page stays in the middle, where the carousel is centred, and its neighbour
    // on the right.
    auto const& shown = carousel->currentViews();
    EXPECT_EQ(shown[1]->frame().x(), pageWidth);
    EXPECT_EQ(shown[2]->frame().x(), 2 * pageWidth);
    EXPECT_EQ(carousel->scrollView()->subviews().size(), 2u);
    EXPECT_FALSE(carousel->isInCurViews(nullptr));

    swipe(2 * pageWidth);
    EXPECT_EQ(slots(), (std::vector<int> { 0, 1, -1 }));
    EXPECT_EQ(carousel->currentViews()[1]->frame().x(), pageWidth);
}

// Any page that answers a reuse identifier is kept for reuse under it, whatever its class.
class CellBanners : public kd::KDUICycleScrollViewDataSource {
public:
    std::vector<std::shared_ptr<ui::View>> pages;
    int numberOfPagesInScrollView(KDUICycleScrollView&) override { return static_cast<int>(pages.size()); }
    std::shared_ptr<ui::View> scrollViewPageAtIndex(KDUICycleScrollView&, int index) override { return pages.at(static_cast<std::size_t>(index)); }
};

// tableCell answers "banner" and gridCell "tile", while bareCell has no identifier and the plain
// view is not a cell, so only the first two are expected in the cache.
TEST_F(CycleScrollViewTest, PagesWithAReuseIdentifierAreKeptUnderItOthersAreOnlyShown)
{
    auto source = std::make_shared<CellBanners>();
    auto tableCell = ui::TableCell::create(ui::TableCellStyle::Default, "banner");
    auto gridCell = ui::View::make<ui::CollectionViewCell>({ 0, 0, pageWidth, 150 });
    gridCell->setReuseIdentifier("tile");
    auto bareCell = ui::TableCell::create();
    source->pages = { tableCell, gridCell, bareCell, ui::View::create({ 0, 0, pageWidth, 150 }) };
    carousel->setDataSource(source);
    // Pages 3, 0 and 1 show first; then 1, 2 and 3.
    carousel->setCurrentPage(2);
    // Re-centres on page 2, so tableCell (page 0) leaves the screen while gridCell (page 1) stays
    // in the left slot.
    carousel->loadData();

    auto const& cached = carousel->cacheDict();
    EXPECT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached.at("banner"), std::vector<std::shared_ptr<ui::View>> { tableCell });
    EXPECT_EQ(cached.at("tile"), std::vector<std::shared_ptr<ui::View>> { gridCell });
    // A kept page comes back once it has left the screen.
    EXPECT_EQ(carousel->dequeueReusablePage("banner"), tableCell);
    // gridCell is cached but still on screen, so it is not handed out.
    EXPECT_EQ(carousel->dequeueReusablePage("tile"), nullptr);
}

// Forward from the last page wraps to 0 and back from page 0 wraps to 2; with one page both
// directions stay on 0. Each case ends re-centred at offset pageWidth, and a release with no
// velocity reports "end" without deceleration.
TEST_F(CycleScrollViewTest, SwipesMoveOnePageEitherWayAndRecentre)
{
    struct Case {
        int count;
        int from;
        double towards;
        int to;
        std::vector<int> slots;
    } const cases[] = {
        { 3, 0, 2 * pageWidth, 1, { 0, 1, 2 } },
        { 3, 2, 2 * pageWidth, 0, { 2, 0, 1 } },
        { 3, 0, 0, 2, { 1, 2, 0 } },
        { 1, 0, 2 * pageWidth, 0, { 0, 0, 0 } },
        { 1, 0, 0, 0, { 0, 0, 0 } },
    };
    for (auto const& c : cases) {
        show(c.count, c.from);
        // Drops events left over from the previous case's show and swipe.
        banners->events.clear();
        swipe(c.towards);
        EXPECT_EQ(carousel->currentPage(), c.to) << c.count << " pages from " << c.from;
        EXPECT_EQ(slots(), c.slots);
        EXPECT_EQ(carousel->pageControl()->currentPage(), c.to);
        EXPECT_EQ(carousel->scrollView()->contentOffset(), (ui::Point { pageWidth, 0 }));
        EXPECT_EQ(banners->events, (std::vector<std::string> { "begin", "end" }));
    }
}

// Released 100 past centre with velocity 500: the page stays 0 while the scroll view decelerates,
// and only after pageSettleDuration does it become 1 and re-centre; the end event reports
// deceleration.
TEST_F(CycleScrollViewTest, AFlickSettlesOnTheNextPageOnTheClock)
{
    show(4);
    auto const& scroll = carousel->scrollView();
    ASSERT_TRUE(scroll->beginDrag());
    scroll->dragTo({ pageWidth + 100, 0 });
    scroll->endDrag({ 500, 0 });
    EXPECT_EQ(carousel->currentPage(), 0);
    EXPECT_TRUE(scroll->isDecelerating());

    clock().advance(ui::ScrollView::pageSettleDuration);
    EXPECT_EQ(carousel->currentPage(), 1);
    EXPECT_EQ(slots(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(scroll->contentOffset(), (ui::Point { pageWidth, 0 }));
    EXPECT_EQ(banners->events, (std::vector<std::string> { "begin", "end decelerating" }));
}

TEST_F(CycleScrollViewTest, PagesAreReusedSoOnlyThreeViewsEverExist)
{
    show(5);
    // i % 3 is 0 for i = 0, 3 and 6, giving three backward and four forward swipes, a net move of
    // one page.
    for (int i = 0; i < 7; ++i)
        swipe(i % 3 ? 2 * pageWidth : 0);
    // Three views serve five pages over seven swipes, since each page that leaves the screen is
    // dequeued for the next one shown.
    EXPECT_EQ(banners->made.size(), 3u);
    auto const& cached = carousel->cacheDict().at(KDUICycleScrollSubView::defaultReuseIdentifier);
    EXPECT_EQ(cached.size(), 3u);
    for (auto const& view : cached)
        EXPECT_TRUE(carousel->isInCurViews(view.get()));
    // Every cached page is on screen, so none can be handed out.
    EXPECT_EQ(carousel->dequeueReusablePage(KDUICycleScrollSubView::defaultReuseIdentifier), nullptr);
    EXPECT_EQ(carousel->dequeueReusablePage("other"), nullptr);
    // Pages pushed off the screen are taken out of the scroll view, leaving exactly the three
    // slots.
    EXPECT_EQ(carousel->scrollView()->subviews().size(), 3u);
}

// Each slot, previous and next included, carries one tap recogniser, and any of them reports the
// current page 1, not the page that slot shows.
TEST_F(CycleScrollViewTest, ATapOnAnySlotReportsTheCurrentPage)
{
    show(3, 1);
    for (auto const& slot : carousel->currentViews()) {
        ASSERT_EQ(slot->gestureRecognizers().size(), 1u);
        slot->gestureRecognizers()[0]->fire(ui::GestureState::Ended);
    }
    EXPECT_EQ(banners->events, (std::vector<std::string>(3, "click 1")));
    // Re-centring doesn't stack recognisers on reused pages.
    carousel->loadData();
    for (auto const& slot : carousel->currentViews())
        EXPECT_EQ(slot->gestureRecognizers().size(), 1u);
}

// From page 2 of 3 the call makes page 0 current at once, with the slots already centred on it,
// while the animation keeps running for at least 0.19 s.
TEST_F(CycleScrollViewTest, AnAnimatedAdvanceMovesToTheNextPageAndEndsAfterItsDuration)
{
    show(3, 2);
    carousel->setCenterPageIndex(2, 1, /*animated=*/true);
    EXPECT_TRUE(carousel->isAnimating());
    EXPECT_EQ(carousel->currentPage(), 0);
    EXPECT_EQ(slots(), (std::vector<int> { 2, 0, 1 }));

    clock().advance(0.19);
    EXPECT_TRUE(carousel->isAnimating());
    // A second advance while one runs only reloads: the page stays.
    carousel->setCenterPageIndex(0, 2, /*animated=*/true);
    EXPECT_FALSE(carousel->isAnimating());
    EXPECT_EQ(carousel->currentPage(), 0);

    carousel->setCenterPageIndex(1, 0, /*animated=*/true);
    EXPECT_EQ(carousel->currentPage(), 1);
    // The advance started at 261 has ended by 0.2 s, leaving page 1 with the offset back at the
    // centre.
    clock().advance(0.2);
    EXPECT_FALSE(carousel->isAnimating());
    EXPECT_EQ(carousel->currentPage(), 1);
    EXPECT_EQ(carousel->scrollView()->contentOffset(), (ui::Point { pageWidth, 0 }));
}

// Before any data source is set an advance does nothing; with 3 pages index 3 is out of range and
// ignored; a reload that finds 0 pages asks for none and leaves the dots and slots as they were.
TEST_F(CycleScrollViewTest, AdvancesOutsideThePagesAndEmptyReloadsChangeNothing)
{
    carousel->setCenterPageIndex(0, 0, /*animated=*/true);
    EXPECT_FALSE(carousel->isAnimating());

    show(3);
    carousel->setCenterPageIndex(3, 0, /*animated=*/true);
    EXPECT_FALSE(carousel->isAnimating());
    EXPECT_EQ(carousel->currentPage(), 0);

    banners->asked.clear();
    banners->count = 0;
    carousel->reloadData();
    EXPECT_TRUE(banners->asked.empty());
    EXPECT_EQ(carousel->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(slots(), (std::vector<int> { 2, 0, 1 }));
}

// Only -1 and count wrap (to 2 and 0 here); values further out, such as 4 and -2, come back
// unchanged.
TEST_F(CycleScrollViewTest, PageValuesWrapOnlyOneStepPastEitherEnd)
{
    show(3);
    std::pair<int, int> const cases[] = { { -1, 2 }, { 3, 0 }, { 4, 4 }, { -2, -2 }, { 1, 1 } };
    for (auto const& [value, valid] : cases)
        EXPECT_EQ(carousel->validPageValue(value), valid) << value;
}

// With page 1 current, index 0 is ignored, while index 1 swaps the centre slot: the new page is
// placed at pageWidth, added to the scroll view and given one tap recogniser, but not cached under
// its reuse identifier.
TEST_F(CycleScrollViewTest, ReplacingTheCentrePageOnlyTakesTheCurrentIndex)
{
    show(3, 1);
    auto replacement = KDUICycleScrollSubView::create({ 0, 0, pageWidth, 150 }, "custom");
    carousel->setViewContent(replacement, 0);
    EXPECT_FALSE(carousel->isInCurViews(replacement.get()));

    carousel->setViewContent(replacement, 1);
    EXPECT_EQ(carousel->currentViews()[1], replacement);
    EXPECT_EQ(replacement->frame().x(), pageWidth);
    EXPECT_EQ(replacement->superview(), carousel->scrollView());
    EXPECT_EQ(replacement->gestureRecognizers().size(), 1u);
    EXPECT_FALSE(carousel->cacheDict().contains("custom"));
}

} // namespace
