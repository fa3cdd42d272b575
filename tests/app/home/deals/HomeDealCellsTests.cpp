/*
 * Checks the home page's two-deal row cell and its data source. The row test fills a
 * QNHomeListCell with one real deal and one empty deal, then reads the tiles. Setting the object
 * also rewrites the deal's sourceType in place. The data source test shows that it names an empty
 * cell class for a row record, a string and an empty value alike.
 */
#include "app/envelopes/shake/QNHomeDealListItem.h"
#include "app/home/deals/QNHomeDataSource.h"
#include "app/home/deals/QNHomeDealListItemView.h"
#include "app/home/deals/QNHomeListCell.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/app/deallists/DealListTest.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class HomeDealCellsTest : public home_testing::DealListTest {
};

TEST_F(HomeDealCellsTest, RowShowsItsDealsAsOwnShopDealsWithoutSoldCountOrShopBadge)
{
    auto first = std::make_shared<VelmoDealVo>();
    first->dealId = 7;
    first->title = "好物7";
    first->price = 1990;
    first->listPrice = 3990;
    first->sourceType = 3;
    first->hd2ImageUrl = "http://img.test/7_hd2.jpg";
    first->hd5ImageUrl = "http://img.test/7_hd5.jpg";
    auto row = std::make_shared<QNHomeDealListItem>();
    row->sortId = 4;
    row->items = { first, std::make_shared<VelmoDealVo>() };

    auto cell = ui::TableCell::make<QNHomeListCell>(ui::TableCellStyle::Default, std::string("QNHomeListCell"));
    cell->setObject(base::Value(std::static_pointer_cast<base::Object>(row)));
    cell->layoutIfNeeded();
    ASSERT_EQ(cell->itemViews().size(), 2u);
    auto const& shown = cell->itemViews()[0];
    auto const& filler = cell->itemViews()[1];
    EXPECT_FALSE(shown->isHidden());
    EXPECT_TRUE(filler->isHidden());
    EXPECT_TRUE(filler->favoriteButton()->isHidden());
    // Setting the object changed the shared deal itself: sourceType 3 became 1.
    EXPECT_EQ(first->sourceType, 1);
    EXPECT_EQ(shown->imageView()->urlPath(), "http://img.test/7_hd5.jpg");
    EXPECT_TRUE(shown->soldCountLabel()->isHidden());
    EXPECT_TRUE(shown->tianMaoImageView()->isHidden());
    EXPECT_EQ(shown->maskButton()->tag(), 0);
    EXPECT_EQ(shown->favoriteButton()->superview(), cell->contentView());
    // The height comes out as 252 even for an empty-frame table and an empty value.
    EXPECT_EQ(QNHomeListCell::tableViewRowHeightForObject(*ui::TableView::create({}, ui::TableViewStyle::Plain), {}), 252);

    // A deal without an hd5 picture shows none: the hd2 one is not used here.
    first->hd5ImageUrl.reset();
    // The cell is reused, then given a copy of the row that still points at the same altered first
    // deal.
    cell->prepareForReuse();
    cell->setObject(base::Value(std::static_pointer_cast<base::Object>(std::make_shared<QNHomeDealListItem>(*row))));
    EXPECT_FALSE(cell->itemViews()[0]->imageView()->urlPath());
}

TEST_F(HomeDealCellsTest, DataSourceNamesNoCellClass)
{
    auto source = QNHomeDataSource::create({});
    auto table = ui::TableView::create({ 0, 0, 320, 480 }, ui::TableViewStyle::Plain);
    auto row = std::make_shared<QNHomeDealListItem>();
    for (auto const& object : { base::Value(std::static_pointer_cast<base::Object>(row)), base::Value("text"), base::Value {} })
        EXPECT_EQ(source->tableViewCellClassForObject(*table, object).name, "");
}

} // namespace
