/*
 * Tests the grid screen controller's pull-to-refresh header, its next-page footer, its data source
 * and its tablet landscape frame, plus the creation of collection items by class name. GridScreen
 * builds its grid the way an app screen would and records the page number each loadItems call
 * sees. The fixture gives every test a key window and a freshly shown GridScreen with its own
 * model. pull() drives the grid through a whole drag, and advancing the test clock fires the timed
 * return of the header and footer to their normal state.
 */
#include "framework/KDUI/KDCollectionSupplementaryViewItem.h"
#include "framework/KDUI/KDCollectionViewCTL.h"
#include "framework/KDUI/KDCollectionViewDataSource.h"
#include "framework/KDUI/RefreshTableFooterView.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

// A grid screen as the app writes them: its grid made in code with the controller as delegate,
// the header and the footer added, and loadItems noting the page asked for (0 without a model).
class GridScreen : public kd::KDCollectionViewCTL {
public:
    // Each loadItems call appends the page number it saw, so a test compares the whole sequence of
    // requests and not just the last one.
    std::vector<int> requestedPages;
    // Counts didAddFooterView calls; the test without a model expects this to stay at zero.
    int footersAnnounced = 0;

    void viewDidLoad() override
    {
        // The base viewDidLoad runs first, so view() and its bounds exist before the grid is sized
        // from them.
        KDCollectionViewCTL::viewDidLoad();
        auto collection = ui::CollectionView::create(view()->bounds());
        // A grid that is pulled to refresh bounces even while its items don't fill it.
        collection->setAlwaysBounceVertical(true);
        view()->addSubview(collection);
        setCollectionView(collection);
        // A weak pointer, so the grid does not keep its controller alive.
        collection->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(base::sharedFrom(this)));
        // The header and footer are added last, once the grid is the screen's collection view and
        // has its delegate.
        addHeaderRefreshView();
        addFooterRefreshView();
    }

    // The page number is read when loadItems runs, so a pull that resets the model's page to 1
    // records 1, and a screen with no model records 0.
    void loadItems() override { requestedPages.push_back(model() ? model()->pageNumber() : 0); }
    void didAddFooterView() override { ++footersAnnounced; }
};

// A grid cell registered under its own identifier.
class TileCell : public kd::KDCollectionViewCell {
    BASE_CLASS(TileCell)
public:
    // Matches the identifier registered with registerClass("TileCell", "TileCell") in the data
    // source test, so cells can be dequeued under it.
    static std::optional<std::string> kdIdentifier() { return "TileCell"; }
};

class TileSource : public kd::KDCollectionViewDataSource {
public:
    // Every object maps to TileCell, whatever its value.
    kd::KDCollectionCellClass const& collectionViewCellClassForObject(ui::CollectionView&, base::Value const&) override
    {
        return kd::collectionCellClass<TileCell>();
    }
};

// A plain screen to push over the grid, so the grid is still loaded but no longer on top.
class OtherScreen : public kd::KDBaseViewCTL {
    BASE_CLASS(OtherScreen)
};

// Counts the grid's reloads and whether it had a data source when each began.
class CountingSource : public kd::KDCollectionViewDataSource {
public:
    int asked = 0;
    // Counts each call and then defers to the base class, so the section count is unchanged while
    // a rising count shows that a reload happened.
    int numberOfSectionsInCollectionView(ui::CollectionView& collection) override
    {
        ++asked;
        return KDCollectionViewDataSource::numberOfSectionsInCollectionView(collection);
    }
};

// Builds "tile 0" through "tile count-1"; the tests use 60 of these to give the footer content to
// pull past.
base::Array tiles(int count)
{
    base::Array list;
    for (int i = 0; i < count; ++i)
        list.push_back(base::format("tile %d", i));
    return list;
}

class KDCollectionViewCTLTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // TileCell is registered as a KDCollectionViewCell before any grid asks for it by name.
        base::registerClass<TileCell, kd::KDCollectionViewCell>();
        window = ui::Window::create(ui::Screen::main().bounds());
        // The window is made key and visible before a screen becomes its root, so that screen is
        // shown as it would be in the app.
        window->makeKeyAndVisible();
        showGrid();
    }

    // A fresh grid screen with its own model, shown as the window's root (or the root of a
    // navigation that is).
    void showGrid(bool inNavigation = false)
    {
        // A new model for each call, so page numbers and loading flags from one case never carry
        // into the next.
        model = kd::KDModel::create();
        screen = kd::KDCollectionViewCTL::makeWithParams<GridScreen>({});
        screen->setModel(model);
        if (inNavigation) {
            navigation = ui::NavigationController::create(screen);
            window->setRootViewController(navigation);
        } else {
            window->setRootViewController(screen);
        }
        // Read after the screen is made a root, by which time its view, and so its grid, has been
        // built; the first test asserts that it is non-null.
        collection = screen->collectionView();
    }

    // A complete drag: a negative y pulls the header down above the top, and a y past the largest
    // resting offset pulls the footer up.
    static void pull(ui::ScrollView& scroll, double offset)
    {
        scroll.beginDrag();
        scroll.dragTo({ 0, offset });
        scroll.endDrag();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<kd::KDModel> model;
    std::shared_ptr<GridScreen> screen;
    std::shared_ptr<ui::CollectionView> collection;
};

