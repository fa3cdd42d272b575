/*
 * Tests that a KDStoryboardTableViewCTL list page behaves the same whether it comes from a
 * registered storyboard scene or is made in code. The fixture registers a "Lists" storyboard whose
 * initial ListScene supplies a grouped table. It can show either kind of page at the root of a
 * navigation controller. The tests drive the page's table with simulated drags and advance the
 * fixture clock to step the header and footer through their refresh states. They then read
 * ListScene's requestedPages to see which pages loadItems was asked for.
 */
#include "framework/KDUI/KDStoryboardTableViewCTL.h"
#include "framework/KDUI/KDTableViewDataSource.h"
#include "framework/KDUI/RefreshTableFooterView.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "platform/base/Format.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using kd::KDStoryboardTableViewCTL;

// A list page as a storyboard scene would name it: the header and the footer are added when
// the view loads, and loadItems notes the page asked for.
class ListScene : public KDStoryboardTableViewCTL {
    // Adds its refresh views once its view loads, and turns every load request into an entry in
    // requestedPages, so tests can see the paging without a network.
    BASE_CLASS(ListScene)
public:
    // Holds pageNum() at each loadItems call, in call order; tests compare the whole vector, so an
    // empty one means no load was ever asked for.
    std::vector<int> requestedPages;

    void viewDidLoad() override
    {
        KDStoryboardTableViewCTL::viewDidLoad();
        // Both refresh views are added only after the base viewDidLoad has run, so a page whose
        // view has not loaded yet has neither.
        addHeaderRefreshView();
        addFooterRefreshView();
    }
    // loadItems only records the page and never ends the load, so each test must call a
    // doneLoading method or leave the page to clear isLoading.
    void loadItems() override { requestedPages.push_back(pageNum()); }
};

// An empty controller pushed over the list page so that the page goes off screen.
class PlainStoryboardScreen : public ui::ViewController {
    BASE_CLASS(PlainStoryboardScreen)
};

// Builds count text rows "row 0" to "row count-1"; rows(3) gives three rows of the default height.
base::Array rows(int count)
{
    base::Array list;
    for (int i = 0; i < count; ++i)
        list.push_back(base::format("row %d", i));
    return list;
}

class KDStoryboardTableViewCTLTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        auto& boards = ui::StoryboardRegistry::shared();
        // ListScene becomes the initial scene, which is what instantiateInitial("Lists") returns
        // in fromStoryboard.
        boards.registerStoryboard("Lists", "ListScene");
        // The scene lays out its own table, as a table scene of a storyboard does.
        boards.registerScene("Lists", "ListScene", ui::StoryboardRegistry::scene<ListScene>([](ListScene&) {
            // The scene table is Grouped, which lets the first test tell it apart by its style.
            return ui::TableView::create(ui::Screen::main().applicationFrame(), ui::TableViewStyle::Grouped);
        }));
    }

    std::shared_ptr<ListScene> fromStoryboard()
    {
        // The cast yields null if the initial scene is not a ListScene; the first test asserts
        // that it is not.
        return std::dynamic_pointer_cast<ListScene>(ui::StoryboardRegistry::shared().instantiateInitial("Lists"));
    }

    std::shared_ptr<ListScene> fromCode() { return ui::ViewController::make<ListScene>(); }

    // Shows a page at the root of a navigation controller kept in a field, so tests can later push
    // over it; the tests read the refresh views right after this returns.
    std::shared_ptr<ListScene> show(bool storyboard)
    {
        auto page = storyboard ? fromStoryboard() : fromCode();
        // As the app's list screens do from system 7 (resetStyleForIOS7): the table keeps its
        // own insets under the navigation bar.
        page->setAutomaticallyAdjustsScrollViewInsets(false);
        navigation = ui::NavigationController::create(page);
        window->setRootViewController(navigation);
        return page;
    }

    // One full drag and release to a y offset: negative offsets pull the header down, offsets past
    // the content bottom pull the footer up.
    static void pull(ui::ScrollView& scroll, double offset)
    {
        scroll.beginDrag();
        scroll.dragTo({ 0, offset });
        scroll.endDrag();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(KDStoryboardTableViewCTLTest, APageFromAStoryboardHasItsItemsAndItsSceneTableAndShowsNoRowsUntilGivenASource)
{
    auto page = fromStoryboard();
    // Instantiating does not load the view, yet the page already has an empty items array.
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->createdFromStoryboard());
    EXPECT_FALSE(page->isViewLoaded());
    EXPECT_TRUE(page->items().isArray());
    EXPECT_TRUE(page->items().array().empty());

    page->assignParamDict(base::Dictionary { { "id", "7" } });
    EXPECT_EQ(page->paramDict()["id"].text(), "7");

    auto table = page->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->style(), ui::TableViewStyle::Grouped);
    EXPECT_EQ(table->dataSource().get(), static_cast<ui::TableViewDataSource*>(page.get()));
    // Until setDataSource, the page itself is the table's data source and answers zero rows.
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);

    page->setDataSource(kd::KDTableViewDataSource::create(rows(3)));
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    // Plain text rows take the default height of 44 points, so row 1 is 44 high.
    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 1 }).height(), 44);
}

