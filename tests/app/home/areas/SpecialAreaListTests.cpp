#include "app/home/areas/QNSpecailAreaDataSource.h"
#include "app/home/areas/QNSpecialAreaCTL.h"
#include "app/home/areas/QNSpecialAreaDealListItemView.h"
#include "app/home/areas/QNSpecialAreaItem.h"
#include "app/home/areas/QNSpecialAreaListCell.h"
#include "app/home/areas/QNSpecialAreaModel.h"
#include "app/navigation/ListScreenRows.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/list/VelmoLoadMoreFinishTipView.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "platform/base/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/TableCell.h"
#include "tests/app/deallists/DealListTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

// The area page with its deal openings recorded instead of shown.
class RecordingAreaCTL : public QNSpecialAreaCTL {
    BASE_CLASS(RecordingAreaCTL)
public:
    void openDealPage(std::shared_ptr<VelmoDealVo> const& deal, int sortId) override { opened.emplace_back(deal ? deal->dealId : 0, sortId); }

    std::vector<std::pair<int, int>> opened;
};

class SpecialAreaListTest : public home_testing::DealListTest {
protected:
    static std::string rows(kd::KDModel const& model) { return pairRows<QNSpecialAreaItem>(model); }
    std::shared_ptr<RecordingAreaCTL> open()
    {
        auto page = kd::KDBaseViewCTL::makeWithParams<RecordingAreaCTL>(base::Dictionary { { "pageType", 0 } });
        navigation->pushViewController(page, false);
        clock().advance(1);
        return page;
    }
    std::shared_ptr<VelmoLoadMoreItem> loadMoreRow(kd::KDModel const& model)
    {
        auto const& items = model.items();
        return items.empty() ? nullptr : items.back().objectAs<VelmoLoadMoreItem>();
    }
};

TEST_F(SpecialAreaListTest, ModelPairsEachReplyAndKeepsRepeats)
{
    auto model = QNSpecialAreaModel::create();
    EXPECT_TRUE(model->displayAsGrid());
    EXPECT_EQ(model->pageSize(), 20);
    bool completed = false;
    model->loadItems(
        {}, [&](base::Value const& result) { completed = result.isNil(); }, [](kd::KDErrorDescription const&) { FAIL(); });
    EXPECT_NE(transport().last().urlText().find("per_page=20"), std::string::npos);
    EXPECT_EQ(lastPage(), "1");
    answer(200, pageJson(range(1, 5), 1));
    EXPECT_TRUE(completed);
    EXPECT_EQ(rows(*model), "[0:1,2] [2:3,4] [4:5,0] more");
    auto filler = model->items()[2].objectAs<QNSpecialAreaItem>()->items[1].objectAs<VelmoDealVo>();
    EXPECT_EQ(filler->price, 0);
    EXPECT_FALSE(filler->title);
    EXPECT_EQ(model->items()[0].objectAs<QNSpecialAreaItem>()->items[0].objectAs<VelmoDealVo>()->sourceType, 1);
    EXPECT_EQ(loadMoreRow(*model)->text, "努力加载中...");

    // Page 2 is appended, deal 5 again included; its rows remember their page. No "meta" means
    // no next page.
    model->setPageNumber(2);
    model->loadItems({}, nullptr, nullptr);
    answer(200, pageJson({ 5, 6 }, -1));
    EXPECT_EQ(rows(*model), "[0:1,2] [2:3,4] [4:5,0] [0:5,6]");
    EXPECT_EQ(model->items()[3].objectAs<QNSpecialAreaItem>()->pageNumber, 2);

    // Page 1 again replaces every row; a reply without deals empties the list.
    model->setPageNumber(1);
    model->loadItems({}, nullptr, nullptr);
    answer(200, R"({"meta":{"has_next":0}})");
    EXPECT_EQ(rows(*model), "");

    std::string failure;
    model->loadItems({}, nullptr, [&](kd::KDErrorDescription const& error) { failure = error.errorMessage.value_or("?"); });
    answer(500, "{}");
    EXPECT_FALSE(failure.empty());
}