TEST_F(KDCollectionViewCTLTest, APullAsksForPageOneUnlessALoadRunsAndClosesOneSecondAfterTheLoad)
{
    auto header = screen->refreshHeaderView();
    ASSERT_TRUE(collection && header);
    // Page 4 with a load already running: the pull must neither ask for items nor reset the page.
    model->setPageNumber(4);
    model->setLoading(true);
    pull(*collection, -80);
    EXPECT_TRUE(screen->requestedPages.empty());
    EXPECT_EQ(model->pageNumber(), 4);

    model->setLoading(false);
    pull(*collection, -80);
    // Once the model is idle, the pull resets the page to 1, asks for exactly that page and marks
    // the model loading.
    EXPECT_EQ(screen->requestedPages, std::vector<int> { 1 });
    EXPECT_TRUE(model->loading());
    EXPECT_EQ(header->state(), kd::RefreshLoading);

    screen->doneLoadingHeaderRefresh();
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(header->state(), kd::RefreshFinished);
    // 0.999 s later the header is still finished, and the extra 0.001 s makes exactly 1 s, when it
    // returns to normal and the grid's offset is back at 0.
    clock().advance(0.999);
    EXPECT_EQ(header->state(), kd::RefreshFinished);
    clock().advance(0.001);
    EXPECT_EQ(header->state(), kd::RefreshNormal);
    EXPECT_EQ(collection->contentOffset().y, 0);
}

TEST_F(KDCollectionViewCTLTest, TheFooterAsksForTheNextPageOnlyWhileThereIsOne)
{
    // With a next page the footer advances page 2 to 3 and asks for 3; without one the page stays
    // at 2 and nothing is asked.
    struct Case {
        bool hasNext;
        int pageAfter;
        std::vector<int> requested;
    } const cases[] = { { true, 3, { 3 } }, { false, 2, {} } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.hasNext);
        showGrid();
        model->setPageNumber(2);
        model->setHasNext(c.hasNext);
        screen->setDataSource(TileSource::create(tiles(60)));
        auto footer = screen->refreshFooterView();
        // The largest resting offset is max(content height, frame height) minus frame height, so
        // content 1000 tall in a 480 frame gives 520 + 51 = 571; the max keeps the result at 51
        // even when the content is shorter than the frame.
        double pastBottom = std::max(collection->contentSize().height, collection->frame().height()) - collection->frame().height() + 51;
        pull(*collection, pastBottom);
        // A second pull while the first footer load runs must not ask again, so the requests stay
        // at one page.
        pull(*collection, pastBottom);
        EXPECT_EQ(model->pageNumber(), c.pageAfter);
        EXPECT_EQ(screen->requestedPages, c.requested);
        EXPECT_EQ(model->loading(), c.hasNext);
        EXPECT_EQ(footer->IsLoading(), c.hasNext);
        if (c.hasNext)
            screen->doneLoadingFooterRefresh();
        EXPECT_FALSE(model->loading());
        // 0.2 s after the load ends the footer is back to normal in both cases.
        clock().advance(0.2);
        EXPECT_EQ(footer->state(), kd::RefreshNormal);
    }
}

TEST_F(KDCollectionViewCTLTest, ARefreshStartedByCodeOpensTheHeaderAndAsksForPageOne)
{
    model->setPageNumber(7);
    screen->startRefreshHeaderLoading();
    // A refresh started by code opens the header by scrolling to -65 instead of waiting for a
    // drag.
    EXPECT_EQ(collection->contentOffset().y, -65);
    EXPECT_EQ(screen->refreshHeaderView()->state(), kd::RefreshLoading);
    EXPECT_EQ(screen->requestedPages, std::vector<int> { 1 });
    // The second start comes while the first load still runs, so it asks for nothing.
    screen->startRefreshHeaderLoading();
    EXPECT_EQ(screen->requestedPages, std::vector<int> { 1 });
}

