#include "framework/KDUI/KDCollectionViewCTL.h"
#include "framework/KDUI/KDCollectionViewDataSource.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Format.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

// A grid screen as the app writes them: its grid made in code with the controller as delegate,
// the header and the footer added, and loadItems noting the page asked for.
class GridScreen : public kd::KDCollectionViewCTL {
public:
    std::vector<int> requestedPages;

    void viewDidLoad() override
    {
        KDCollectionViewCTL::viewDidLoad();
        auto collection = ui::CollectionView::create(view()->bounds());
        // A grid that is pulled to refresh bounces even while its items don't fill it.
        collection->setAlwaysBounceVertical(true);
        view()->addSubview(collection);
        setCollectionView(collection);
        collection->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(base::sharedFrom(this)));
        addHeaderRefreshView();
        addFooterRefreshView();
    }

    void loadItems() override { requestedPages.push_back(model()->pageNumber()); }
};

// A grid cell registered under its own identifier.
class TileCell : public kd::KDCollectionViewCell {
    BASE_CLASS(TileCell)
public:
    static std::optional<std::string> kdIdentifier() { return "TileCell"; }
};

class TileSource : public kd::KDCollectionViewDataSource {
public:
    kd::KDCollectionCellClass const& collectionViewCellClassForObject(ui::CollectionView&, base::Value const&) override
    {
        return kd::collectionCellClass<TileCell>();
    }
};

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
        base::registerClass<TileCell, kd::KDCollectionViewCell>();
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        showGrid();
    }

    // A fresh grid screen with its own model, shown as the window's root.
    void showGrid()
    {
        model = kd::KDModel::create();
        screen = kd::KDCollectionViewCTL::makeWithParams<GridScreen>({});
        screen->setModel(model);
        window->setRootViewController(screen);
        collection = screen->collectionView();
    }

    static void pull(ui::ScrollView& scroll, double offset)
    {
        scroll.beginDrag();
        scroll.dragTo({ 0, offset });
        scroll.endDrag();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDModel> model;
    std::shared_ptr<GridScreen> screen;
    std::shared_ptr<ui::CollectionView> collection;
};

TEST_F(KDCollectionViewCTLTest, APullAsksForPageOneUnlessALoadRunsAndClosesOneSecondAfterTheLoad)
{
    auto header = screen->refreshHeaderView();
    ASSERT_TRUE(collection && header);
    model->setPageNumber(4);
    model->setLoading(true);
    pull(*collection, -80);
    EXPECT_TRUE(screen->requestedPages.empty());
    EXPECT_EQ(model->pageNumber(), 4);

    model->setLoading(false);
    pull(*collection, -80);
    EXPECT_EQ(screen->requestedPages, std::vector<int> { 1 });
    EXPECT_TRUE(model->loading());
    EXPECT_EQ(header->state(), kd::RefreshLoading);

    screen->doneLoadingHeaderRefresh();
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(header->state(), kd::RefreshFinished);
    clock().advance(0.999);
    EXPECT_EQ(header->state(), kd::RefreshFinished);
    clock().advance(0.001);
    EXPECT_EQ(header->state(), kd::RefreshNormal);
    EXPECT_EQ(collection->contentOffset().y, 0);
}

TEST_F(KDCollectionViewCTLTest, TheFooterAsksForTheNextPageOnlyWhileThereIsOne)
{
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
        double pastBottom = std::max(collection->contentSize().height, collection->frame().height()) - collection->frame().height() + 51;
        pull(*collection, pastBottom);
        pull(*collection, pastBottom);
        EXPECT_EQ(model->pageNumber(), c.pageAfter);
        EXPECT_EQ(screen->requestedPages, c.requested);
        EXPECT_EQ(model->loading(), c.hasNext);
        EXPECT_EQ(footer->IsLoading(), c.hasNext);
        if (c.hasNext)
            screen->doneLoadingFooterRefresh();
        EXPECT_FALSE(model->loading());
        clock().advance(0.2);
        EXPECT_EQ(footer->state(), kd::RefreshNormal);
    }
}

TEST_F(KDCollectionViewCTLTest, ARefreshStartedByCodeOpensTheHeaderAndAsksForPageOne)
{
    model->setPageNumber(7);
    screen->startRefreshHeaderLoading();
    EXPECT_EQ(collection->contentOffset().y, -65);
    EXPECT_EQ(screen->refreshHeaderView()->state(), kd::RefreshLoading);
    EXPECT_EQ(screen->requestedPages, std::vector<int> { 1 });
    screen->startRefreshHeaderLoading();
    EXPECT_EQ(screen->requestedPages, std::vector<int> { 1 });
}

TEST_F(KDCollectionViewCTLTest, TheDataSourceReadsSectionsAndHandsEachCellItsObject)
{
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
        collection->registerClass("TileCell", "TileCell");
        auto cell = std::dynamic_pointer_cast<TileCell>(source->collectionViewCellForItemAtIndexPath(*collection, c.path));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->item(), c.object);
    }
}

} // namespace
