/*
 * Drives the favourite-shop list page against a canned server reply. SetUp writes a hosts file
 * pointing userApi at a test host and resets the host table. open pushes the page, requests the
 * favourite shops and answers with a fixture. It then turns each item into a VelmoShopListItem,
 * adds a load-more item when meta.has_next is true, and installs the data source. Tests read
 * laid-out cells by row to check texts, pictures, rating, the swipe favourite icon and which cell
 * class each row kind maps to. Favourite marks come from the shared data model, so a test sets
 * favoriteShopIds before the page is read and again between reads.
 */
#include "app/catalogue/services/VelmoDealService.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/deallists/VelmoDealListCell.h"
#include "app/deallists/VelmoDealListItem.h"
#include "app/home/shops/VelmoShopListCell.h"
#include "app/home/shops/VelmoShopListDataSource.h"
#include "app/home/shops/VelmoShopListItem.h"
#include "app/home/shops/VelmoShopListVCL.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/views/controls/VelmoRatingView.h"
#include "app/views/list/VelmoLoadMoreCell.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/app/deallists/DealListTest.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

// Tests compare pictures by identity with what the shared cache returns for a URL.
std::shared_ptr<ui::Image> shopPicture(char const* url)
{
    return kd::KDURLCache::sharedCache()->imageForURL(url);
}

