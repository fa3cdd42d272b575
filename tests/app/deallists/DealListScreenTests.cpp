#include "app/core/VelmoDataModelSingleton.h"
#include "app/deallists/QNDealListBaseCell.h"
#include "app/deallists/VelmoDealListCell.h"
#include "app/deallists/VelmoDealListGridCell.h"
#include "app/deallists/VelmoDealListGridItemView.h"
#include "app/deallists/VelmoDealListItem.h"
#include "app/deallists/VelmoDealListItemView.h"
#include "app/navigation/KarvoForwardInterfaces.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoConfigTipBVO.h"
#include "app/views/list/VelmoLoadMoreCell.h"
#include "framework/KDUI/KDProgressHud.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Json.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/Http.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tests/app/deallists/DealListTest.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/ScreenTaps.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <time.h>

using namespace app;
using home_testing::SampleDealListVCL;

namespace {

class DealListScreenTest : public home_testing::DealListTest {
protected:
    std::shared_ptr<SampleDealListVCL> open(std::string const& firstPage)
    {
        auto page = push();
        EXPECT_EQ(transport().requests().size(), 1u);
        answer(200, firstPage);
        return page;
    }

    // The deal ids of the model's rows, "more" for the load-more row.
    static std::string rows(SampleDealListVCL& page)
    {
        std::string text;
        for (auto const& row : page.model()->items()) {
            if (!text.empty())
                text += " ";
            if (auto single = row.objectAs<VelmoDealListItem>())
                text += std::to_string(single->dealVo->dealId);
            else if (auto pair = row.objectAs<VelmoDealListGridItem>())
                text += "[" + std::to_string(pair->sortId) + "]";
            else if (row.objectAs<VelmoLoadMoreItem>())
                text += "more";
        }
        return text;
    }
    static std::string ids(int first, int last)
    {
        std::string text;
        for (int id = first; id <= last; ++id)
            text += (text.empty() ? "" : " ") + std::to_string(id);
        return text;
    }
    static void pull(ui::ScrollView& scroll, double offset)
    {
        scroll.beginDrag();
        scroll.dragTo({ 0, offset });
        scroll.endDrag();
    }
    std::shared_ptr<VelmoLoadMoreItem> loadMoreRow(SampleDealListVCL& page)
    {
        auto const& items = page.model()->items();
        return items.empty() ? nullptr : items.back().objectAs<VelmoLoadMoreItem>();
    }
    std::string tipText() const
    {
        auto hud = std::dynamic_pointer_cast<kd::KDProgressHud>(window->viewWithTag(kd::tipHudTag));
        return hud ? hud->labelText() + hud->detailsLabelText() : "";
    }
    static void signIn()
    {
        auto user = std::make_shared<KDUserVo>();
        user->userId = "u1";
        VelmoDataModelSingleton::sharedInstance()->session().user = user;
    }
};

} // namespace

// A reply past the limit of a JSON reply (a bomb) ends the load as a failure: no rows, and the
// page's error tip is up, as for a reply that never came.
TEST_F(DealListScreenTest, AReplyTooLargeEndsTheLoadWithTheErrorTip)
{
    auto page = push();
    answer(200, R"({"objects":[)" + std::string(net::replyLimit(net::ReplyKind::Data), ' ') + "]}");
    EXPECT_EQ(rows(*page), "");
    auto tip = page->view()->viewWithTag(kd::KDBaseViewCTL::pageTipTag);
    ASSERT_TRUE(tip);
    EXPECT_FALSE(tip->isHidden());
}

