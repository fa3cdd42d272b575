/*
 * Drives the app's base screens through a real window and navigation stack. These are the plain,
 * list and grid screens, plus their shared variants. The tests check how each one reports errors,
 * shows page tips and loading views, refreshes, loads more rows and registers with the router and
 * analytics. The BaseScreenTest fixture builds a window whose root is a PlainPage inside a
 * navigation controller, resets the router and network adapter singletons around each test, and
 * offers push<T>() plus helpers that find the HUD text, the page tip and the offline banner by
 * view tag. Most tests are case tables: each case sets the network status, pushes a fresh page,
 * feeds dealError an error code, compares the outcome, then hides tips and pops so the next case
 * starts from the root. The fixture's clock is advanced by hand to let pushes, pops and delayed
 * animations finish.
 */
#include "app/navigation/ListScreenRows.h"
#include "app/navigation/QNBaseVCL.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNScreenChrome.h"
#include "app/navigation/QNTableVCL.h"
#include "app/navigation/VelmoCollectionVCL.h"
#include "app/navigation/VelmoTableVCL.h"
#include "app/navigation/VelmoVCL.h"
#include "app/views/buttons/VelmoRectangleBorderButton.h"
#include "app/views/list/VelmoLoadMoreCell.h"
#include "app/views/list/VelmoLoadMoreCollectionCell.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "app/views/tips/VelmoNetworkNotReachableTipView.h"
#include "app/views/tips/VelmoScreenTipView.h"
#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/KDProgressHud.h"
#include "framework/KDUI/KDTableViewDataSource.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDErrorDescription.h"
#include "framework/Network/KDNetworkApiAdapter.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Clock.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"
#include "tests/support/ThreadRuleWatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace app;

namespace {

// Minimal base screen; the fixed loading rect gives the tests a known frame to compare the page
// tip against.
class PlainPage : public QNBaseVCL {
    BASE_CLASS(PlainPage)
public:
    ui::Rect getLoadingRect() override { return { 0, 64, 320, 400 }; }
};

// List screen whose loadItems only records the page number it was asked for, so tests see when a
// load starts and for which page.
class ListPage : public QNTableVCL {
    BASE_CLASS(ListPage)
public:
    std::vector<int> requestedPages;
    ui::Rect getLoadingRect() override { return { 0, 64, 320, 400 }; }
    // The table is created, set and given the page as delegate before the base class's viewDidLoad
    // runs, so row display and selection reach QNTableVCL; the refresh header is added afterwards.
    void viewDidLoad() override
    {
        auto table = ui::TableView::create(view()->bounds());
        view()->addSubview(table);
        setTableView(table);
        table->setDelegate(base::weakFrom(this));
        QNTableVCL::viewDidLoad();
        addHeaderRefreshView();
    }
    // Records 0 if a load starts before any model is set.
    void loadItems() override { requestedPages.push_back(model() ? model()->pageNumber() : 0); }
};

// Rows as the app's list data sources show them: a load-more row in its own cell.
class RowsSource : public kd::KDTableViewDataSource {
public:
    // Picks VelmoLoadMoreCell for any row holding a VelmoLoadMoreItem and leaves every other
    // object to the base data source.
    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override
    {
        if (object.objectAs<VelmoLoadMoreItem>())
            return kd::cellClass<VelmoLoadMoreCell>();
        return KDTableViewDataSource::tableViewCellClassForObject(table, object);
    }
};

// Stands in for the sign-in page until the account screens register theirs.
class StandInLoginPage : public kd::KDBaseViewCTL {
    BASE_CLASS(StandInLoginPage)
};

class BaseScreenTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // Router and network adapter are singletons that outlive a test, so they are reset before
        // the window is built; the cases expect the offline banner only under status 0.
        QNForwardSingleton::resetForTesting();
        kd::KDNetworkApiAdapter::resetForTesting();
        setNetwork(1);
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        root = ui::ViewController::make<PlainPage>();
        navigation = kd::KDNavigationViewCTL::create(root);
        window->setRootViewController(navigation);
    }
    void TearDown() override
    {
        // Reset again so the navigation controller this test handed to the router does not carry
        // into the next test.
        QNForwardSingleton::resetForTesting();
        MirelleTest::TearDown();
    }
    static void setNetwork(int status) { kd::KDNetworkApiAdapter::sharedInstance().setNetworkStatus(status); }

    template<class T>
    std::shared_ptr<T> push()
    {
        // Pages get an empty parameter dictionary and are pushed without animation; one clock
        // second lets the push settle before the test inspects the page.
        auto page = kd::KDBaseViewCTL::makeWithParams<T>(base::Value::emptyDictionary());
        navigation->pushViewController(page, false);
        clock().advance(1);
        return page;
    }
    std::string tipText() const
    {
        // The text tip is a KDProgressHud found by tag on the window, not on the page; its label
        // and details text are joined, and an empty string means no HUD.
        auto hud = std::dynamic_pointer_cast<kd::KDProgressHud>(window->viewWithTag(kd::tipHudTag));
        return hud ? hud->labelText() + hud->detailsLabelText() : "";
    }
    static std::shared_ptr<VelmoScreenTipView> pageTip(kd::KDBaseViewCTL& page)
    {
        // The page tip sits in the page's own view under the chrome tag; null means none is shown.
        return std::dynamic_pointer_cast<VelmoScreenTipView>(page.view()->viewWithTag(qnchrome::pageTipTag));
    }
    bool bannerShown() const { return window->viewWithTag(VelmoNetworkNotReachableTipView::viewTag) != nullptr; }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<PlainPage> root;
    std::shared_ptr<kd::KDNavigationViewCTL> navigation;
};

