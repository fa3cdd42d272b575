#include "app/core/VelmoDataModelSingleton.h"
#include "app/deallists/QNDealListBaseCell.h"
#include "app/home/areas/QNBrandDealListItemView.h"
#include "app/home/areas/QNBrandListCell.h"
#include "app/home/brands/QNBrandDataSource.h"
#include "app/home/brands/QNBrandDeaListModel.h"
#include "app/home/brands/QNBrandDealListVCL.h"
#include "app/navigation/KarvoForwardInterfaces.h"
#include "app/navigation/QNScreenChrome.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/QNBrandVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/list/VelmoLoadMoreFinishTipView.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/StoryboardRegistry.h"
#include "tests/app/home/brands/BrandTest.h"
#include "tests/support/ScreenTaps.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace app;

namespace {

// The brand's deal list with its deal openings recorded instead of shown.
class RecordingBrandDealListVCL : public QNBrandDealListVCL {
    BASE_CLASS(RecordingBrandDealListVCL)
public:
    void openDealPage(std::shared_ptr<VelmoDealVo> const& deal, int sortId) override { opened.emplace_back(deal ? deal->dealId : 0, sortId); }

    std::vector<std::pair<int, int>> opened;
};

class BrandDealListTest : public home_testing::BrandTest {
protected:
    void SetUp() override
    {
        BrandTest::SetUp();
        ui::StoryboardRegistry::shared().registerScene("QNBrand", "QNBrandDealListVCL", ui::StoryboardRegistry::scene<RecordingBrandDealListVCL>());
    }

    // The page as the brand list opens it: from its storyboard, with the brand, pushed.
    std::shared_ptr<RecordingBrandDealListVCL> open()
    {
        auto page = std::dynamic_pointer_cast<RecordingBrandDealListVCL>(VelmoForwardSegue::LoadViewControllerFromStoryboard("QNBrand", "QNBrandDealListVCL"));
        EXPECT_TRUE(page);
        auto brand = std::make_shared<QNBrandItem>();
        brand->brandID = "301";
        brand->brandVo = std::make_shared<QNBrandVo>();
        brand->brandVo->title = "韩都衣舍";
        brand->brandVo->discountLeft = "3.5";
        page->setBrandID(brand->brandID);
        page->setBrandItem(brand);
        navigation->pushViewController(page, false);
        clock().advance(1);
        return page;
    }
    static std::string rows(kd::KDModel const& model) { return pairRows<QNBrandDealListItem>(model); }
};

TEST_F(BrandDealListTest, PairsTheBrandsDealsAndShowsTheBrandInTheBar)
{
    auto page = open();
    EXPECT_EQ(page->dealDetailFrom(), 6);
    EXPECT_TRUE(page->enableAutoLoadItems());
    ASSERT_EQ(apiRequests(), 1u);
    EXPECT_NE(transport().last().urlText().find("/api/v1/brand/getdealsbyid?"), std::string::npos);
    for (auto const& [name, value] : std::vector<std::pair<std::string, std::string>> {
             { "brand_id", "301" }, { "page", "1" }, { "per_page", "20" } })
        EXPECT_EQ(lastParameter(name), value) << name;

    answer(200, pageJson(range(1, 7), 0));
    EXPECT_EQ(rows(*page->model()), "[0:1,2] [2:3,4] [4:5,6] [6:7,0]");
    auto filler = page->model()->items()[3].objectAs<QNBrandDealListItem>()->items[1].objectAs<VelmoDealVo>();
    EXPECT_FALSE(filler->title);
    auto table = page->tableView();
    EXPECT_TRUE(std::dynamic_pointer_cast<QNBrandDataSource>(page->dataSource()));
    auto footer = std::dynamic_pointer_cast<VelmoLoadMoreFinishTipView>(table->tableFooterView());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->frame().height(), 60);

    // The brand's name as the title and its lowest discount at the bar's right end.
    auto navigator = page->kdNavigatorView();
    std::vector<std::string> texts;
    std::shared_ptr<ui::Label> discount;
    for (auto const& view : navigator->subviews()) {
        auto label = std::dynamic_pointer_cast<ui::Label>(view);
        if (!label)
            continue;
        texts.push_back(label->text());
        if (label->text() == "3.5折起")
            discount = label;
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "韩都衣舍"), texts.end());
    ASSERT_TRUE(discount);
    EXPECT_EQ(discount->frame().x(), navigator->frame().width() - 97);
    EXPECT_EQ(discount->frame().size, (ui::Size { 84, 20 }));
}