// A shop list page filled from the user's favourite shops on the server, one row per shop and a
// load-more row while the server has more.
class ShopListTest : public home_testing::DealListTest {
protected:
    void SetUp() override
    {
        DealListTest::SetUp();
        // The file goes under the test's temp root. The host table is reset after the write so
        // that it reads the new hosts.
        auto hosts = (tempRoot() / "hosts.json").string();
        ASSERT_TRUE(base::FileManager::writeAtomically(hosts, R"({"hosts":{"userApi":"http://user.test"}})"));
        kd::HostTable::resetForTesting();
    }

    void open()
    {
        page = kd::KDBaseViewCTL::makeWithParams<VelmoShopListVCL>(base::Value::emptyDictionary());
        navigation->pushViewController(page, false);
        clock().advance(1);

        base::Value result;
        // result is captured by reference and filled only when answer() delivers the reply below,
        // inside this call.
        service->getFavoriteShops(
            base::Value(), [&result](base::Value const& reply) { result = reply; }, [](kd::KDErrorDescription const&) { ADD_FAILURE() << "the shops failed to load"; });
        auto text = base::FileManager::readText(fixturePath("home/favorite_shops.json").string());
        ASSERT_TRUE(text);
        // Answers the pending request with status 200 and the fixture text.
        answer(200, *text);
        base::Array rows;
        for (auto const& shop : result["items"].array()) {
            auto row = std::make_shared<VelmoShopListItem>();
            row->shopVo = shop.objectAs<VelmoShopVo>();
            rows.emplace_back(row);
        }
        // The load-more row is added only when the reply says the server has more.
        if (result["meta"]["has_next"].toBool())
            rows.emplace_back(std::make_shared<VelmoLoadMoreItem>());
        page->setDataSource(VelmoShopListDataSource::create(std::move(rows)));
        page->tableView()->reloadData();
        // Lays out the table so its rows have cells to hand out.
        page->tableView()->layoutIfNeeded();
    }
    std::shared_ptr<ui::TableCell> cellAt(int row)
    {
        // A null cell is passed back unchanged, without layout.
        auto cell = page->tableView()->cellForRowAtIndexPath({ 0, row });
        if (cell)
            cell->layoutIfNeeded();
        return cell;
    }
    std::shared_ptr<VelmoShopListCell> shopCellAt(int row) { return std::dynamic_pointer_cast<VelmoShopListCell>(cellAt(row)); }

    std::shared_ptr<VelmoDealService> service = std::make_shared<VelmoDealService>();
    std::shared_ptr<VelmoShopListVCL> page;
};

TEST_F(ShopListTest, EachShopOfTheReplyShowsItsPictureCountRateAndStars)
{
    open();
    auto table = page->tableView();
    // Four shops plus the load-more row.
    ASSERT_EQ(table->numberOfRowsInSection(0), 5);
    EXPECT_TRUE(std::dynamic_pointer_cast<VelmoLoadMoreCell>(cellAt(4)));

    struct Case {
        char const* name;
        char const* pictureUrl;
        char const* count; // nullptr: hidden
        char const* rate; // nullptr: hidden
        double rating;
    };
    // clang-format off
    std::vector<Case> const cases {
        { "优衣库官方旗舰店", "http://img.test/shops/7001.jpg", "宝贝数量：35", "好评率：98.5%", 0 },
        { "小米官方旗舰店", VelmoShopListCell::defaultPictureUrl, nullptr, nullptr, 1 },
        { "三只松鼠", VelmoShopListCell::defaultPictureUrl, "宝贝数量：1280", nullptr, 1 },
        { "良品铺子", VelmoShopListCell::defaultPictureUrl, "宝贝数量：1", "好评率：97.2%", 2 },
    };
    // clang-format on
    for (int row = 0; row < static_cast<int>(cases.size()); ++row) {
        auto const& c = cases[static_cast<std::size_t>(row)];
        SCOPED_TRACE(c.name);
        auto cell = shopCellAt(row);
        ASSERT_TRUE(cell);
        // Every shop row is 88 high.
        EXPECT_EQ(table->rectForRowAtIndexPath({ 0, row }).height(), 88);
        EXPECT_EQ(cell->shopTitleLabel()->text(), c.name);
        EXPECT_EQ(cell->shopImageView()->urlPath(), std::optional<std::string>(c.pictureUrl));
        // Every row uses the same default picture, whether or not the shop has its own picture
        // URL.
        EXPECT_EQ(cell->shopImageView()->defaultImage(), shopPicture(VelmoShopListCell::defaultPictureUrl));
        EXPECT_EQ(cell->countLabel()->isHidden(), c.count == nullptr);
        if (c.count) {
            EXPECT_EQ(cell->countLabel()->text(), c.count);
        }
        EXPECT_EQ(cell->rateLabel()->isHidden(), c.rate == nullptr);
        if (c.rate) {
            EXPECT_EQ(cell->rateLabel()->text(), c.rate);
        }
        EXPECT_EQ(cell->rateView()->rating(), c.rating);
        EXPECT_EQ(cell->rateView()->foregroundImageView()->image(), shopPicture(VelmoShopListCell::starsForegroundUrl));
        EXPECT_TRUE(cell->tianMaoImageView()->isHidden());
    }

    // A reused cell starts blank.
    auto cell = shopCellAt(0);
    // After reuse, the texts are empty and no image remains.
    cell->prepareForReuse();
    EXPECT_EQ(cell->shopTitleLabel()->text(), "");
    EXPECT_EQ(cell->countLabel()->text(), "");
    EXPECT_EQ(cell->rateLabel()->text(), "");
    EXPECT_FALSE(cell->shopImageView()->image());
}

TEST_F(ShopListTest, TheSwipeOptionShowsWhetherTheShopIsAFavourite)
{
    // With these ids, rows 0 and 2 are the favoured ones.
    VelmoDataModelSingleton::sharedInstance()->favorites().favoriteShopIds = base::Array { 7001, 7003 };
    open();
    auto const marks = [&] {
        std::vector<bool> favoured;
        for (int row = 0; row < 4; ++row) {
            auto cell = shopCellAt(row);
            // Layout is forced on each read; the second check sees the changed ids only after this
            // re-layout.
            cell->setNeedsLayout();
            cell->layoutIfNeeded();
            favoured.push_back(cell->menuButton1()->imageForState(ui::ControlState::Normal) == shopPicture(VelmoShopListCell::favoriteImage));
        }
        return favoured;
    };
    EXPECT_EQ(marks(), (std::vector<bool> { true, false, true, false }));
    EXPECT_EQ(shopCellAt(1)->menuButton1()->imageForState(ui::ControlState::Normal), shopPicture(VelmoShopListCell::notFavoriteImage));

    // Replacing the shared ids, rather than reopening the page, is what changes row 0's mark.
    VelmoDataModelSingleton::sharedInstance()->favorites().favoriteShopIds = base::Array { 7003 };
    EXPECT_EQ(marks(), (std::vector<bool> { false, false, true, false }));
}

TEST_F(ShopListTest, RowsOfOtherKindsShowAsTheDealListsShowThem)
{
    auto deal = std::make_shared<VelmoDealListItem>();
    auto source = VelmoShopListDataSource::create({});
    auto table = ui::TableView::create({ 0, 0, 320, 480 }, ui::TableViewStyle::Plain);
    // Compared by address, so each cell type has one shared class object.
    EXPECT_EQ(&source->tableViewCellClassForObject(*table, deal), &kd::cellClass<VelmoDealListCell>());
    EXPECT_EQ(&source->tableViewCellClassForObject(*table, std::make_shared<VelmoShopListItem>()), &kd::cellClass<VelmoShopListCell>());
}

} // namespace
