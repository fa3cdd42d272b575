/*
 * Checks that the deal-list data source gives each kind of row object its own cell class and row
 * height, and that each cell shows its deal's title, price, picture and favourite mark. `show`
 * builds a fresh 320 by 1000 plain table in the test window over a `VelmoDealListDataSource`, then
 * reloads and lays it out. It returns each row's cell after laying that cell out too. `favour`
 * replaces the shared favourite ids, but the cells only change once the favourite-change
 * notification is posted, so tests call the two in that order.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/deallists/QNDealListBaseCell.h"
#include "app/deallists/VelmoDealListCell.h"
#include "app/deallists/VelmoDealListDataSource.h"
#include "app/deallists/VelmoDealListGridCell.h"
#include "app/deallists/VelmoDealListGridItemView.h"
#include "app/deallists/VelmoDealListItem.h"
#include "app/deallists/VelmoDealListItemView.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/list/VelmoLoadMoreCell.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "tests/app/deallists/DealListTest.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

// Puts the id into the title and into all three picture URLs, so an assert can tell which deal,
// and which picture size, a view ended up with. A price of 990 is expected to read "¥9.9".
std::shared_ptr<VelmoDealVo> cellDeal(int id)
{
    auto made = std::make_shared<VelmoDealVo>();
    made->dealId = id;
    made->shortTitle = "好物" + std::to_string(id);
    made->price = 990;
    made->listPrice = 1990;
    made->hd2ImageUrl = "http://img.test/" + std::to_string(id) + "_hd2.jpg";
    made->hd5ImageUrl = "http://img.test/" + std::to_string(id) + "_hd5.jpg";
    made->smallImageUrl = "http://img.test/" + std::to_string(id) + "_small.jpg";
    return made;
}

// Tests compare a view's image with this lookup as shared pointers, which are equal only when they
// point to the same object. So the asserts rely on the shared cache handing back one image object
// per URL.
std::shared_ptr<ui::Image> dealPicture(char const* url)
{
    return kd::KDURLCache::sharedCache()->imageForURL(url);
}

class DealListCellsTest : public home_testing::DealListTest {
protected:
    // The cells of a table showing the rows, laid out.
    std::vector<std::shared_ptr<ui::TableCell>> show(base::Array rows)
    {
        // Each call makes a new table and data source and overwrites the fixture's pointers. The
        // 1000-point height leaves room for the few rows these tests show.
        table = ui::TableView::create({ 0, 0, 320, 1000 }, ui::TableViewStyle::Plain);
        window->addSubview(table);
        source = VelmoDealListDataSource::create(std::move(rows));
        table->setDataSource(source);
        // The reload and layout must come first, so that the table has made the visible cells
        // before they are asked for below.
        table->reloadData();
        table->layoutIfNeeded();
        std::vector<std::shared_ptr<ui::TableCell>> cells;
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto cell = table->cellForRowAtIndexPath({ 0, row });
            // `cellForRowAtIndexPath` may give no cell. That null is still pushed, so indexes keep
            // matching rows, and a later cast of it simply fails its assert.
            if (cell)
                cell->layoutIfNeeded();
            cells.push_back(cell);
        }
        return cells;
    }
    // Ids are stored as strings and the whole list is replaced; an empty vector clears every
    // favourite.
    static void favour(std::vector<int> ids)
    {
        base::Array list;
        for (auto id : ids)
            list.emplace_back(std::to_string(id));
        VelmoDataModelSingleton::sharedInstance()->favorites().favoriteDealIds = list;
    }

    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<VelmoDealListDataSource> source;
};

} // namespace

// Covers a single deal, a pair of deals, a load-more row and a plain object. The plain object
// falls back to the base table cell class. Heights come from the cell class chosen for each
// object: 99 for a list row, 242 for a grid row.
TEST_F(DealListCellsTest, EachRowKindHasItsCellAndHeight)
{
    auto single = std::make_shared<VelmoDealListItem>();
    single->dealVo = cellDeal(1);
    auto pair = std::make_shared<VelmoDealListGridItem>();
    pair->items = { cellDeal(2), cellDeal(3) };
    auto more = std::make_shared<VelmoLoadMoreItem>();
    auto other = std::make_shared<base::Object>();
    auto cells = show({ single, pair, more, other });
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<VelmoDealListCell>(cells[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<VelmoDealListGridCell>(cells[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<VelmoLoadMoreCell>(cells[2]));
    EXPECT_EQ(cells[3]->className(), "KDTableViewCell");
    EXPECT_EQ(source->tableViewCellClassForObject(*table, single).tableViewRowHeightForObject(*table, single), 99);
    EXPECT_EQ(source->tableViewCellClassForObject(*table, pair).tableViewRowHeightForObject(*table, pair), 242);
}

TEST_F(DealListCellsTest, GridRowNumbersItsDealsAndShowsTheirPictures)
{
    auto noHd5 = cellDeal(12);
    // With no hd5 URL, the grid view is expected to fall back to the hd2 picture.
    noHd5->hd5ImageUrl = "";
    auto full = std::make_shared<VelmoDealListGridItem>();
    full->items = { cellDeal(11), noHd5 };
    // Mask tags count up from the row's `sortId`: 4 for the first deal and 5 for the second.
    full->sortId = 4;
    auto half = std::make_shared<VelmoDealListGridItem>();
    // A grid row holding only one deal, so the second slot must hide both its view and its
    // favourite button.
    half->items = { cellDeal(13) };
    half->sortId = 6;
    auto cells = show({ full, half });

    auto fullCell = std::dynamic_pointer_cast<VelmoDealListGridCell>(cells[0]);
    ASSERT_TRUE(fullCell);
    ASSERT_EQ(fullCell->itemViews().size(), 2u);
    auto const& first = fullCell->itemViews()[0];
    auto const& second = fullCell->itemViews()[1];
    EXPECT_EQ(first->maskButton()->tag(), 4);
    EXPECT_EQ(second->maskButton()->tag(), 5);
    EXPECT_EQ(first->imageView()->urlPath(), "http://img.test/11_hd5.jpg");
    EXPECT_EQ(second->imageView()->urlPath(), "http://img.test/12_hd2.jpg");
    EXPECT_EQ(first->imageView()->defaultImage(), dealPicture(VelmoDealListGridItemView::defaultPictureUrl));
    EXPECT_EQ(second->titleLabel()->text(), "好物12");
    EXPECT_EQ(second->priceLabel()->text(), "¥9.9");
    // The favourite button sits in the cell at the item's right edge and carries the deal.
    auto favorite = second->favoriteButton();
    // The favourite button is a child of the cell's content view, not of the item view. Its right
    // edge is matched against the item view's frame in the cell.
    EXPECT_EQ(favorite->superview(), fullCell->contentView());
    EXPECT_EQ(favorite->frame().maxX(), second->frame().maxX());
    EXPECT_EQ(favorite->userData(), noHd5);

    auto halfCell = std::dynamic_pointer_cast<VelmoDealListGridCell>(cells[1]);
    ASSERT_TRUE(halfCell);
    EXPECT_FALSE(halfCell->itemViews()[0]->isHidden());
    EXPECT_FALSE(halfCell->itemViews()[0]->favoriteButton()->isHidden());
    EXPECT_TRUE(halfCell->itemViews()[1]->isHidden());
    EXPECT_TRUE(halfCell->itemViews()[1]->favoriteButton()->isHidden());
}

TEST_F(DealListCellsTest, ListRowShowsItsDealWithTheListPicture)
{
    // List rows prefer the hd4 picture; the second deal has none and is expected to show its small
    // picture.
    auto withHd4 = cellDeal(21);
    withHd4->hd4ImageUrl = "http://img.test/21_hd4.jpg";
    auto without = cellDeal(22);
    auto first = std::make_shared<VelmoDealListItem>();
    first->dealVo = withHd4;
    auto second = std::make_shared<VelmoDealListItem>();
    second->dealVo = without;
    auto cells = show({ first, second });
    auto cell = std::dynamic_pointer_cast<VelmoDealListCell>(cells[0]);
    ASSERT_TRUE(cell);
    auto view = cell->itemView();
    EXPECT_EQ(view->imageView()->urlPath(), "http://img.test/21_hd4.jpg");
    EXPECT_EQ(view->imageView()->defaultImage(), dealPicture(VelmoDealListItemView::defaultPictureUrl));
    // The shop badge rides on the picture.
    EXPECT_EQ(view->tianMaoImageView()->superview(), view->imageView());
    EXPECT_EQ(view->titleLabel()->text(), "好物21");
    // The title starts 7 points right of the picture rect.
    EXPECT_EQ(view->titleLabel()->frame().x(), view->imageViewRect().maxX() + 7);
    EXPECT_EQ(std::dynamic_pointer_cast<VelmoDealListCell>(cells[1])->itemView()->imageView()->urlPath(), "http://img.test/22_small.jpg");

    // Reuse empties the texts and drops the picture view, but not the badge on it.
    view->prepareForReuse();
    EXPECT_EQ(view->titleLabel()->text(), "");
    EXPECT_EQ(view->priceLabel()->text(), "");
    // After reuse the picture view is gone until an object is set again.
    EXPECT_FALSE(view->imageView());
    // Setting the next object makes a new picture view, and the badge must end up on that new
    // view.
    cell->setObject(second);
    ASSERT_TRUE(view->imageView());
    ASSERT_TRUE(view->tianMaoImageView());
    EXPECT_EQ(view->tianMaoImageView()->superview(), view->imageView());
}

TEST_F(DealListCellsTest, FavouriteMarksFollowTheFavouritesOnEveryChange)
{
    auto single = std::make_shared<VelmoDealListItem>();
    single->dealVo = cellDeal(31);
    auto pair = std::make_shared<VelmoDealListGridItem>();
    pair->items = { cellDeal(32), cellDeal(33) };
    auto cells = show({ single, pair });
    auto list = std::dynamic_pointer_cast<VelmoDealListCell>(cells[0]);
    auto grid = std::dynamic_pointer_cast<VelmoDealListGridCell>(cells[1]);
    // Builds "on"/"off" for the list cell's first menu button, then one word per grid item view.
    // "?" marks any image that is neither favourite picture.
    auto marks = [&] {
        std::string text = list->menuButton1()->imageForState(ui::ControlState::Normal) == dealPicture(VelmoDealListCell::favoriteImage) ? "on" : "off";
        for (auto const& view : grid->itemViews()) {
            auto normal = view->favoriteButton()->imageForState(ui::ControlState::Normal);
            text += normal == dealPicture(VelmoDealListGridCell::favoriteImage) ? " on" : normal == dealPicture(VelmoDealListGridCell::notFavoriteImage) ? " off"
                                                                                                                                                         : " ?";
        }
        return text;
    };
    // Nobody signed in: no favourite ids.
    EXPECT_EQ(marks(), "off off off");

    // Writing the ids alone changes no mark; only the post below makes the cells read them again.
    favour({ 31, 33 });
    EXPECT_EQ(marks(), "off off off");
    base::NotificationCenter::defaultCenter().post(VelmoFavoriteDealDidChangeNotification);
    EXPECT_EQ(marks(), "on off on");
    // The highlighted-state picture follows the mark as well.
    EXPECT_EQ(grid->itemViews()[1]->favoriteButton()->imageForState(ui::ControlState::Highlighted), dealPicture(VelmoDealListGridCell::favoriteSelectImage));
    EXPECT_EQ(grid->itemViews()[0]->favoriteButton()->imageForState(ui::ControlState::Highlighted), dealPicture(VelmoDealListGridCell::notFavoriteSelectImage));

    favour({});
    base::NotificationCenter::defaultCenter().post(VelmoFavoriteDealDidChangeNotification);
    EXPECT_EQ(marks(), "off off off");
}