TEST_F(BaseScreenTest, PlainScreenErrorsAsTips)
{
    struct Case {
        int network;
        int code;
        bool pageTips;
        bool banner;
        char const* text;
    };
    // Each row gives the network status, the error code, whether page tips are enabled, whether
    // the banner is expected, and the expected HUD text. Offline gives the banner with no text
    // tip. A 503 with page tips off still gives the server text. A 401 or code 0 gives the
    // unstable-network text, and a page tip appears exactly when enabled.
    Case const cases[] = {
        { 0, 500, true, true, "" },
        { 1, 404, true, false, qnchrome::serverTroubleText },
        { 1, 503, false, false, qnchrome::serverTroubleText },
        { 1, 401, true, false, qnchrome::unstableNetworkText },
        { 1, 0, true, false, qnchrome::unstableNetworkText },
    };
    for (auto const& c : cases) {
        setNetwork(c.network);
        auto page = push<PlainPage>();
        page->setEnableShowPageTip(c.pageTips);
        kd::KDErrorDescription error;
        error.errorCode = c.code;
        page->dealError(error);
        EXPECT_EQ(bannerShown(), c.banner) << c.code;
        EXPECT_EQ(tipText(), c.text) << c.code;
        EXPECT_EQ(pageTip(*page) != nullptr, c.pageTips) << c.code;
        // The banner lives on the window, so it is removed by hand; otherwise the next case would
        // still find it.
        if (auto banner = window->viewWithTag(VelmoNetworkNotReachableTipView::viewTag))
            banner->removeFromSuperview();
        kd::hideTip(*page);
        navigation->popViewController(false);
    }
}

TEST_F(BaseScreenTest, PageTipLoadingAndRetry)
{
    auto page = push<PlainPage>();
    // A tip given only a message shows no centre button and takes the loading rect as its frame.
    page->qnShowPageTip(std::nullopt, "还没有红包", 5);
    auto tip = pageTip(*page);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->centerButton()->isHidden());
    EXPECT_EQ(tip->frame(), page->getLoadingRect());
    // Showing a second tip replaces the first instead of stacking: one tagged subview remains, and
    // this one has its button.
    page->qnShowPageTip("网络错误", std::nullopt, 4);
    int tips = 0;
    for (auto const& view : page->view()->subviews())
        tips += view->tag() == qnchrome::pageTipTag;
    EXPECT_EQ(tips, 1);
    EXPECT_FALSE(pageTip(*page)->centerButton()->isHidden());
    // Hiding twice is harmless; the second call finds nothing to remove.
    page->qnHidePageTip();
    page->qnHidePageTip();
    EXPECT_FALSE(pageTip(*page));

    // A repeated show of the loading view likewise leaves a single tagged subview.
    page->qnShowPageLoading(true);
    page->qnShowPageLoading(true);
    int loadings = 0;
    for (auto const& view : page->view()->subviews())
        loadings += view->tag() == qnchrome::pageLoadingTag;
    EXPECT_EQ(loadings, 1);
    page->qnShowPageLoading(false);
    EXPECT_FALSE(page->view()->viewWithTag(qnchrome::pageLoadingTag));

    // A screen without a load only goes back to page 1.
    page->setModel(kd::KDModel::create());
    page->model()->setPageNumber(4);
    // Null tip view and button are accepted; the model is rewound from page 4 to 1.
    page->didClickScreenTipView(nullptr, nullptr);
    EXPECT_EQ(page->model()->pageNumber(), 1);
}