TEST_F(KDCollectionViewCTLTest, TheDataSourceReadsSectionsAndHandsEachCellItsObject)
{
    // An empty counts list skips the section checks; an empty expected object is the default Value
    // that a path past the end yields.
    struct Case {
        char const* name;
        base::Array items;
        base::Array sections;
        std::vector<int> counts;
        ui::IndexPath path;
        base::Value object;
    } const cases[] = {
        { "flat", tiles(3), {}, { 3 }, ui::IndexPath::forItem(2, 0), "tile 2" },
        { "flat, past the end", tiles(3), {}, { 3 }, ui::IndexPath::forItem(3, 0), {} },
        { "sectioned", { base::Value(tiles(1)), base::Value(tiles(2)) }, { "a", "b" }, { 1, 2 }, ui::IndexPath::forItem(1, 1), "tile 1" },
        { "section past the row arrays", tiles(4), { "a", "b", "c", "d", "e" }, {}, ui::IndexPath::forItem(3, 4), "tile 3" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = TileSource::makeWith<TileSource>(c.items, c.sections);
        if (!c.counts.empty()) {
            EXPECT_EQ(source->numberOfSectionsInCollectionView(*collection), static_cast<int>(c.counts.size()));
            for (int s = 0; s < static_cast<int>(c.counts.size()); ++s)
                EXPECT_EQ(source->collectionViewNumberOfItemsInSection(*collection, s), c.counts[s]);
        }
        // Registered before each dequeue, under the identifier TileCell reports.
        collection->registerClass("TileCell", "TileCell");
        auto cell = std::dynamic_pointer_cast<TileCell>(source->collectionViewCellForItemAtIndexPath(*collection, c.path));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->item(), c.object);
    }
}