TEST_F(DealListScreenTest, PagesThroughTheLoadMoreRowAndStartsAfreshOnAPull)
{
    auto page = open(pageJson(range(1, 20), 1));
    EXPECT_EQ(transport().requests()[0].urlText().find(std::string(host) + "/api/v2/deals?"), 0u);
    EXPECT_NE(transport().requests()[0].urlText().find("per_page=20"), std::string::npos);
    EXPECT_EQ(lastPage(), "1");
    EXPECT_EQ(rows(*page), ids(1, 20) + " more");
    auto table = page->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 21);

    // The load-more row coming into view asks for page 2, once.
    scrollToEnd(*table);
    ASSERT_EQ(transport().requests().size(), 2u);
    EXPECT_EQ(lastPage(), "2");
    EXPECT_TRUE(page->model()->loading());
    table->setContentOffset({ 0, table->contentOffset().y - 50 });
    scrollToEnd(*table);
    EXPECT_EQ(transport().requests().size(), 2u);

    // A failed page leaves the row waiting for a tap, the page number back at 1.
    answer(500, "{}");
    auto more = loadMoreRow(*page);
    ASSERT_TRUE(more);
    EXPECT_EQ(more->text, "加载失败，点击重新加载");
    EXPECT_TRUE(more->waitForLoading);
    EXPECT_EQ(page->model()->pageNumber(), 1);
    scrollToEnd(*table);
    EXPECT_EQ(transport().requests().size(), 2u);
    page->tableViewDidSelectRowAtIndexPath(*table, { 0, 20 });
    ASSERT_EQ(transport().requests().size(), 3u);
    EXPECT_EQ(lastPage(), "2");

    // Deal 20 repeats; the list ends without a load-more row or a footer.
    answer(200, pageJson(range(20, 6), 0));
    EXPECT_EQ(rows(*page), ids(1, 25));
    EXPECT_EQ(table->numberOfRowsInSection(0), 25);
    EXPECT_FALSE(table->tableFooterView());
    EXPECT_FALSE(page->model()->loading());

    // A pull asks for page 1 and the list starts again from it.
    table->setContentOffset({ 0, 0 });
    pull(*table, -70);
    ASSERT_EQ(transport().requests().size(), 4u);
    EXPECT_EQ(lastPage(), "1");
    answer(200, pageJson({ 101, 102 }, 0));
    EXPECT_EQ(rows(*page), "101 102");
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(page->refreshHeaderView()->finishMessage(), "刷新成功!");
}

// Pages that add nothing a person can see: no deals yet "has_next" 1, deals whose ids and
// numbers are all past any sane range (so every row is left out), or deals already listed; after
// a first page of deals, or from the first page on. The list asks for the next pages with pauses
// (at once, at once, 2 s, 4 s), then its row waits for a tap and nothing more goes out, however
// long it stays on screen; nothing says it still loads. A tap asks again, and a page with new
// deals lets the list page on its own again.
TEST_F(DealListScreenTest, PagesThatShowNothingAreAskedForWithPausesThenOnATap)
{
    std::string const huge = "12345678901234567890123456789";
    std::string const absurd = R"({"meta":{"has_next":)" + huge + R"(},"objects":[{"id":)" + huge + R"(,"title":"巨","price":)" + huge
        + R"(,"list_price":")" + huge + R"(","sales_count":)" + huge + R"(},{"id":")" + huge
        + R"(","title":"巨","price":"1e400","list_price":"9e99","sales_count":"NaN"}]})";
    struct Case {
        char const* name;
        std::string firstPage;
        std::string reply;
        int firstDeals;
    } const cases[] = {
        { "no deals", pageJson(range(1, 20), 1), pageJson({}, 1), 20 },
        { "absurd numbers", pageJson(range(1, 20), 1), absurd, 20 },
        { "repeats", pageJson(range(1, 20), 1), pageJson(range(1, 20), 1), 20 },
        { "no deals from the first page", pageJson({}, 1), pageJson({}, 1), 0 },
        { "absurd numbers from the first page", absurd, absurd, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->popToRootViewController(false);
        clock().advance(1);
        transport().reset();
        auto page = open(c.firstPage);
        auto table = page->tableView();
        scrollToEnd(*table);
        ASSERT_EQ(transport().requests().size(), 2u);

        auto const asked = serveFor(120, 200, c.reply);
        ASSERT_EQ(asked.size(), 4u);
        EXPECT_LT(asked[1], 0.1);
        EXPECT_NEAR(asked[2], 2, 0.15);
        EXPECT_NEAR(asked[3], 6, 0.15);
        EXPECT_EQ(lastPage(), "5");
        std::string const listed = c.firstDeals ? ids(1, c.firstDeals) + " " : "";
        EXPECT_EQ(rows(*page), listed + "more");
        auto const shown = testing_support::visibleTexts();
        EXPECT_NE(std::find(shown.begin(), shown.end(), "加载失败，点击重新加载"), shown.end()) << testing_support::screenText();
        EXPECT_EQ(std::find(shown.begin(), shown.end(), "努力加载中..."), shown.end()) << testing_support::screenText();
        EXPECT_FALSE(page->model()->loading());

        // A tap asks for the next page; new deals bring the list back to paging on its own.
        ASSERT_TRUE(testing_support::tapRow(*table, { 0, c.firstDeals }));
        ASSERT_EQ(transport().pending().size(), 1u);
        EXPECT_EQ(lastPage(), "6");
        answer(200, pageJson(range(101, 20), 1));
        EXPECT_EQ(rows(*page), listed + ids(101, 120) + " more");
        scrollToEnd(*table);
        ASSERT_EQ(transport().pending().size(), 1u);
        EXPECT_EQ(lastPage(), "7");
    }
}