TEST_F(KDStoryboardTableViewCTLTest, ThePullOfAPageIsTheSameFromAStoryboardAndFromCode)
{
    for (bool storyboard : { true, false }) {
        // The same checks run for both kinds of page; the trace labels which one failed.
        SCOPED_TRACE(storyboard ? "storyboard" : "code");
        auto page = show(storyboard);
        auto table = page->tableView();
        auto header = page->refreshHeaderView();
        ASSERT_TRUE(table && header);
        // The header sits wholly above the content: its y is minus its 65-point height.
        EXPECT_EQ(header->frame(), (ui::Rect { 0, -65, 300, 65 }));
        // The plain header draws nothing of its own.
        EXPECT_TRUE(header->subviews().empty());
        // The page number is set away from 1 to show that a header pull asks for page 1 again.
        page->setPageNum(4);

        table->beginDrag();
        // A drag to -70 is past the trigger point, so the header turns Pulling; the release then
        // starts the load.
        table->dragTo({ 0, -70 });
        EXPECT_EQ(header->state(), kd::RefreshPulling);
        table->endDrag();
        EXPECT_EQ(page->requestedPages, std::vector<int> { 1 });
        EXPECT_TRUE(page->isLoading());
        EXPECT_EQ(header->state(), kd::RefreshLoading);
        clock().advance(0.5);
        // After 0.5 s the header has opened and holds a top inset of 60 while the load runs.
        EXPECT_EQ(table->contentInset().top, 60);

        // No second load while one runs.
        pull(*table, -90);
        EXPECT_EQ(page->requestedPages, std::vector<int> { 1 });

        // Rows are given before the load is ended, as a real reply would give them.
        page->setDataSource(kd::KDTableViewDataSource::create(rows(3)));
        page->doneLoadingHeaderRefresh();
        EXPECT_FALSE(page->isLoading());
        // No finish state, and it closes after 0.2 s.
        EXPECT_EQ(header->state(), kd::RefreshLoading);
        clock().advance(0.19);
        EXPECT_EQ(header->state(), kd::RefreshLoading);
        clock().advance(0.01);
        EXPECT_EQ(header->state(), kd::RefreshNormal);
        clock().advance(0.3);
        // After another 0.3 s the table is back at offset 0 with no insets, so the header has
        // closed fully.
        EXPECT_EQ(table->contentOffset().y, 0);
        EXPECT_EQ(table->contentInset(), ui::EdgeInsets {});

        pull(*table, -80);
        // An idle page loads again on the next pull, and again from page 1.
        EXPECT_EQ(page->requestedPages, (std::vector<int> { 1, 1 }));

        // Leaving the page while it loads clears loading and closes the header at once.
        navigation->pushViewController(ui::ViewController::make<PlainStoryboardScreen>(), /*animated=*/false);
        // Leaving the page clears isLoading and puts the header back to Normal with no wait on the
        // clock.
        EXPECT_FALSE(page->isLoading());
        EXPECT_EQ(header->state(), kd::RefreshNormal);
    }
}

TEST_F(KDStoryboardTableViewCTLTest, TheFooterAsksForTheNextPageOnlyWhileThereIsOne)
{
    // Each case starts at page 2; with more data the first footer pull asks for page 3, and
    // without it neither pull asks for anything.
    struct Case {
        char const* name;
        bool noMoreData;
        int pageAfter;
        std::vector<int> requested;
    } const cases[] = {
        { "more data", false, 3, { 3 } },
        { "no more data", true, 2, {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = show(/*storyboard=*/true);
        page->setPageNum(2);
        page->setIsNoMoreData(c.noMoreData);
        page->setDataSource(kd::KDTableViewDataSource::create(rows(20)));
        auto table = page->tableView();
        auto footer = page->refreshFooterView();
        ASSERT_TRUE(footer);
        // Scrolls 51 points past the lowest resting offset, enough for a release to trigger the
        // footer.
        double pastBottom = table->contentSize().height - table->frame().height() + 51;

        pull(*table, pastBottom);
        // The second pull comes while the first load runs, so it adds nothing: the page goes 2 to
        // 3 only once.
        pull(*table, pastBottom);
        EXPECT_EQ(page->pageNum(), c.pageAfter);
        EXPECT_EQ(page->requestedPages, c.requested);
        EXPECT_EQ(page->isLoading(), !c.noMoreData);

        if (!c.noMoreData)
            page->doneLoadingFooterRefresh();
        // Whether or not a load was ended, the footer is back to Normal within 0.2 s.
        clock().advance(0.2);
        EXPECT_EQ(footer->state(), kd::RefreshNormal);
        EXPECT_FALSE(page->isLoading());
    }
}

TEST_F(KDStoryboardTableViewCTLTest, AScrollViewInsideTheTableNeitherMovesNorFeedsTheRefreshViews)
{
    auto page = show(/*storyboard=*/true);
    auto table = page->tableView();
    page->setDataSource(kd::KDTableViewDataSource::create(rows(20)));
    auto inner = ui::ScrollView::create({ 0, 0, 320, 44 });
    inner->setContentSize({ 320, 400 });
    table->addSubview(inner);
    // The inner scroll view reports to the page, but the page is expected to ignore drags that do
    // not come from its own table.
    inner->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(std::static_pointer_cast<ui::TableViewDelegate>(page)));
    auto header = page->refreshHeaderView();
    auto footer = page->refreshFooterView();
    int headerState = header->state();

    pull(*inner, -80);
    pull(*inner, 500);
    EXPECT_EQ(header->state(), headerState);
    EXPECT_EQ(table->contentInset(), ui::EdgeInsets {});
    EXPECT_EQ(header->frame().width(), 300);
    // The header width and the footer position are unchanged from their placement, so the inner
    // drags neither moved nor resized them.
    EXPECT_EQ(footer->frame().y(), 3320);
    EXPECT_TRUE(page->requestedPages.empty());
    EXPECT_FALSE(page->isLoading());
}

} // namespace