TEST_F(KDCollectionViewCTLTest, AResetOnTopEndsTheRunningLoadAsFinishedAndUnderAnotherScreenPutsTheViewsBack)
{
    struct Case {
        char const* name;
        bool footerLoad;
        bool covered;
    } const cases[] = {
        { "header load on top", false, false },
        { "footer load on top", true, false },
        { "header load under another screen", false, true },
        { "footer load under another screen", true, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Inside a navigation controller, so another screen can be pushed over the grid.
        showGrid(/*inNavigation=*/true);
        auto header = screen->refreshHeaderView();
        auto footer = screen->refreshFooterView();
        if (c.footerLoad) {
            model->setHasNext(true);
            screen->setDataSource(TileSource::create(tiles(60)));
            // 60 past the largest resting offset, more than the 51 the footer test uses, which
            // starts a footer load.
            pull(*collection, std::max(collection->contentSize().height, collection->frame().height()) - collection->frame().height() + 60);
            ASSERT_TRUE(footer->IsLoading());
        } else {
            pull(*collection, -80);
        }
        ASSERT_TRUE(model->loading());
        // Leaving the grid doesn't end its load: the screen's reply does, or a reset.
        if (c.covered) {
            navigation->pushViewController(kd::KDBaseViewCTL::makeWithParams<OtherScreen>({}), /*animated=*/false);
            ASSERT_TRUE(model->loading());
        }

        // The reset ends the model's load and the footer's loading in every case; the header's
        // state then depends on whether the grid is covered.
        screen->resetLoadState();
        EXPECT_FALSE(model->loading());
        EXPECT_FALSE(footer->IsLoading());
        if (c.covered) {
            // Put back at once, no finish state and nothing left to close.
            EXPECT_EQ(header->state(), kd::RefreshNormal);
            EXPECT_EQ(footer->state(), kd::RefreshNormal);
            EXPECT_EQ(collection->contentInset(), ui::EdgeInsets {});
        } else {
            // On top, a header load closes through the finished state, while a footer load leaves
            // the header normal.
            EXPECT_EQ(header->state(), c.footerLoad ? kd::RefreshNormal : kd::RefreshFinished);
        }
        // After 1 s every case has both views back to normal.
        clock().advance(1.0);
        EXPECT_EQ(header->state(), kd::RefreshNormal);
        EXPECT_EQ(footer->state(), kd::RefreshNormal);
    }
}

TEST_F(KDCollectionViewCTLTest, ANewDataSourceIsSwappedInAndEverySettingReloadsTheGrid)
{
    auto first = std::make_shared<CountingSource>();
    auto second = std::make_shared<CountingSource>();
    // Setting a source installs it on the grid and reloads, so the source has been asked for
    // sections at least once.
    screen->setDataSource(first);
    EXPECT_EQ(collection->dataSource(), first);
    int const afterFirst = first->asked;
    EXPECT_GT(afterFirst, 0);
    // The same source again reloads the grid.
    screen->setDataSource(first);
    EXPECT_GT(first->asked, afterFirst);

    int const firstTotal = first->asked;
    screen->setDataSource(second);
    EXPECT_EQ(screen->dataSource(), second);
    EXPECT_EQ(collection->dataSource(), second);
    EXPECT_GT(second->asked, 0);
    // Once replaced, the first source is no longer asked.
    EXPECT_EQ(first->asked, firstTotal);

    // Without a grid the source is only kept.
    auto bare = kd::KDCollectionViewCTL::makeWithParams<kd::KDCollectionViewCTL>({});
    // This controller's view was never loaded, so it has no grid and the source is simply stored.
    bare->setDataSource(first);
    EXPECT_EQ(bare->dataSource(), first);
}

TEST_F(KDCollectionViewCTLTest, LoadingTheViewOnATabletInLandscapeKeepsTheLandscapeFrame)
{
    struct Case {
        char const* name;
        base::DeviceProfile device;
        int orientation;
        bool kept;
    } const cases[] = {
        { "phone", base::DeviceProfile::phone(), 3, false },
        { "tablet in portrait", base::DeviceProfile::tablet(), 1, false },
        { "tablet in landscape", base::DeviceProfile::tablet(), 3, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The device profile and orientation are global, so each case sets both before making its
        // controller.
        base::DeviceProfile::setCurrent(c.device);
        ui::Application::shared().setStatusBarOrientation(c.orientation);
        auto grid = kd::KDCollectionViewCTL::makeWithParams<kd::KDCollectionViewCTL>({});
        ASSERT_TRUE(grid->view());
        auto const frame = grid->view()->frame();
        // The loaded view is portrait-shaped, so the kept frame is the same origin with width and
        // height swapped; otherwise viewRectPad is an empty rect.
        ASSERT_LT(frame.width(), frame.height());
        EXPECT_EQ(grid->viewRectPad(), c.kept ? ui::Rect(frame.origin, { frame.height(), frame.width() }) : ui::Rect {});
    }
}

// Without a model the grid is never loading and has no next page: every pull and every refresh
// by code asks for items once, the footer asks for none and doesn't stay loading.
TEST_F(KDCollectionViewCTLTest, WithoutAModelPullsAskForItemsAndTheFooterForNone)
{
    // No model is set, so every loadItems call records 0.
    auto grid = kd::KDCollectionViewCTL::makeWithParams<GridScreen>({});
    window->setRootViewController(grid);
    auto list = grid->collectionView();
    pull(*list, -80);
    EXPECT_EQ(grid->requestedPages, std::vector<int> { 0 });
    grid->startRefreshHeaderLoading();
    EXPECT_EQ(grid->requestedPages, (std::vector<int> { 0, 0 }));
    // Without a model the header's data source reports no load, which is why the second start
    // above still asked for items.
    EXPECT_FALSE(grid->refreshTableHeaderDataSourceIsLoading(*grid->refreshHeaderView()));

    grid->doneLoadingHeaderRefresh();
    clock().advance(1.0);
    grid->setDataSource(TileSource::create(tiles(60)));
    auto footer = grid->refreshFooterView();
    pull(*list, std::max(list->contentSize().height, list->frame().height()) - list->frame().height() + 60);
    // No model means no next page, so the footer pull adds no request.
    EXPECT_EQ(grid->requestedPages, (std::vector<int> { 0, 0 }));
    EXPECT_FALSE(footer->IsLoading());
    clock().advance(0.2);
    EXPECT_EQ(footer->state(), kd::RefreshNormal);
    // The grid has no footer hook: adding its footer tells the screen nothing.
    EXPECT_EQ(grid->footersAnnounced, 0);
}

} // namespace

namespace {

TEST(KDCollectionItemsTest, TheItemsAreMadeByNameAndTheSupplementaryItemKeepsItsKind)
{
    // The item is created by name through the class registry and cast to its type, which is null
    // if the name gives anything else.
    auto item = std::dynamic_pointer_cast<kd::KDCollectionSupplementaryViewItem>(
        base::ClassRegistry::shared().create("KDCollectionSupplementaryViewItem"));
    ASSERT_TRUE(item);
    // viewKind starts as an empty optional.
    EXPECT_FALSE(item->viewKind);
    // Setting the value by key string fills viewKind with exactly the given kind.
    EXPECT_TRUE(base::setValueForKey(*item, "viewKind", "UICollectionElementKindSectionHeader"));
    EXPECT_EQ(item->viewKind, "UICollectionElementKindSectionHeader");
    EXPECT_TRUE(std::dynamic_pointer_cast<kd::KDCollectionViewCellItem>(base::ClassRegistry::shared().create("KDCollectionViewCellItem")));
}

} // namespace