// A pull starts the count afresh: after it, empty later pages are met from the start again.
TEST_F(DealListScreenTest, APullStartsThePausesAfresh)
{
    auto page = open(pageJson(range(1, 20), 1));
    auto table = page->tableView();
    scrollToEnd(*table);
    EXPECT_EQ(serveFor(30, 200, pageJson({}, 1)).size(), 4u);
    EXPECT_TRUE(page->nextPageGate().waitingForTap());

    table->setContentOffset({ 0, 0 });
    pull(*table, -70);
    ASSERT_EQ(transport().pending().size(), 1u);
    EXPECT_EQ(lastPage(), "1");
    answer(200, pageJson(range(1, 20), 1));
    EXPECT_FALSE(page->nextPageGate().waitingForTap());
    // The header closes, taking the list back to its top; the person scrolls down again.
    clock().advance(2);
    scrollToEnd(*table);
    ASSERT_EQ(transport().pending().size(), 1u);
    EXPECT_EQ(lastPage(), "2");
    auto const asked = serveFor(30, 200, pageJson({}, 1));
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_LT(asked[1], 0.1);
    EXPECT_NEAR(asked[3], 6, 0.15);
}

namespace {

// The list page with what it costs counted: the row heights the table asks for and the cells it
// shows (each counted once, however often it is reused).
class CountingDealListVCL : public SampleDealListVCL {
    BASE_CLASS(CountingDealListVCL)
public:
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override
    {
        ++heightsAsked;
        return SampleDealListVCL::tableViewHeightForRowAtIndexPath(table, path);
    }
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path) override
    {
        ++rowsShown;
        cells.insert(&cell);
        SampleDealListVCL::tableViewWillDisplayCellForRowAtIndexPath(table, cell, path);
    }

    std::size_t heightsAsked = 0;
    std::size_t rowsShown = 0;
    std::set<ui::TableCell const*> cells;
};

// A deal held by a list: its record (about 1.5 kB with its shop), its row and its share of the
// reply while it is read. The address sanitizer's build keeps freed blocks aside for a while.
constexpr long kbPerDealAllowed = testing_support::underAddressSanitizer ? 8 : 4;

// The processor time this thread has used, in seconds: a test paused by the machine spends none.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

