/*
 * Tests of KDTableViewCTL through TableListScreen, which builds its table in viewDidLoad, adds a
 * pull-to-refresh header and records each page that loadItems is asked for. When its model is a
 * PageModel, loadItems also fetches rows through the fixture's fake transport, then sets a new
 * data source and ends the header refresh. With a model set, the tests read the model's
 * pageNumber, loading and hasNext, and otherwise the controller's pageNum, isLoading and
 * isNoMoreData. The tests cover a full pull and its timing, paging rules for header and footer,
 * footer placement, header and footer loads that exclude each other, leaving the screen, resets,
 * errors, refresh from code, row heights and scrolling to the top.
 */
#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDTableViewCTL.h"
#include "framework/KDUI/KDTableViewCell.h"
#include "framework/KDUI/KDTableViewDataSource.h"
#include "framework/KDUI/RefreshTableFooterView.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using kd::KDTableViewCTL;

// A list model whose pages come from the list server: {"rows": [...], "meta": {"has_next": b}}.
class PageModel : public kd::KDModel {
public:
    // Sends a GET for the model's current page; the failure callback is never used.
    void loadItems(base::Value const&, Completion completion, Failure) override
    {
        auto request = net::FormRequest::create(net::Url::parse(base::format("http://list.example.com/rows?page=%d", pageNumber())));
        request->setMethod("GET");
        request->setCompletionCallback([weak = base::weakFrom(this), completion](std::shared_ptr<net::FormRequest> const& reply) {
            auto self = weak.lock();
            // If the model is gone before the reply, nothing is done.
            if (!self)
                return;
            auto json = base::parseJson(reply->responseText()).value_or(base::Value());
            // Page 1 clears earlier rows, so a refresh replaces the list while later pages append
            // to it.
            if (self->pageNumber() == 1)
                self->items().clear();
            for (auto const& row : json["rows"].array())
                self->items().push_back(row);
            // has_next decides whether the footer may ask for another page.
            self->setHasNext(json["meta"]["has_next"].toBool());
            completion({});
        });
        request->startAsynchronous();
    }
};

// A list screen as the app writes them: its table made in code with the controller as delegate,
// the header added, and loadItems asking the model for the page (or only noting the page).
class TableListScreen : public KDTableViewCTL {
public:
    std::vector<int> requestedPages;
    int footersAdded = 0;

    // Counts every footer addition; the test expects it to run even when no footer could be made.
    void didAddFooterView() override { ++footersAdded; }

    void viewDidLoad() override
    {
        KDTableViewCTL::viewDidLoad();
        auto table = ui::TableView::create(view()->bounds());
        view()->addSubview(table);
        setTableView(table);
        // The controller is the table's delegate, so the table's scroll callbacks reach it and
        // feed the header and footer.
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(base::sharedFrom(this)));
        addHeaderRefreshView();
    }

    void loadItems() override
    {
        // The page comes from the model when there is one, else from the controller.
        requestedPages.push_back(model() ? model()->pageNumber() : pageNum());
        // A plain KDModel only gets its page recorded, leaving the load running until the test
        // ends it.
        if (!std::dynamic_pointer_cast<PageModel>(model()))
            return;
        model()->loadItems({}, [weak = base::weakFrom(this)](base::Value const&) {
            auto self = weak.lock();
            if (!self)
                return;
            // Builds a data source from the model's items and ends the header refresh, which moves
            // the header to Finished.
            self->setDataSource(kd::KDTableViewDataSource::create(self->model()->items()));
            self->doneLoadingHeaderRefresh();
        },
            {});
    }
};

// Another screen, for pushing over the list.
class TableOtherScreen : public kd::KDBaseViewCTL {
    BASE_CLASS(TableOtherScreen)
};

// A row eighty points high.
class TallCell : public kd::KDTableViewCell {
    BASE_CLASS(TallCell)
public:
    // Every row is 80 points high, whatever its object.
    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return 80; }
};

class TallSource : public kd::KDTableViewDataSource {
public:
    // Every row uses TallCell, so the controller can read heights from that cell class.
    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView&, base::Value const&) override { return kd::cellClass<TallCell>(); }
};

// A data source outside the toolkit.
class PlainSource : public ui::TableViewDataSource {
public:
    // A data source with no cell classes: three rows and default heights.
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableCell> tableViewCellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override
    {
        return ui::TableCell::make<ui::TableCell>(ui::TableCellStyle::Default, "plain");
    }
};