TEST_F(BaseScreenTest, AppearingHandsTheNavigationToTheRouterAndTracksThePage)
{
    auto page = push<PlainPage>();
    // SetUp reset the router, so the navigation controller it now holds can only come from this
    // push.
    EXPECT_EQ(QNForwardSingleton::sharedInstance()->navigationController(), navigation);
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
    EXPECT_TRUE(page->enableShowPageTip());
    // The latest analytics call is the page-view start, named after the screen's class.
    auto const& calls = sdk::Analytics::calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (sdk::Analytics::Call { "beginPageView", "PlainPage" }));
}

// The app's screens draw their own bar: whatever showed the platform's bar before, an appearing
// screen hides it, so a finger on the screen's bar reaches the screen's back button.
class BarredPlainPage : public PlainPage {
    BASE_CLASS(BarredPlainPage)
public:
    // The back button is added after the base setup and lands in the page's own navigator view,
    // where the test looks for it.
    void viewDidLoad() override
    {
        PlainPage::viewDidLoad();
        qnAddBackButton();
    }
};

class BarredListPage : public ListPage {
    BASE_CLASS(BarredListPage)
public:
    void viewDidLoad() override
    {
        ListPage::viewDidLoad();
        qnAddBackButton();
    }
};

TEST_F(BaseScreenTest, ScreensShowTheirOwnBarAndItsBackButtonTakesTheFinger)
{
    // Each screen is opened through a lambda so plain and list variants share one body; the
    // platform bar is shown first so the test proves that appearing hides it.
    std::vector<std::pair<char const*, std::function<std::shared_ptr<kd::KDBaseViewCTL>()>>> const screens {
        { "plain", [this] { return push<BarredPlainPage>(); } },
        { "list", [this] { return push<BarredListPage>(); } },
    };
    for (auto const& [name, open] : screens) {
        SCOPED_TRACE(name);
        navigation->setNavigationBarHidden(false);
        auto page = open();
        EXPECT_TRUE(navigation->isNavigationBarHidden());
        EXPECT_TRUE(navigation->navigationBar()->isHidden());
        std::shared_ptr<ui::Button> back;
        // The last button found among the navigator view's subviews is taken as the back button.
        for (auto const& subview : page->kdNavigatorView()->subviews()) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(subview))
                back = button;
        }
        ASSERT_TRUE(back);
        // The tap is hit-tested like a real touch and must land on the button; after a second the
        // pop has settled and the root is back on top.
        EXPECT_TRUE(ui::Input::tap(back));
        clock().advance(1);
        EXPECT_EQ(navigation->topViewController(), root);
    }
}

TEST_F(BaseScreenTest, RefreshEndsWithItsOwnOutcome)
{
    auto page = push<ListPage>();
    page->setModel(kd::KDModel::create());
    auto header = page->refreshHeaderView();
    ASSERT_TRUE(header);

    // A failing refresh ends with the failure message and keeps the error; 0.2 s later the header
    // has left the loading state.
    page->startRefreshHeaderLoading();
    kd::KDErrorDescription failure;
    failure.errorCode = 500;
    page->dealError(failure);
    EXPECT_EQ(header->finishMessage(), app::listrows::refreshFailedText);
    EXPECT_TRUE(page->netErrorDescription());
    clock().advance(0.2);
    EXPECT_NE(header->state(), kd::RefreshLoading);

    // The next refresh that succeeds says so, and closes after 1.2 s.
    page->startRefreshHeaderLoading();
    // Starting a new refresh clears the error kept from the failed one.
    EXPECT_FALSE(page->netErrorDescription());
    page->doneLoadingHeaderRefresh();
    EXPECT_EQ(header->finishMessage(), app::listrows::refreshSucceededText);
    auto table = page->tableView();
    // The success message holds a 60-point top inset: still 60 at 1.1 s, and back to 0 by 2.1 s,
    // which brackets the 1.2 s close.
    EXPECT_EQ(table->contentInset().top, 60);
    clock().advance(1.1);
    EXPECT_EQ(table->contentInset().top, 60);
    clock().advance(1);
    EXPECT_EQ(table->contentInset().top, 0);
}