// A page of 40,000 deals costs in proportion to what a person sees of it: scrolled through screen
// by screen to its end, the table asks no row height again and shows its rows in a handful of
// reused cells; the next page, 40,000 more deals, merges without comparing each new deal with
// every listed one, in memory in proportion to its deals, and the table measures its rows once
// for it.
TEST_F(DealListScreenTest, ALongPageCostsInProportionToTheRowsSeen)
{
    constexpr int pageRows = 40'000;
    auto page = kd::KDBaseViewCTL::makeWithParams<CountingDealListVCL>(base::Value::emptyDictionary());
    navigation->pushViewController(page, false);
    clock().advance(1);
    answer(200, pageJson(range(1, pageRows), 1));
    auto table = page->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), pageRows + 1);

    table->layoutIfNeeded();
    page->heightsAsked = 0;
    double const screen = table->frame().height();
    double const end = table->contentSize().height - screen;
    // A screen at each step, the app running between them as between a finger's moves.
    for (double y = screen; y < end; y += screen) {
        table->setContentOffset({ 0, y });
        table->layoutIfNeeded();
        clock().advance(1.0 / 60);
    }
    scrollToEnd(*table);
    EXPECT_EQ(page->heightsAsked, 0u);
    EXPECT_GE(page->rowsShown, static_cast<std::size_t>(pageRows));
    EXPECT_LE(page->cells.size(), 2 * static_cast<std::size_t>(screen / VelmoDealListCell::rowHeight) + 4);
    ASSERT_EQ(transport().pending().size(), 1u);
    EXPECT_EQ(lastPage(), "2");

    page->heightsAsked = 0;
    auto nextPage = pageJson(range(pageRows + 1, pageRows), 1);
    testing_support::resetPeakMemory();
    long const residentBefore = testing_support::peakMemoryKb();
    double const before = threadSeconds();
    answer(200, std::move(nextPage));
    double const merged = threadSeconds() - before;
    EXPECT_LT(testing_support::peakMemoryKb() - residentBefore, kbPerDealAllowed * pageRows);
    EXPECT_EQ(page->model()->items().size(), 2u * pageRows + 1);
    EXPECT_EQ(page->heightsAsked, 2u * pageRows + 1);
    // Comparing each new deal with every listed one took tens of seconds here.
    EXPECT_LT(merged, 5.0);
}