base::Array listRows(int count)
{
    base::Array list;
    for (int i = 0; i < count; ++i)
        list.push_back(base::format("row %d", i));
    return list;
}

class KDTableViewCTLTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
    }

    // The list screen shown as the window's root, with a model or without one.
    std::shared_ptr<TableListScreen> showList(std::shared_ptr<kd::KDModel> model)
    {
        // Setting the screen as the window's root is what the tests rely on to load its view and
        // make the header.
        auto screen = KDTableViewCTL::makeWithParams<TableListScreen>({});
        screen->setModel(std::move(model));
        window->setRootViewController(screen);
        return screen;
    }

    // The list screen at the root of a navigation controller shown in the window.
    std::shared_ptr<TableListScreen> showListInNavigation(std::shared_ptr<kd::KDModel> model)
    {
        // The navigation controller is kept so tests can push over the list and pop back.
        auto screen = KDTableViewCTL::makeWithParams<TableListScreen>({});
        screen->setModel(std::move(model));
        navigation = ui::NavigationController::create(screen);
        window->setRootViewController(navigation);
        return screen;
    }

    static void pull(ui::ScrollView& scroll, double offset)
    {
        scroll.beginDrag();
        scroll.dragTo({ 0, offset });
        scroll.endDrag();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(KDTableViewCTLTest, ThePullOfOneListPageFromTriggerToClosing)
{
    auto model = kd::KDModel::make<PageModel>();
    // The model starts at page 5 to show that a pull resets it to page 1, as the request URL then
    // shows.
    model->setPageNumber(5);
    auto screen = showList(model);
    auto table = screen->tableView();
    auto header = screen->refreshHeaderView();
    ASSERT_TRUE(table && header);

    table->beginDrag();
    table->dragTo({ 0, -70 });
    EXPECT_EQ(header->state(), kd::RefreshPulling);
    table->endDrag();
    EXPECT_EQ(screen->requestedPages, std::vector<int> { 1 });
    EXPECT_TRUE(model->loading());
    // With a model, the model carries the loading flag and the controller's own flag stays false.
    EXPECT_FALSE(screen->isLoading());
    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_EQ(transport().last().urlText(), "http://list.example.com/rows?page=1");
    EXPECT_EQ(header->state(), kd::RefreshLoading);
    clock().advance(0.5);
    // After 0.5 s the header is open, with an offset of -60 and a top inset of 60.
    EXPECT_EQ(table->contentOffset().y, -60);
    EXPECT_EQ(table->contentInset().top, 60);

    // A second pull while the page loads asks for nothing.
    table->beginDrag();
    table->dragTo({ 0, -90 });
    EXPECT_EQ(header->state(), kd::RefreshLoading);
    table->endDrag();
    clock().advance(0.5);
    EXPECT_EQ(screen->requestedPages, std::vector<int> { 1 });
    EXPECT_EQ(transport().requests().size(), 1u);
    EXPECT_EQ(table->contentOffset().y, -60);

    transport().respond(200, R"({"rows": ["a", "b", "c"], "meta": {"has_next": true}})");
    // The reply's callback is delivered on the run loop, so it has to run before rows appear.
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(model->hasNext());
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(header->state(), kd::RefreshFinished);
    // A successful load leaves the header Finished, showing its success text.
    EXPECT_EQ(header->statusLabel()->text(), "刷新成功");

    clock().advance(0.999);
    EXPECT_EQ(header->state(), kd::RefreshFinished);
    EXPECT_EQ(table->contentOffset().y, -60);
    clock().advance(0.001);
    // The Finished state lasts exactly 1 s: at 0.999 s it is still open, and at 1.0 s the table is
    // back at 0 with no insets.
    EXPECT_EQ(header->state(), kd::RefreshNormal);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->contentInset(), ui::EdgeInsets {});

    // Idle again, the next pull asks for page 1 again.
    pull(*table, -80);
    EXPECT_EQ(screen->requestedPages, (std::vector<int> { 1, 1 }));
}

