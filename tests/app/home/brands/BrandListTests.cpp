#include "app/core/VelmoDataModelSingleton.h"
#include "app/home/areas/QNBrandView.h"
#include "app/home/brands/QNBrandCell.h"
#include "app/home/brands/QNBrandDataSource.h"
#include "app/home/brands/QNBrandDealListVCL.h"
#include "app/home/brands/QNBrandModel.h"
#include "app/home/brands/QNBrandVCL.h"
#include "app/navigation/QNScreenChrome.h"
#include "app/records/catalogue/QNBrandVo.h"
#include "app/views/buttons/VelmoTabButton.h"
#include "app/views/list/VelmoLoadMoreFinishTipView.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/home/brands/BrandTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class BrandListTest : public home_testing::BrandTest {
protected:
    // A brand list as the brand sale page's pager makes one, shown, then handed its keyword.
    std::shared_ptr<QNBrandVCL> open(std::string const& keyWord)
    {
        auto page = kd::KDBaseViewCTL::makeWithParams<QNBrandVCL>(base::Dictionary { { "pageType", 0 } });
        navigation->pushViewController(page, false);
        clock().advance(1);
        page->setObject(keyWord);
        return page;
    }
    static std::shared_ptr<QNBrandModel> cached(std::string const& key)
    {
        return VelmoDataModelSingleton::sharedInstance()->lists().categoryDealsCacheDict[key].objectAs<QNBrandModel>();
    }
    static std::vector<int> range(int first, int count) { return DealListTest::range(first, count); }
};

TEST_F(BrandListTest, ModelPostsEveryMergedPageAndListsRepeatedBrandsAgain)
{
    auto model = QNBrandModel::create();
    std::vector<bool> loadingWhenPosted;
    base::NotificationCenter::defaultCenter().addObserver(model, QNBrandModel::didChangeNotification, nullptr,
        [&](base::Notification const& notice) {
            EXPECT_EQ(notice.userInfo["model"].objectAs<QNBrandModel>(), model);
            loadingWhenPosted.push_back(model->loading());
        });
    model->setLoading(true);
    bool completed = false;
    model->loadItems(
        base::Value::emptyDictionary(), [&](base::Value const& result) { completed = result.isNil(); },
        [](kd::KDErrorDescription const&) { FAIL(); });
    EXPECT_NE(transport().last().urlText().find("/api/v1/brand/branddeals?"), std::string::npos);
    for (auto const& [name, value] : std::vector<std::pair<std::string, std::string>> {
             { "tag", "" }, { "page", "1" }, { "per_page", "20" }, { "counts", "2" } })
        EXPECT_EQ(lastParameter(name), value) << name;
    answer(200, brandsJson({ 301, 302, 303 }, 1));
    EXPECT_TRUE(completed);
    EXPECT_EQ(brandRows(*model), "301 302 303 more");
    auto first = model->items()[0].objectAs<QNBrandItem>();
    EXPECT_EQ(first->brandVo->title, "品牌301");
    EXPECT_EQ(first->brandVo->price2, "19.9");
    // Posted while the page still counts as loading; loading ends after it.
    EXPECT_EQ(loadingWhenPosted, std::vector<bool>({ true }));
    EXPECT_FALSE(model->loading());

    // Page 2 of another category is appended, its repeated brand included; no next page.
    model->setPageNumber(2);
    model->loadItems(base::Dictionary { { "tag", "nvzhuang" } }, nullptr, nullptr);
    EXPECT_EQ(lastParameter("tag"), "nvzhuang");
    EXPECT_EQ(lastParameter("page"), "2");
    answer(200, brandsJson({ 303, 304 }, 0));
    EXPECT_EQ(brandRows(*model), "301 302 303 303 304");

    // A failure changes nothing and tells nobody; page 1 without "objects" or "meta" empties the
    // list and leaves no next page.
    std::string failure;
    model->loadItems({}, nullptr, [&](kd::KDErrorDescription const& error) { failure = error.errorMessage.value_or("?"); });
    answer(500, "{}");
    EXPECT_FALSE(failure.empty());
    EXPECT_EQ(brandRows(*model), "301 302 303 303 304");
    EXPECT_EQ(loadingWhenPosted.size(), 2u);
    model->setPageNumber(1);
    model->loadItems({}, nullptr, nullptr);
    answer(200, "{}");
    EXPECT_EQ(brandRows(*model), "");
    EXPECT_FALSE(model->hasNext());
}