TEST_F(DealListScreenTest, PrefetchStartsWithinItsDistanceOfTheEnd)
{
    auto page = open(pageJson(range(1, 3), 1));
    auto const& model = page->dealListModel();
    auto scroll = ui::ScrollView::create({ 0, 0, 320, 400 });
    scroll->setContentSize({ 320, 3000 });
    struct Case {
        char const* name;
        bool enabled;
        bool grid;
        double offset;
        bool loading;
        bool hasNext;
        bool starts;
    };
    // 3000 - offset <= distance + 400: grid 726, list 495.
    Case const cases[] = {
        { "grid at its distance", true, true, 1874, false, true, true },
        { "grid a point short", true, true, 1873, false, true, false },
        { "list at its distance", true, false, 2105, false, true, true },
        { "list a point short", true, false, 2104, false, true, false },
        { "a page is loading", true, false, 2600, true, true, false },
        { "no next page", true, false, 2600, false, false, false },
        { "prefetch off", false, false, 2600, false, true, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        page->setEnableAutoLoadItems(c.enabled);
        model->setDisplayAsGrid(c.grid);
        model->setLoading(c.loading);
        model->setHasNext(c.hasNext);
        model->setPageNumber(1);
        // The cases set the paging state by hand: no earlier page counts as having brought
        // nothing.
        page->nextPageGate().reset();
        auto const before = transport().requests().size();
        scroll->setContentOffset({ 0, c.offset });
        page->scrollToLoadItems(*scroll);
        EXPECT_EQ(transport().requests().size(), before + (c.starts ? 1 : 0));
        EXPECT_EQ(model->pageNumber(), c.starts ? 2 : 1);
        EXPECT_EQ(model->loading(), c.loading || c.starts);
    }
}

TEST_F(DealListScreenTest, OpenedDealsAreNumberedByTheirPlace)
{
    auto page = open(pageJson(range(1, 20), 1));
    auto table = page->tableView();

    // A plain tap on a deal row is the cell's business, not the page's.
    page->tableViewDidSelectRowAtIndexPath(*table, { 0, 3 });
    EXPECT_TRUE(page->opened.empty());
    EXPECT_EQ(transport().requests().size(), 1u);

    // A list cell numbers its deal by its row.
    table->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<VelmoDealListCell>(table->cellForRowAtIndexPath({ 0, 3 }));
    ASSERT_TRUE(cell);
    page->cellDidSelect(*cell);
    ASSERT_EQ(page->opened.size(), 1u);
    EXPECT_EQ(page->opened[0].first->dealId, 4);
    EXPECT_EQ(page->opened[0].second, 4);
    EXPECT_FALSE(base::UserDefaults::standard().object(VelmoDealListVCL::cellClickedHelpKey).isNil());

    // In the grid, the second deal of the third pair: the model's pairs count from the start of
    // the list, so it is the sixth whatever page was asked for last.
    page->handleSwitch();
    EXPECT_EQ(rows(*page), "[0] [2] [4] [6] [8] [10] [12] [14] [16] [18] more");
    page->model()->setPageNumber(3);
    table->layoutIfNeeded();
    auto grid = std::dynamic_pointer_cast<VelmoDealListGridCell>(table->cellForRowAtIndexPath({ 0, 2 }));
    ASSERT_TRUE(grid);
    auto mask = grid->itemViews()[1]->maskButton();
    EXPECT_EQ(mask->tag(), 5);
    EXPECT_TRUE(testing_support::tap(mask));
    ASSERT_EQ(page->opened.size(), 2u);
    EXPECT_EQ(page->opened[1].first->dealId, 6);
    EXPECT_EQ(page->opened[1].second, 6);

    // A row that counts from its own page 2: 5 + 20 x (2 - 1) + 1; without a page of its own,
    // the model's current page counts.
    auto row = grid->item().objectAs<VelmoDealListGridItem>();
    row->pageNumber = 2;
    EXPECT_TRUE(testing_support::tap(mask));
    EXPECT_EQ(page->opened.back().second, 26);
    row->pageNumber = 0;
    EXPECT_TRUE(testing_support::tap(mask));
    EXPECT_EQ(page->opened.back().second, 46);
}

TEST_F(DealListScreenTest, FavouriteRepliesEitherPostTheChangeOrShowWhyNot)
{
    auto page = open(pageJson(range(1, 3), 0));
    int changes = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(VelmoFavoriteDealDidChangeNotification, nullptr,
        [&](base::Notification const& note) {
            ++changes;
            EXPECT_EQ(note.userInfo["deal"].objectAs<VelmoDealVo>(), page->selectedDeal());
        });
    page->setSelectedDeal(page->dealListModel()->deals()[0].objectAs<VelmoDealVo>());
    struct Case {
        bool adding;
        char const* reply;
        char const* tip; // "" when the change is posted
    };
    Case const cases[] = {
        { true, R"({"status":201})", "" },
        { true, R"({"status":409})", "" },
        { true, R"({"status":500,"dealId":7})", "" },
        { true, R"({"status":500,"dealId":null})", "收藏失败" },
        { true, R"({"status":500,"message":"已达收藏上限"})", "已达收藏上限" },
        { true, R"({"status":500})", "收藏失败" },
        { false, R"({"status":201})", "" },
        { false, R"({"status":200})", "取消收藏失败" },
        { false, R"({"status":409,"message":"没有这些收藏"})", "没有这些收藏" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.adding ? "add " : "delete ") + c.reply);
        kd::hideTip(*page);
        clock().advance(1);
        changes = 0;
        page->favoriteChanged(*base::parseJson(c.reply), c.adding);
        EXPECT_EQ(changes, *c.tip ? 0 : 1);
        EXPECT_EQ(tipText(), c.tip);
    }
    base::NotificationCenter::defaultCenter().removeObserver(token);
}

namespace {

// The shared router's sign-in pages, counting what is asked of them.
struct FavouriteSignInPages : app::KarvoForwardPassportInterface {
    int logins = 0;
    void openLoginPage(base::Dictionary const& params, std::function<void()> close) override
    {
        EXPECT_TRUE(params.empty());
        EXPECT_TRUE(close);
        ++logins;
    }
    void openRegisterPage(base::Dictionary const&, std::function<void()>) override { ADD_FAILURE() << "registration asked for"; }
};

} // namespace