TEST_F(SpecialAreaListTest, PagesThroughTheLoadMoreRowAndRetriesAFailedPageWhenShown)
{
    auto page = open();
    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_TRUE(page->model()->loading());
    answer(200, pageJson(range(1, 20), 1));
    auto const& model = *page->model();
    EXPECT_EQ(model.items().size(), 11u);
    EXPECT_FALSE(model.loading());
    auto table = page->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 11);
    EXPECT_TRUE(std::dynamic_pointer_cast<QNSpecailAreaDataSource>(page->dataSource()));
    EXPECT_FALSE(table->tableFooterView());

    scrollToEnd(*table);
    ASSERT_EQ(transport().requests().size(), 2u);
    EXPECT_EQ(lastPage(), "2");

    // The failed page steps back to 1 and the row stays ready, not waiting for a tap: as it is
    // on screen, page 2 is asked for again at once.
    answer(500, "{}");
    auto more = loadMoreRow(model);
    ASSERT_TRUE(more);
    EXPECT_FALSE(more->waitForLoading);
    EXPECT_EQ(more->text, "努力加载中...");
    ASSERT_EQ(transport().requests().size(), 3u);
    EXPECT_EQ(lastPage(), "2");

    // The last page: the no-more-data footer, 60 points high.
    answer(200, pageJson(range(21, 3), 0));
    EXPECT_TRUE(rows(model).ends_with("[18:19,20] [0:21,22] [2:23,0]")) << rows(model);
    auto footer = std::dynamic_pointer_cast<VelmoLoadMoreFinishTipView>(table->tableFooterView());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->frame().height(), 60);

    // A pull starts again from page 1; an empty reply shows the empty-list tip and no footer.
    table->setContentOffset({ 0, 0 });
    table->beginDrag();
    table->dragTo({ 0, -70 });
    table->endDrag();
    ASSERT_EQ(transport().requests().size(), 4u);
    EXPECT_EQ(lastPage(), "1");
    EXPECT_EQ(table->contentInset().top, kd::RefreshTableHeaderView::openInset);
    answer(200, pageJson({}, 0));
    EXPECT_TRUE(model.items().empty());
    EXPECT_FALSE(table->tableFooterView());
    // Outside the area container the header goes back to its default state at once.
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(page->refreshHeaderView()->state(), kd::RefreshNormal);
}

// A server that keeps refusing page 2: one retry at once, then retries 2 s and 4 s later, then
// a row a person taps to try again. However long the row stays on screen, no more requests go.
TEST_F(SpecialAreaListTest, APageThatKeepsFailingIsRetriedLessAndLessThenOnATap)
{
    auto page = open();
    answer(200, pageJson(range(1, 20), 1));
    auto table = page->tableView();
    scrollToEnd(*table);
    ASSERT_EQ(transport().requests().size(), 2u);

    auto const asked = serveFor(60, 500, "{}");
    for (std::size_t request = 1; request < transport().requests().size(); ++request)
        EXPECT_NE(transport().requests()[request].urlText().find("page=2&"), std::string::npos) << request;
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_LT(asked[1], 0.1);
    EXPECT_NEAR(asked[2] - asked[1], listrows::NextPageGate::firstPause, 0.15);
    EXPECT_NEAR(asked[3] - asked[2], 2 * listrows::NextPageGate::firstPause, 0.15);
    auto retry = ui::findShownViewWithText("加载失败，点击重新加载");
    ASSERT_TRUE(retry) << ui::describeScreen();

    // The row's text takes no touches: the finger lands on its cell.
    std::shared_ptr<ui::View> row = retry;
    while (row && !std::dynamic_pointer_cast<ui::TableCell>(row))
        row = row->superview();
    ASSERT_TRUE(ui::Input::tap(row));
    ASSERT_EQ(transport().pending().size(), 1u);
    EXPECT_EQ(lastPage(), "2");
    answer(200, pageJson(range(21, 2), 1));
    EXPECT_TRUE(rows(*page->model()).ends_with("[0:21,22] more")) << rows(*page->model());
    // A page that brought deals: the next one is asked for as soon as the row shows.
    scrollToEnd(*table);
    ASSERT_EQ(transport().pending().size(), 1u);
    EXPECT_EQ(lastPage(), "3");
    EXPECT_EQ(page->nextPageGate().fruitless(), 0);
}