TEST_F(KDTableViewCTLTest, TheHeaderAsksForPageOneUnlessALoadRuns)
{
    struct Case {
        char const* name;
        bool withModel;
        bool loading;
        int pageBefore;
        int pageAfter;
        std::vector<int> requested;
        // A trigger while a load runs changes nothing. Without a model, the controller's isLoading
        // stays true after the trigger, because loadItems never ends the load.
        bool controllerLoadingAfter;
    } const cases[] = {
        { "model idle at page 5", true, false, 5, 1, { 1 }, false },
        { "model loading", true, true, 5, 5, {}, false },
        { "no model, idle", false, false, 3, 1, { 1 }, true },
        { "no model, loading", false, true, 3, 3, {}, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = c.withModel ? kd::KDModel::create() : nullptr;
        auto screen = showList(model);
        if (model) {
            model->setLoading(c.loading);
            model->setPageNumber(c.pageBefore);
        } else {
            screen->setIsLoading(c.loading);
            screen->setPageNum(c.pageBefore);
        }
        screen->refreshTableHeaderDidTriggerRefresh(*screen->refreshHeaderView());
        EXPECT_EQ(model ? model->pageNumber() : screen->pageNum(), c.pageAfter);
        EXPECT_EQ(screen->requestedPages, c.requested);
        EXPECT_EQ(screen->isLoading(), c.controllerLoadingAfter);
    }
}

TEST_F(KDTableViewCTLTest, TheFooterAsksForTheNextPageOnlyWhileThereIsOneAndNeverLeavesALoadRunning)
{
    struct Case {
        char const* name;
        bool withModel;
        bool more;
        int pageAfter;
        std::vector<int> requested;
    } const cases[] = {
        { "model with a next page", true, true, 3, { 3 } },
        { "model on its last page", true, false, 2, {} },
        { "no model, more data", false, true, 3, { 3 } },
        { "no model, no more data", false, false, 2, {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = c.withModel ? kd::KDModel::create() : nullptr;
        auto screen = showList(model);
        if (model) {
            model->setPageNumber(2);
            model->setHasNext(c.more);
        } else {
            screen->setPageNum(2);
            screen->setIsNoMoreData(!c.more);
        }
        screen->addFooterRefreshView();
        screen->setDataSource(kd::KDTableViewDataSource::create(listRows(20)));
        auto table = screen->tableView();
        auto footer = screen->refreshFooterView();
        // 51 points past the lowest resting offset, enough for a release to trigger the footer.
        double pastBottom = table->contentSize().height - table->frame().height() + 51;

        pull(*table, pastBottom);
        // A second release before the screen ends the load asks for nothing more.
        pull(*table, pastBottom);
        EXPECT_EQ(model ? model->pageNumber() : screen->pageNum(), c.pageAfter);
        EXPECT_EQ(screen->requestedPages, c.requested);
        bool running = model ? model->loading() : screen->isLoading();
        EXPECT_EQ(running, c.more);
        // The footer's IsLoading follows whether a load runs.
        EXPECT_EQ(footer->IsLoading(), c.more);

        if (c.more)
            screen->doneLoadingFooterRefresh();
        // Right after, the footer reads Loading in both cases, and it turns Normal after exactly
        // 0.2 s.
        EXPECT_EQ(footer->state(), kd::RefreshLoading);
        clock().advance(0.19);
        EXPECT_EQ(footer->state(), kd::RefreshLoading);
        clock().advance(0.01);
        EXPECT_EQ(footer->state(), kd::RefreshNormal);
        EXPECT_FALSE(model ? model->loading() : screen->isLoading());
    }
}

TEST_F(KDTableViewCTLTest, TheFooterIsPlacedBelowTheTallerOfContentAndTable)
{
    auto screen = showList(kd::KDModel::create());
    screen->addFooterRefreshView();
    auto table = screen->tableView();
    auto footer = screen->refreshFooterView();
    // With no rows, the footer is placed at this height, 320 wide and 65 high.
    EXPECT_EQ(footer->frame(), (ui::Rect { 0, 3320, 320, 65 }));

    screen->setDataSource(kd::KDTableViewDataSource::create(listRows(3)));
    table->setContentOffset({ 0, 10 });
    // Three rows of 44 end above the table's bottom, so the footer sits at the table height.
    EXPECT_EQ(footer->frame(), (ui::Rect { 0, table->frame().height(), 320, 65 }));

    screen->setDataSource(kd::KDTableViewDataSource::create(listRows(20)));
    table->setContentOffset({ 0, table->contentSize().height - table->frame().height() + 10 });
    // Twenty rows of 44 give 880 points, taller than the table, so the footer sits at 880.
    EXPECT_EQ(footer->frame(), (ui::Rect { 0, 880, 320, 65 }));
}

TEST_F(KDTableViewCTLTest, EveryFooterAdditionEndsInItsHook)
{
    // Before its view (and table) exists, the screen makes no footer but is still told.
    auto screen = KDTableViewCTL::makeWithParams<TableListScreen>({});
    screen->addFooterRefreshView();
    EXPECT_EQ(screen->footersAdded, 1);
    // Without a view there is no table and so no footer, but the hook still runs.
    EXPECT_EQ(screen->refreshFooterView(), nullptr);

    window->setRootViewController(screen);
    screen->addFooterRefreshView();
    auto footer = screen->refreshFooterView();
    ASSERT_TRUE(footer);
    screen->addFooterRefreshView();
    EXPECT_EQ(screen->footersAdded, 3);
    // Repeated additions keep the one footer, while the hook counts all three calls.
    EXPECT_EQ(screen->refreshFooterView(), footer);
}

TEST_F(KDTableViewCTLTest, TheHeaderAndTheFooterAreNeverFedWhileTheOtherLoads)
{
    auto screen = showList(kd::KDModel::create());
    screen->addFooterRefreshView();
    screen->setDataSource(kd::KDTableViewDataSource::create(listRows(3)));
    auto table = screen->tableView();
    auto header = screen->refreshHeaderView();
    auto footer = screen->refreshFooterView();

    header->setState(kd::RefreshLoading);
    // While the header loads, a pull of 100 past the top neither moves nor triggers the footer.
    pull(*table, 100);
    EXPECT_EQ(footer->frame().minY(), 3320);
    EXPECT_EQ(footer->state(), kd::RefreshNormal);
    EXPECT_TRUE(screen->requestedPages.empty());

    header->resetToDefaultState(*table);
    footer->setState(kd::RefreshLoading);
    table->beginDrag();
    table->dragTo({ 0, -80 });
    // While the footer loads, a drag past the trigger point leaves the header Normal and asks for
    // nothing.
    EXPECT_EQ(header->state(), kd::RefreshNormal);
    table->endDrag();
    EXPECT_TRUE(screen->requestedPages.empty());
}

TEST_F(KDTableViewCTLTest, LeavingTheScreenClosesTheHeaderAtOnceAndClearsLoading)
{
    auto model = kd::KDModel::create();
    auto screen = showListInNavigation(model);
    auto table = screen->tableView();
    auto header = screen->refreshHeaderView();
    pull(*table, -80);
    ASSERT_TRUE(model->loading());

    navigation->pushViewController(kd::KDBaseViewCTL::makeWithParams<TableOtherScreen>({}), /*animated=*/false);
    EXPECT_EQ(header->state(), kd::RefreshNormal);
    // Leaving closes the header at once with zero insets and clears both loading flags.
    EXPECT_EQ(table->contentInset(), ui::EdgeInsets {});
    EXPECT_FALSE(model->loading());
    EXPECT_FALSE(screen->isLoading());

    // Back on the list, a pull loads again.
    navigation->popViewController(/*animated=*/false);
    pull(*table, -80);
    // After popping back, a pull loads page 1 again.
    EXPECT_EQ(screen->requestedPages, (std::vector<int> { 1, 1 }));
}

TEST_F(KDTableViewCTLTest, AResetOnTopEndsTheRunningLoadAsFinished)
{
    struct Case {
        char const* name;
        bool footerLoad;
    } const cases[] = { { "header load", false }, { "footer load", true } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = kd::KDModel::create();
        auto screen = showListInNavigation(model);
        screen->addFooterRefreshView();
        auto table = screen->tableView();
        auto header = screen->refreshHeaderView();
        auto footer = screen->refreshFooterView();
        if (c.footerLoad) {
            model->setHasNext(true);
            screen->setDataSource(kd::KDTableViewDataSource::create(listRows(20)));
            pull(*table, table->contentSize().height - table->frame().height() + 60);
            ASSERT_TRUE(footer->IsLoading());
        } else {
            pull(*table, -80);
        }
        ASSERT_TRUE(model->loading());

        screen->resetLoadState();
        EXPECT_FALSE(model->loading());
        EXPECT_FALSE(footer->IsLoading());
        // A reset ends a header load by moving the header to Finished, and leaves a footer load's
        // footer showing Loading; the other view stays Normal, and both are Normal after 1 s.
        EXPECT_EQ(header->state(), c.footerLoad ? kd::RefreshNormal : kd::RefreshFinished);
        EXPECT_EQ(footer->state(), c.footerLoad ? kd::RefreshLoading : kd::RefreshNormal);
        clock().advance(1.0);
        EXPECT_EQ(header->state(), kd::RefreshNormal);
        EXPECT_EQ(footer->state(), kd::RefreshNormal);
    }
}

TEST_F(KDTableViewCTLTest, TheBaseScreensErrorHandlingEndsTheRefreshAndItsRetryAsksForPageOne)
{
    auto model = kd::KDModel::create();
    auto screen = showList(model);
    auto header = screen->refreshHeaderView();
    pull(*screen->tableView(), -80);
    ASSERT_TRUE(model->loading());

    screen->dealError(kd::KDErrorDescription {});
    EXPECT_FALSE(model->loading());
    // The base error handling ends the header refresh as Finished, which closes after 1 s.
    EXPECT_EQ(header->state(), kd::RefreshFinished);
    clock().advance(1.0);
    EXPECT_EQ(header->state(), kd::RefreshNormal);

    model->setPageNumber(3);
    // The retry from the tip view asks for page 1, although the model was set to page 3.
    screen->didClickScreenTipView(nullptr, nullptr);
    EXPECT_EQ(screen->requestedPages, (std::vector<int> { 1, 1 }));
}

TEST_F(KDTableViewCTLTest, ARefreshStartedByCodeOpensTheHeaderAndAsksForPageOne)
{
    auto model = kd::KDModel::create();
    model->setPageNumber(4);
    auto screen = showList(model);
    auto table = screen->tableView();
    screen->startRefreshHeaderLoading();
    // The table is scrolled to -65, the full header height, while the inset stays 60.
    EXPECT_EQ(table->contentOffset().y, -65);
    EXPECT_EQ(table->contentInset().top, 60);
    EXPECT_EQ(screen->refreshHeaderView()->state(), kd::RefreshLoading);
    EXPECT_EQ(screen->requestedPages, std::vector<int> { 1 });
    EXPECT_TRUE(model->loading());
    // The controller's own flag is raised as well, though the model carries the load.
    EXPECT_TRUE(screen->isLoading());

    screen->startRefreshHeaderLoading();
    // A second start while loading asks for nothing more.
    EXPECT_EQ(screen->requestedPages, std::vector<int> { 1 });
}

TEST_F(KDTableViewCTLTest, RowHeightsComeFromTheCellClassOfAToolkitDataSource)
{
    auto screen = showList(nullptr);
    auto table = screen->tableView();
    screen->setDataSource(TallSource::make<TallSource>(listRows(3)));
    // Heights from TallCell put row 1 at y 80 with height 80.
    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 1 }), (ui::Rect { 0, 80, 320, 80 }));

    auto plain = std::make_shared<PlainSource>();
    table->setDataSource(plain);
    table->reloadData();
    // A data source outside the toolkit gives no cell class, so rows fall back to 44 points.
    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 1 }), (ui::Rect { 0, 44, 320, 44 }));
}