TEST_F(BrandDealListTest, LaterPagesComeWithThePrefetchAndKeepRepeats)
{
    auto page = open();
    answer(200, pageJson(range(1, 20), 1));
    EXPECT_EQ(page->model()->items().size(), 11u);
    auto table = page->tableView();
    EXPECT_FALSE(table->tableFooterView());
    scrollToEnd(*table);
    ASSERT_EQ(apiRequests(), 2u);
    EXPECT_EQ(lastParameter("page"), "2");
    EXPECT_EQ(lastParameter("brand_id"), "301");

    // Each page numbers its rows from 0; deal 20 comes again and is listed again.
    answer(200, pageJson({ 20, 21, 22 }, 0));
    EXPECT_TRUE(rows(*page->model()).ends_with("[18:19,20] [0:20,21] [2:22,0]")) << rows(*page->model());
    EXPECT_TRUE(table->tableFooterView());

    // A pull starts again from page 1 and replaces every row.
    page->model()->setPageNumber(1);
    page->loadItems();
    answer(200, pageJson({ 1 }, 0));
    EXPECT_EQ(rows(*page->model()), "[0:1,0]");
}

// The prefetch meets pages that bring nothing yet promise more as the load-more row does: with a
// finger on the end of the list (a scroll event every 0.1 s) the pages are asked for at once
// twice, then after 2 s and 4 s, and then the row waits for a tap.
TEST_F(BrandDealListTest, ThePrefetchPausesAfterEmptyPagesThenWaitsForATap)
{
    auto page = open();
    answer(200, pageJson(range(1, 20), 1));
    auto table = page->tableView();
    scrollToEnd(*table);
    ASSERT_EQ(apiRequests(), 2u);
    auto const asked = serveFor(120, 200, pageJson({}, 1), [&] {
        table->setContentOffset({ 0, table->contentOffset().y - 1 });
        scrollToEnd(*table);
    });
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_LT(asked[1], 0.3);
    EXPECT_NEAR(asked[2] - asked[1], 2, 0.3);
    EXPECT_NEAR(asked[3] - asked[2], 4, 0.3);
    EXPECT_EQ(lastParameter("page"), "5");
    EXPECT_TRUE(ui::findShownViewWithText(QNTableVCL::loadMoreFailedText)) << ui::describeScreen();

    ASSERT_TRUE(testing_support::tapRow(*table, { 0, 10 }));
    ASSERT_EQ(apiRequests(), 6u);
    EXPECT_EQ(lastParameter("page"), "6");
}

TEST_F(BrandDealListTest, TappedTileOpensItsDealByItsPlaceInTheList)
{
    auto page = open();
    answer(200, pageJson(range(1, 20), 1));
    auto table = page->tableView();
    // The right tile of the row with sortId 4 on page 1 (tagged 5): deal 6, sortId 4 + 1 + 1.
    EXPECT_TRUE(testing_support::tapInRow(*table, { 0, 2 }, 5));
    ASSERT_EQ(page->opened.size(), 1u);
    EXPECT_EQ(page->opened[0], std::make_pair(6, 6));

    // A failed page leaves the rows and brings the bar back in front.
    page->model()->setPageNumber(2);
    page->loadItems();
    answer(500, "{}");
    EXPECT_EQ(page->model()->items().size(), 11u);
    auto navigator = page->kdNavigatorView();
    EXPECT_EQ(navigator->superview()->subviews().back(), navigator);
}