TEST_F(BrandListTest, CategoryModelsLiveInTheCacheAndBringTheirRowsAndPlaceBack)
{
    auto page = open("");
    auto model = cached("cat");
    ASSERT_TRUE(model);
    EXPECT_EQ(page->model(), model);
    ASSERT_EQ(apiRequests(), 1u);
    answer(200, brandsJson(range(1, 20), 1));
    auto table = page->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 21);
    EXPECT_TRUE(std::dynamic_pointer_cast<QNBrandDataSource>(page->dataSource()));

    // Recycled, the page keeps its place in the model and lets the model go.
    table->setContentOffset({ 0, 450 });
    page->prepareForReuse();
    EXPECT_FALSE(page->model());
    EXPECT_EQ(model->visibleRect(), ui::Rect(0, 450, table->frame().width(), table->frame().height()));
    EXPECT_EQ(table->contentOffset().y, 0);

    // Made again for the same category: the rows at once, where they were, and no request.
    auto again = open("");
    EXPECT_EQ(again->model(), model);
    EXPECT_EQ(apiRequests(), 1u);
    EXPECT_EQ(again->tableView()->numberOfRowsInSection(0), 21);
    EXPECT_EQ(again->tableView()->contentOffset().y, 450);

    // Another category gets a model of its own; the first one's notices leave it alone.
    again->setObject(std::string("nvzhuang"));
    auto other = cached("catnvzhuang");
    ASSERT_TRUE(other);
    EXPECT_NE(other, model);
    EXPECT_EQ(again->model(), other);
    ASSERT_EQ(apiRequests(), 2u);
    EXPECT_EQ(lastParameter("tag"), "nvzhuang");
    auto shown = again->dataSource();
    base::NotificationCenter::defaultCenter().post(QNBrandModel::didChangeNotification, nullptr,
        base::Dictionary { { "model", base::Value(std::static_pointer_cast<base::Object>(model)) } });
    EXPECT_EQ(again->dataSource(), shown);
    answer(200, brandsJson({ 7 }, 0));
    EXPECT_NE(again->dataSource(), shown);
    EXPECT_EQ(again->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(cached("cat"), model);
}

TEST_F(BrandListTest, NextPagesComeWithThePrefetchAndTheLastEndsWithTheFooter)
{
    auto page = open("");
    answer(200, brandsJson(range(1, 20), 1));
    auto table = page->tableView();
    EXPECT_FALSE(table->tableFooterView());
    scrollToEnd(*table);
    ASSERT_EQ(apiRequests(), 2u);
    EXPECT_EQ(lastParameter("page"), "2");
    answer(200, brandsJson({ 21, 22 }, 0));
    EXPECT_TRUE(brandRows(*page->model()).ends_with("19 20 21 22")) << brandRows(*page->model());
    auto footer = std::dynamic_pointer_cast<VelmoLoadMoreFinishTipView>(table->tableFooterView());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->frame().height(), 60);
    EXPECT_EQ(table->numberOfRowsInSection(0), 22);
}

TEST_F(BrandListTest, CardAndRedButtonOpenTheBrandsDealList)
{
    auto page = open("");
    answer(200, brandsJson({ 301, 302 }, 0));
    auto table = page->tableView();
    for (int row : { 0, 1 }) {
        SCOPED_TRACE(row);
        auto cell = std::dynamic_pointer_cast<QNBrandCell>(table->cellForRowAtIndexPath({ 0, row }));
        ASSERT_TRUE(cell);
        EXPECT_EQ(table->rectForRowAtIndexPath({ 0, row }).height(), 150);
        auto card = cell->brandView();
        EXPECT_EQ(card->frame().y(), 7);
        // Row 0 by the card, row 1 by its red button.
        auto button = row == 0 ? card->maskButton() : card->redButton();
        EXPECT_TRUE(testing_support::tap(button));
        clock().advance(1);
        auto deals = std::dynamic_pointer_cast<QNBrandDealListVCL>(navigation->topViewController());
        ASSERT_TRUE(deals);
        EXPECT_EQ(deals->brandID(), row == 0 ? "301" : "302");
        EXPECT_EQ(deals->brandItem(), page->model()->items()[static_cast<std::size_t>(row)].objectAs<QNBrandItem>());
        navigation->popViewController(false);
        clock().advance(1);
    }
}

TEST_F(BrandListTest, AFailedFirstPageShowsTheListsErrorAndAnEmptyOneTheNoDataTip)
{
    auto page = open("");
    auto tip = [&] { return page->view()->viewWithTag(qnchrome::pageTipTag) != nullptr; };
    answer(500, "{}");
    EXPECT_FALSE(page->model()->loading());
    EXPECT_TRUE(page->model()->items().empty());
    EXPECT_TRUE(tip());

    page->loadItems();
    EXPECT_FALSE(tip());
    answer(200, brandsJson({}, 0));
    EXPECT_TRUE(tip());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(page->tableView()->tableFooterView());
}

} // namespace