TEST_F(KDTableViewCTLTest, ScrollingToTheFirstRowNeedsTwoRowsAndNoPull)
{
    struct Case {
        char const* name;
        int rowCount;
        double offset;
        double offsetAfter;
    } const cases[] = {
        { "many rows", 20, 300, 0 },
        { "one row", 1, 30, 30 },
        { "pulled down", 20, -20, -20 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = showList(nullptr);
        auto table = screen->tableView();
        screen->setDataSource(kd::KDTableViewDataSource::create(listRows(c.rowCount)));
        table->setContentOffset({ 0, c.offset });
        screen->scrollToFirstRow();
        EXPECT_EQ(table->contentOffset().y, c.offsetAfter);
    }
}

TEST_F(KDTableViewCTLTest, AControllerWithoutATableIgnoresEverything)
{
    auto screen = KDTableViewCTL::create();
    screen->addHeaderRefreshView();
    screen->addFooterRefreshView();
    screen->setDataSource(kd::KDTableViewDataSource::create(listRows(3)));
    screen->startRefreshHeaderLoading();
    screen->doneLoadingHeaderRefresh();
    screen->doneLoadingFooterRefresh();
    screen->resetLoadState();
    screen->scrollToFirstRow();
    clock().advance(2);
    EXPECT_EQ(screen->refreshHeaderView(), nullptr);
    EXPECT_EQ(screen->refreshFooterView(), nullptr);
    // Every call is ignored without a table: no refresh views appear and nothing is loading, even
    // after the clock runs.
    EXPECT_FALSE(screen->isLoading());
}

} // namespace