TEST_F(BaseScreenTest, LoadMoreRowRollsBackAndRetriesOnTap)
{
    auto page = push<ListPage>();
    auto model = kd::KDModel::create();
    auto more = std::make_shared<VelmoLoadMoreItem>();
    // The load-more item is the third row, so it sits at section 0, row 2, the index the tap below
    // uses.
    model->setItems({ base::Value("红包一"), base::Value("红包二"), base::Value(more) });
    model->setPageNumber(2);
    model->setHasNext(true);
    page->setModel(model);
    // The row comes into view: page 3 is asked for.
    page->setDataSource(RowsSource::make<RowsSource>(model->items()));
    auto table = page->tableView();
    table->layoutIfNeeded();
    EXPECT_EQ(page->requestedPages, (std::vector<int> { 3 }));
    EXPECT_TRUE(more->loading);

    kd::KDErrorDescription failure;
    failure.errorCode = 0;
    // A failed next-page load with rows already shown rolls the page back to 2. It marks the row
    // as waiting with the failure text and shows no HUD tip.
    page->dealError(failure);
    EXPECT_EQ(model->pageNumber(), 2);
    EXPECT_TRUE(more->waitForLoading);
    EXPECT_FALSE(more->loading);
    EXPECT_EQ(more->text, QNTableVCL::loadMoreFailedText);
    EXPECT_TRUE(tipText().empty());

    // Shown again it waits; a tap asks for page 3 again.
    table->reloadData();
    table->layoutIfNeeded();
    // Redisplaying a waiting row starts no load; the request count stays at 1.
    EXPECT_EQ(page->requestedPages.size(), 1u);
    ASSERT_TRUE(std::dynamic_pointer_cast<VelmoLoadMoreCell>(table->cellForRowAtIndexPath({ 0, 2 })));
    page->tableViewDidSelectRowAtIndexPath(*table, { 0, 2 });
    EXPECT_EQ(page->requestedPages, (std::vector<int> { 3, 3 }));
    EXPECT_FALSE(more->waitForLoading);
    EXPECT_TRUE(more->loading);
    // The tap left the model on page 3, as the recorded request shows; it is set back to 2 before
    // the reset checks.
    model->setPageNumber(2);

    // A page at 1 stays at 1.
    EXPECT_TRUE(page->resetLoadMoreItem(base::Value(more)));
    EXPECT_TRUE(page->resetLoadMoreItem(base::Value(more)));
    EXPECT_EQ(model->pageNumber(), 1);
    // An object that is not a load-more item is not reset and yields false.
    EXPECT_FALSE(page->resetLoadMoreItem(base::Value("红包一")));

    // Nested rows: the first load-more row of each section; a top-level one ends the walk.
    auto a = std::make_shared<VelmoLoadMoreItem>(), b = std::make_shared<VelmoLoadMoreItem>(),
         c = std::make_shared<VelmoLoadMoreItem>(), d = std::make_shared<VelmoLoadMoreItem>();
    model->setItems({ base::Array { base::Value(a), base::Value(b) }, base::Value(c), base::Value(d) });
    // Only a, the first load-more row inside the nested section, and c, the next top-level row,
    // are marked; b follows a in its section and d lies past c.
    page->resetLoadMoreState();
    EXPECT_TRUE(a->waitForLoading);
    EXPECT_FALSE(b->waitForLoading);
    EXPECT_TRUE(c->waitForLoading);
    EXPECT_FALSE(d->waitForLoading);
}

TEST_F(BaseScreenTest, ListErrorsAsPageTipTextTipOrSignIn)
{
    if (!base::ClassRegistry::shared().isRegistered("QNPersonalLoginViewCTL"))
        base::ClassRegistry::shared().registerClass(
            "QNPersonalLoginViewCTL", "KDBaseViewCTL",
            [] { return std::static_pointer_cast<base::Object>(kd::KDBaseViewCTL::makeWithParams<StandInLoginPage>({})); },
            [] { return std::static_pointer_cast<base::Object>(base::allocate<StandInLoginPage>()); });
    struct Case {
        int network;
        int code;
        bool rows;
        int tipType; // -1: no page tip
        char const* text;
        bool signIn;
    };
    // Each row gives the network status, the error code, whether the list already has rows, the
    // tip type (-1 for none), the HUD text and whether sign-in is presented. An empty list shows a
    // page tip for each failure except 401, which presents sign-in. A list with rows shows the
    // text tip instead, and every case keeps the error.
    Case const cases[] = {
        { 1, 500, false, 2, "", false },
        { 1, 404, false, 3, "", false },
        { 1, 0, false, 4, "", false },
        { 0, 0, false, 0, "", false },
        { 1, 0, true, -1, qnchrome::unstableNetworkText, false },
        { 1, 401, false, -1, "", true },
    };
    for (auto const& c : cases) {
        setNetwork(c.network);
        auto page = push<ListPage>();
        auto model = kd::KDModel::create();
        if (c.rows)
            model->setItems({ base::Value("红包") });
        page->setModel(model);
        kd::KDErrorDescription error;
        error.errorCode = c.code;
        page->dealError(error);
        auto tip = pageTip(*page);
        EXPECT_EQ(tip != nullptr, c.tipType >= 0) << c.code;
        EXPECT_EQ(tipText(), c.text) << c.code;
        EXPECT_EQ(navigation->presentedViewController() != nullptr, c.signIn) << c.code;
        EXPECT_TRUE(page->netErrorDescription());
        // Dismiss and pop so the next case pushes onto the root; the clock step lets both settle.
        if (auto presented = navigation->presentedViewController())
            navigation->dismissViewController(false);
        kd::hideTip(*page);
        navigation->popViewController(false);
        clock().advance(1);
    }
}

} // namespace