// Once page 2 has come, a tile of page 1 still counts from page 1.
TEST_F(BrandDealListTest, ATileIsNumberedFromItsOwnRowsPage)
{
    auto page = open();
    answer(200, pageJson(range(1, 20), 1));
    auto table = page->tableView();
    scrollToEnd(*table);
    ASSERT_EQ(lastParameter("page"), "2");
    answer(200, pageJson(range(21, 4), 0));

    struct Case {
        char const* name;
        int row;
        std::pair<int, int> opened; // deal id, sortId
    } const cases[] = {
        { "page 1, first row, right tile", 0, { 2, 2 } },
        { "page 2, first row, right tile", 10, { 22, 22 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        page->opened.clear();
        EXPECT_TRUE(testing_support::tapInRow(*table, { 0, c.row }, 1));
        ASSERT_EQ(page->opened.size(), 1u);
        EXPECT_EQ(page->opened[0], c.opened);
    }
}

TEST_F(BrandDealListTest, TheGridStartsBelowTheBarWhereItsFirstRowTakesTheFinger)
{
    auto page = open();
    answer(200, pageJson(range(1, 3), 0));
    auto cell = std::dynamic_pointer_cast<QNBrandListCell>(page->tableView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    auto const barBottom = page->kdNavigatorView()->convertRectToView(page->kdNavigatorView()->bounds(), window.get()).maxY();
    auto const texts = testing_support::visibleTexts();
    for (auto const& tile : cell->itemViews()) {
        auto deal = std::dynamic_pointer_cast<VelmoDealVo>(tile->userData());
        ASSERT_TRUE(deal);
        SCOPED_TRACE(deal->dealId);
        EXPECT_NE(std::find(texts.begin(), texts.end(), tile->titleLabel()->text()), texts.end()) << tile->titleLabel()->text();
        // Its picture and heart show whole, below the bar, and the heart takes the finger.
        std::shared_ptr<ui::View> const heart = tile->favoriteButton();
        for (auto const& part : { std::shared_ptr<ui::View>(tile->imageView()), heart }) {
            auto const sight = ui::visibilityOf(*part);
            EXPECT_TRUE(sight.seen()) << sight.reason();
            EXPECT_GE(sight.visibleRect.minY(), barBottom);
            EXPECT_EQ(sight.visibleRect, part->convertRectToView(part->bounds(), window.get()));
        }
        EXPECT_TRUE(testing_support::tap(heart));
    }
    EXPECT_TRUE(testing_support::tap(cell->itemViews()[0]->maskButton()));
    ASSERT_EQ(page->opened.size(), 1u);
    EXPECT_EQ(page->opened[0], std::make_pair(1, 1));
}

// The shared router's sign-in pages, counting the sign-ins asked for.
struct BrandSignInPages : app::KarvoForwardPassportInterface {
    int logins = 0;
    void openLoginPage(base::Dictionary const&, std::function<void()>) override { ++logins; }
    void openRegisterPage(base::Dictionary const&, std::function<void()>) override { }
};

// A heart on a brand's tile shows whether its deal is a favourite, and a tap on it does nothing,
// signed in or not: no deal opens, no favourite is added or taken out, no sign-in is asked for,
// nothing is sent and the screen stays as it was.
TEST_F(BrandDealListTest, AHeartShowsTheMarkAndATapOnItDoesNothing)
{
    auto passport = std::make_shared<BrandSignInPages>();
    VelmoForwardSingleton::sharedInstance()->setPassport(passport);
    int changes = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(VelmoFavoriteDealDidChangeNotification, nullptr,
        [&changes](base::Notification const&) { ++changes; });
    auto const picture = [](char const* url) { return kd::KDURLCache::sharedCache()->imageForURL(url); };
    for (bool signedIn : { false, true }) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        auto& state = *VelmoDataModelSingleton::sharedInstance();
        if (signedIn) {
            auto user = std::make_shared<KDUserVo>();
            user->userId = "10001";
            state.session().user = user;
            state.favorites().favoriteDealIds = base::Array { base::Value(2) };
        }
        auto const favourites = state.favorites().favoriteDealIds;
        auto page = open();
        answer(200, pageJson(range(1, 2), 0));
        auto cell = std::dynamic_pointer_cast<QNBrandListCell>(page->tableView()->cellForRowAtIndexPath({ 0, 0 }));
        ASSERT_TRUE(cell);
        ASSERT_EQ(cell->itemViews().size(), 2u);
        auto const marks = std::make_pair(cell->itemViews()[0]->favoriteButton(), cell->itemViews()[1]->favoriteButton());
        EXPECT_EQ(marks.first->imageForState(ui::ControlState::Normal), picture("bundle://favorite_grid_never@2x.png"));
        EXPECT_EQ(marks.second->imageForState(ui::ControlState::Normal),
            picture(signedIn ? "bundle://favorite_grid@2x.png" : "bundle://favorite_grid_never@2x.png"));
        auto const screen = testing_support::visibleTexts();
        auto const sent = apiRequests();
        for (auto const& heart : { marks.first, marks.second }) {
            ASSERT_TRUE(testing_support::tap(heart));
            clock().advance(1);
        }
        EXPECT_TRUE(page->opened.empty());
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(passport->logins, 0);
        EXPECT_EQ(state.favorites().favoriteDealIds, favourites);
        EXPECT_EQ(apiRequests(), sent);
        EXPECT_EQ(navigation->topViewController(), page);
        EXPECT_EQ(testing_support::visibleTexts(), screen);
        EXPECT_EQ(marks.second->imageForState(ui::ControlState::Normal),
            picture(signedIn ? "bundle://favorite_grid@2x.png" : "bundle://favorite_grid_never@2x.png"));
        navigation->popToRootViewController(false);
        clock().advance(1);
    }
    base::NotificationCenter::defaultCenter().removeObserver(token);
    VelmoForwardSingleton::sharedInstance()->setPassport(nullptr);
}

} // namespace