TEST(NextPageGatePauses, GrowFromTheSecondFruitlessLoadUpToTheCap)
{
    std::vector<double> pauses;
    for (int fruitless = 0; fruitless <= 8; ++fruitless)
        pauses.push_back(listrows::NextPageGate::pauseAfter(fruitless));
    EXPECT_EQ(pauses, (std::vector<double> { 0, 0, 2, 4, 8, 16, 30, 30, 30 }));
}

// A server that answers every later page with no deals yet says there are more: the pages are
// asked for with the same pauses as a failing one, then the row waits for a tap.
TEST_F(SpecialAreaListTest, EmptyPagesThatPromiseMoreAreAskedForWithPausesThenOnATap)
{
    auto page = open();
    answer(200, pageJson(range(1, 20), 1));
    scrollToEnd(*page->tableView());
    // Pages 2 and 3 at once, then pages 4 and 5 after 2 and 4 s; nothing more in two minutes.
    auto const asked = serveFor(120, 200, pageJson({}, 1));
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_NEAR(asked[3], 6, 0.15);
    EXPECT_EQ(lastPage(), "5");
    EXPECT_TRUE(ui::findShownViewWithText("加载失败，点击重新加载")) << ui::describeScreen();
    EXPECT_FALSE(ui::findShownViewWithText("努力加载中...")) << ui::describeScreen();
}

TEST_F(SpecialAreaListTest, ATappedDealIsNumberedFromItsOwnRowsPage)
{
    auto page = open();
    answer(200, pageJson(range(1, 20), 1));
    auto table = page->tableView();
    scrollToEnd(*table);
    answer(200, pageJson(range(21, 4), 0));
    EXPECT_EQ(page->model()->pageNumber(), 2);

    table->setContentOffset({ 0, 0 });
    table->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<QNSpecialAreaListCell>(table->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(cell);
    auto mask = cell->itemViews()[0]->maskButton();
    EXPECT_EQ(mask->tag(), 2);
    EXPECT_TRUE(testing_support::tap(mask));
    // A row of page 1: 2 + 1, whatever page was asked for last.
    ASSERT_EQ(page->opened.size(), 1u);
    EXPECT_EQ(page->opened[0], std::make_pair(3, 3));

    scrollToEnd(*table);
    auto last = std::dynamic_pointer_cast<QNSpecialAreaListCell>(table->cellForRowAtIndexPath({ 0, 11 }));
    ASSERT_TRUE(last);
    EXPECT_TRUE(testing_support::tap(last->itemViews()[1]->maskButton()));
    // The right deal of page 2's second row: 3 + 20 x (2 - 1) + 1.
    EXPECT_EQ(page->opened.back(), std::make_pair(24, 24));
}

// The finger a person puts on a deal's state mark opens the deal, as one on its picture does.
TEST_F(SpecialAreaListTest, ATapOnADealsStateMarkOpensTheDeal)
{
    auto page = open();
    answer(200, base::format(R"({"meta":{"has_next":0},"objects":[%@,%@]})", dealJson(1, R"("begin_time":"2014-05-21 10:00:00",)"), dealJson(2, R"("oos":1,)")));
    auto cell = std::dynamic_pointer_cast<QNSpecialAreaListCell>(page->tableView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    std::shared_ptr<ui::View> const marks[] = { cell->itemViews()[0]->tipLabel(), cell->itemViews()[1]->sellsOutLabel() };
    for (int index = 0; index < 2; ++index) {
        auto const& mark = marks[index];
        SCOPED_TRACE(ui::nameOfView(*mark));
        auto const sight = ui::visibilityOf(*mark);
        ASSERT_TRUE(sight.seen()) << sight.reason();
        ui::Input::tapAt(window, sight.touchPoint);
        ASSERT_EQ(page->opened.size(), static_cast<std::size_t>(index + 1));
        EXPECT_EQ(page->opened.back(), std::make_pair(index + 1, index + 1));
    }
}

} // namespace