namespace {

// Plain screen on the shared VelmoVCL base, to compare its error handling with PlainPage's.
class SharedPlainPage : public app::VelmoVCL {
    BASE_CLASS(SharedPlainPage)
public:
    ui::Rect getLoadingRect() override { return { 0, 64, 320, 400 }; }
};

TEST_F(BaseScreenTest, SharedPlainScreenAlwaysShowsTheServerErrorTip)
{
    for (int network : { 0, 1 }) {
        setNetwork(network);
        auto page = push<SharedPlainPage>();
        kd::KDErrorDescription error;
        error.errorCode = 503;
        page->dealError(error);
        // Unlike PlainPage, a 503 gives a page tip both online and offline; offline also shows the
        // banner and leaves the HUD text empty.
        EXPECT_TRUE(page->view()->viewWithTag(kd::KDBaseViewCTL::pageTipTag)) << network;
        EXPECT_EQ(bannerShown(), network == 0);
        EXPECT_EQ(tipText(), network ? qnchrome::serverTroubleText : "");
        if (auto banner = window->viewWithTag(VelmoNetworkNotReachableTipView::viewTag))
            banner->removeFromSuperview();
        kd::hideTip(*page);
        navigation->popViewController(false);
    }
}

} // namespace

namespace {

// Shared list screen whose loadItems does nothing, so errors are its only outcome.
class SharedListPage : public app::VelmoTableVCL {
    BASE_CLASS(SharedListPage)
public:
    ui::Rect getLoadingRect() override { return { 0, 64, 320, 400 }; }
    // The table is set before the base viewDidLoad; no refresh header is added here.
    void viewDidLoad() override
    {
        auto table = ui::TableView::create(view()->bounds());
        view()->addSubview(table);
        setTableView(table);
        VelmoTableVCL::viewDidLoad();
    }
    void loadItems() override { }
};

TEST_F(BaseScreenTest, SharedListScreenNeverOpensSignInAndAlwaysUsesThePageTip)
{
    for (int code : { 401, 500 }) {
        auto page = push<SharedListPage>();
        page->setModel(kd::KDModel::create());
        kd::KDErrorDescription error;
        error.errorCode = code;
        page->dealError(error);
        // A 401 shows no page tip and presents nothing, while a 500 shows the page tip. Neither
        // shows HUD text, and both keep the error.
        EXPECT_EQ(page->view()->viewWithTag(kd::KDBaseViewCTL::pageTipTag) != nullptr, code != 401) << code;
        EXPECT_EQ(tipText(), "") << code;
        EXPECT_FALSE(navigation->presentedViewController()) << code;
        EXPECT_TRUE(page->netErrorDescription()) << code;
        navigation->popViewController(false);
        clock().advance(1);
    }
}

// Grid screen on the shared collection base that records the page number each load asks for.
class SharedGridPage : public app::VelmoCollectionVCL {
    BASE_CLASS(SharedGridPage)
public:
    std::vector<int> requestedPages;
    ui::Rect getLoadingRect() override { return { 0, 64, 320, 400 }; }
    void loadItems() override { requestedPages.push_back(model()->pageNumber()); }
};

TEST_F(BaseScreenTest, SharedGridFailuresByPageAndNextPage)
{
    struct Case {
        bool rows;
        int page;
        bool hasNext;
        bool pageTip;
        char const* text;
        bool rowFailed;
    };
    // Each row gives whether the grid has items, the current page, whether a next page exists, and
    // the expected page tip, HUD text and row failure. An empty grid gets the page tip. With
    // items, the load-more item is marked failed, except on page 1 with a next page, which shows
    // the unstable-network text.
    Case const cases[] = {
        { false, 1, false, true, "", false },
        { true, 1, false, false, "", true },
        { true, 1, true, false, qnchrome::unstableNetworkText, false },
        { true, 2, true, false, "", true },
    };
    for (auto const& c : cases) {
        auto page = push<SharedGridPage>();
        auto model = kd::KDModel::create();
        auto more = std::make_shared<VelmoLoadMoreItem>();
        if (c.rows)
            model->setItems({ base::Value("红包"), base::Value(more) });
        model->setPageNumber(c.page);
        model->setHasNext(c.hasNext);
        page->setModel(model);
        kd::KDErrorDescription error;
        page->dealError(error);
        EXPECT_EQ(page->view()->viewWithTag(kd::KDBaseViewCTL::pageTipTag) != nullptr, c.pageTip) << c.page << c.hasNext;
        EXPECT_EQ(tipText(), c.text) << c.page << c.hasNext;
        EXPECT_EQ(more->waitForLoading, c.rowFailed) << c.page << c.hasNext;
        // A failed row shows the grid base's own failure text.
        if (c.rowFailed) {
            EXPECT_EQ(more->text, VelmoCollectionVCL::loadMoreFailedText);
        }
        kd::hideTip(*page);
        navigation->popViewController(false);
        clock().advance(1);
    }
}

TEST_F(BaseScreenTest, SharedGridLoadsTheNextPageWhenItsLoadMoreItemShowsOrIsTapped)
{
    auto page = push<SharedGridPage>();
    auto model = kd::KDModel::create();
    auto more = std::make_shared<VelmoLoadMoreItem>();
    model->setItems({ base::Value("红包"), base::Value(more) });
    model->setHasNext(true);
    page->setModel(model);
    // The grid and a standalone cell are made by hand so the will-display callback can be called
    // directly for the load-more item at item 1.
    auto grid = ui::CollectionView::create(page->view()->bounds(), {});
    page->setCollectionView(grid);
    auto cell = ui::View::make<VelmoLoadMoreCollectionCell>(ui::Rect { 0, 0, 320, 44 });
    cell->setObject(base::Value(more));
    // With a next page available, showing the item asks for page 2 and marks the model as loading.
    page->collectionViewWillDisplayCellForItemAtIndexPath(*grid, *cell, { 0, 1 });
    EXPECT_EQ(page->requestedPages, (std::vector<int> { 2 }));
    EXPECT_TRUE(model->loading());
    // Shown again while loading: nothing more is asked.
    page->collectionViewWillDisplayCellForItemAtIndexPath(*grid, *cell, { 0, 1 });
    EXPECT_EQ(page->requestedPages.size(), 1u);

    // The failure rolls page 2 back to 1 and leaves the item waiting; selecting it asks for page 2
    // again and shows the loading text.
    page->dealError({});
    EXPECT_TRUE(more->waitForLoading);
    EXPECT_EQ(model->pageNumber(), 1);
    page->collectionViewDidSelectItemAtIndexPath(*grid, { 0, 1 });
    EXPECT_EQ(page->requestedPages, (std::vector<int> { 2, 2 }));
    EXPECT_EQ(more->text, qnchrome::loadingText);
}

TEST_F(BaseScreenTest, RepliesReachingAScreenOffTheMainThreadBreakTheRule)
{
#ifdef MIRELLE_NO_THREAD_CHECKS
    GTEST_SKIP() << "release builds leave the checks out";
#endif
    auto plain = push<PlainPage>();
    auto list = push<ListPage>();
    kd::KDErrorDescription error;
    error.errorCode = 500;
    // Calls made on the main thread while the watch is active must record no broken rule.
    testing_support::ThreadRuleWatch watch;
    plain->qnHideLoadingView();
    list->dealError(error);
    EXPECT_TRUE(watch.broken().empty());

    // The main thread waits for the other one, so nothing races; only the checks are seen.
    std::thread([&] {
        plain->dealError(error);
        plain->qnShowPageTip(std::nullopt, "还没有红包", 5);
        list->dealError(error);
        list->doneLoadingHeaderRefresh();
    }).join();
    // Each of these entry points must be reported as reached off the main thread.
    for (auto const* entry : { "dealError", "qnShowPageTip", "doneLoadingHeaderRefresh" })
        EXPECT_TRUE(watch.saw(entry)) << entry;
}

} // namespace