TEST_F(DealListScreenTest, AFavouriteThatNeedsASignInRunsAfterIt)
{
    auto page = base::allocate<SampleDealListVCL>();
    page->initWithCoder({ "QNBrand", "SampleDealListVCL" });
    EXPECT_TRUE(page->enableAutoLoadItems());
    navigation->pushViewController(page, false);
    clock().advance(1);
    answer(200, pageJson(range(1, 3), 0));
    auto deal = page->dealListModel()->deals()[1].objectAs<VelmoDealVo>();
    int changes = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(VelmoFavoriteDealDidChangeNotification, nullptr,
        [&](base::Notification const&) { ++changes; });

    // The sign-in is asked of the shared router's passport entry, when the app has one.
    page->saveFavoriteState(deal);
    EXPECT_EQ(page->favoriteSelector5(), VelmoDealListVCL::FavoriteAction::Add);
    auto passport = std::make_shared<FavouriteSignInPages>();
    VelmoForwardSingleton::sharedInstance()->setPassport(passport);
    page->saveFavoriteState(deal);
    EXPECT_EQ(passport->logins, 1);
    // So does a change the server refuses for want of a sign-in, and no other failure.
    for (int code : { 401, 500, 0 }) {
        kd::KDErrorDescription error;
        error.errorCode = code;
        page->dealFavoriteError(error);
    }
    EXPECT_EQ(passport->logins, 2);
    VelmoForwardSingleton::sharedInstance()->setPassport(nullptr);
    EXPECT_EQ(changes, 0);
    signIn();
    base::NotificationCenter::defaultCenter().post(VelmoDealListVCL::signInNotification);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(isFavoriteDeal(2));

    // Now a favourite, the same tap takes it out again.
    page->saveFavoriteState(deal);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(isFavoriteDeal(2));

    // A pending change is forgotten when the page appears again.
    VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
    page->saveFavoriteState(deal);
    page->viewDidAppear(false);
    EXPECT_EQ(page->favoriteSelector5(), VelmoDealListVCL::FavoriteAction::None);
    signIn();
    base::NotificationCenter::defaultCenter().post(VelmoDealListVCL::signInNotification);
    EXPECT_EQ(changes, 2);
    base::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(DealListScreenTest, TheHelpMaskShowsOnceAfterAListCellWasOpened)
{
    auto page = open(pageJson(range(1, 3), 0));
    page->viewDidAppear(false);
    EXPECT_FALSE(page->maskView());
    base::UserDefaults::standard().set(VelmoDealListVCL::cellClickedHelpKey, "");
    page->viewDidAppear(false);
    auto mask = page->maskView();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->frame(), page->view()->bounds());
    page->tapMaskView();
    EXPECT_FALSE(page->maskView());
    EXPECT_FALSE(base::UserDefaults::standard().object(VelmoDealListVCL::favoriteHelpKey).isNil());

    // Not again in this run, even with the dismissal forgotten.
    base::UserDefaults::standard().remove(VelmoDealListVCL::favoriteHelpKey);
    page->viewDidAppear(false);
    EXPECT_FALSE(page->maskView());
}

TEST_F(DealListScreenTest, TheDealPageFollowsTheParametersAndTheUserDefinedUrlSwitch)
{
    auto page = open(pageJson(range(1, 3), 0));
    auto withDetail = std::make_shared<VelmoDealVo>();
    withDetail->detailUrl = "ab";
    auto shortDetail = std::make_shared<VelmoDealVo>();
    shortDetail->detailUrl = "a";
    struct Case {
        char const* name;
        bool userDefined;
        base::Dictionary params;
        char const* scene;
    };
    Case const cases[] = {
        { "to the marketplace", false, { { "_toTaoBao", 1 }, { "dealId", "7" } }, "VelmoDealDetailTaoBaoWebVCL" },
        { "by id", false, { { "dealId", "7" } }, "VelmoDealDetailLocalWebVCL" },
        { "no id", false, { { "deal", withDetail } }, "VelmoDealDetailTaoBaoWebVCL" },
        { "server's page", true, { { "deal", withDetail } }, "VelmoDealDetailLocalWebVCL" },
        { "server's page too short", true, { { "deal", shortDetail }, { "dealId", "7" } }, "VelmoDealDetailTaoBaoWebVCL" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = std::make_shared<VelmoConfigBVO>();
        config->configTipBVO = std::make_shared<VelmoConfigTipBVO>();
        config->configTipBVO->isUserDefineUrl = c.userDefined;
        VelmoDataModelSingleton::sharedInstance()->remote().configBVO = config;
        page->openDealDetailPage(c.params);
        clock().advance(1);
        auto top = navigation->topViewController();
        ASSERT_NE(top, page);
        ASSERT_TRUE(top->sceneCoder());
        EXPECT_EQ(top->sceneCoder()->sceneId, c.scene);
        navigation->popViewController(false);
        clock().advance(1);
    }
}
