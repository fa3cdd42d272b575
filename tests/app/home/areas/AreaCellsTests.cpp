/*
 * Checks how the special-area and brand deal rows lay out and fill their tiles. The deal and
 * picture helpers build test deals and fetch images from the shared URL cache. The fixture's show
 * fills a fresh 320-point-wide table from a QNSpecailAreaDataSource and returns each row's cell
 * cast to the wanted type. favour rewrites the shared favourite ids that the cells read. The tests
 * cover tile texts and discounts, the sold-out overlay, favourite marks that follow a posted
 * notification, clearing on reuse, and the width rules for tile titles and prices.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/deallists/QNDealListBaseCell.h"
#include "app/home/areas/QNBrandDealListItemView.h"
#include "app/home/areas/QNBrandItem.h"
#include "app/home/areas/QNBrandListCell.h"
#include "app/home/areas/QNSpecailAreaDataSource.h"
#include "app/home/areas/QNSpecialAreaDealListItemView.h"
#include "app/home/areas/QNSpecialAreaItem.h"
#include "app/home/areas/QNSpecialAreaListCell.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/KDTableViewDataSource.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "tests/app/deallists/DealListTest.h"
#include "tests/support/ScreenTaps.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace app;

namespace {

std::shared_ptr<VelmoDealVo> deal(int id, int price = 1990, int listPrice = 3980)
{
    auto made = std::make_shared<VelmoDealVo>();
    made->dealId = id;
    made->title = "好物" + std::to_string(id);
    made->price = price;
    made->listPrice = listPrice;
    made->hd5ImageUrl = "http://img.test/" + std::to_string(id) + "_hd5.jpg";
    return made;
}

// Tests compare shared_ptr images by pointer, so a match means the cache handed back the very same
// image object.
std::shared_ptr<ui::Image> picture(char const* url)
{
    return kd::KDURLCache::sharedCache()->imageForURL(url);
}

class AreaCellsTest : public home_testing::DealListTest {
protected:
    // Each call makes a new table on the window without removing earlier ones, so callers that
    // call it repeatedly remove the old table themselves. The result keeps one entry per row, null
    // where the cast fails, so indexes match rows.
    template<class Cell>
    std::vector<std::shared_ptr<Cell>> show(base::Array rows)
    {
        table = ui::TableView::create({ 0, 0, 320, 1000 }, ui::TableViewStyle::Plain);
        window->addSubview(table);
        source = QNSpecailAreaDataSource::create(std::move(rows));
        table->setDataSource(source);
        table->reloadData();
        table->layoutIfNeeded();
        std::vector<std::shared_ptr<Cell>> cells;
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath({ 0, row }));
            if (cell)
                cell->layoutIfNeeded();
            cells.push_back(cell);
        }
        return cells;
    }
    static std::shared_ptr<QNSpecialAreaItem> areaRow(int sortId, base::Array deals)
    {
        auto row = std::make_shared<QNSpecialAreaItem>();
        row->sortId = sortId;
        row->items = std::move(deals);
        return row;
    }
    // The whole favourites list is replaced; cells already on screen pick the change up only when
    // notified or refilled, as the tests below show.
    static void favour(std::vector<int> ids)
    {
        base::Array list;
        for (auto id : ids)
            list.emplace_back(id);
        VelmoDataModelSingleton::sharedInstance()->favorites().favoriteDealIds = list;
    }

    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<QNSpecailAreaDataSource> source;
};

} // namespace

TEST_F(AreaCellsTest, AreaTileTextsFollowTheDeal)
{
    // The discount shows in the sold count's place, also for a deal whose sold count is unknown.
    struct Case {
        int price;
        int listPrice;
        int soldCount;
        char const* priceText;
        char const* soldText;
    } const cases[] = {
        { 1990, 3980, 12, "红包价: ¥19.9", "5折" },
        { 1990, 3980, -1, "红包价: ¥19.9", "5折" },
        { 2990, 3980, 0, "红包价: ¥29.9", "7.5折" },
        { 1000, 1000, -1, "红包价: ¥10", "10折" },
        { 500, 0, 3, "红包价: ¥5", "10折" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.priceText << " sold " << c.soldCount);
        auto shown = deal(1, c.price, c.listPrice);
        shown->soldCount = c.soldCount;
        // A second deal fills the row's other tile, so only the first tile's deal varies between
        // cases.
        auto cells = show<QNSpecialAreaListCell>({ areaRow(0, { shown, deal(2, 100, 1000) }) });
        ASSERT_TRUE(cells[0]);
        auto tile = cells[0]->itemViews()[0];
        // The texts must be both visible on screen and in the first tile's sold label, while its
        // own discount label stays hidden.
        auto const texts = testing_support::visibleTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.priceText), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.soldText), texts.end()) << testing_support::screenText();
        EXPECT_EQ(tile->soldCountLabel()->text(), c.soldText);
        EXPECT_TRUE(tile->discountLabel()->isHidden());
        // Removing the table keeps the next case's screen texts free of this case's tiles.
        table->removeFromSuperview();
    }
}

TEST_F(AreaCellsTest, AreaRowShowsItsDealsTheirStateAndPlace)
{
    // Marked as a favourite before the rows are shown, so the sold-out tile is drawn with the
    // filled mark.
    favour({ 7 });
    auto soldOut = deal(7);
    soldOut->oos = 1;
    auto more = std::make_shared<VelmoLoadMoreItem>();
    // The second row pairs a real deal with an empty deal record, which the test expects to leave
    // a hidden tile.
    auto cells = show<QNSpecialAreaListCell>({ areaRow(6, { deal(6), soldOut }), areaRow(8, { deal(8), std::make_shared<VelmoDealVo>() }) });
    ASSERT_TRUE(cells[0] && cells[1]);
    // The row height is 252 for any area row, even an empty one, and matches the tile height
    // checked below.
    EXPECT_EQ(source->tableViewCellClassForObject(*table, base::Value(std::static_pointer_cast<base::Object>(areaRow(0, {}))))
                  .tableViewRowHeightForObject(*table, {}),
        252);

    auto const& full = cells[0]->itemViews();
    ASSERT_EQ(full.size(), 2u);
    // Each tile's mask button is tagged with its deal id.
    EXPECT_EQ(full[0]->maskButton()->tag(), 6);
    EXPECT_EQ(full[1]->maskButton()->tag(), 7);
    EXPECT_EQ(full[1]->frame().height(), 252);
    EXPECT_EQ(full[1]->maskButton()->frame(), full[1]->bounds());
    // The tile's user data is the deal itself, with a source type of 1.
    EXPECT_EQ(std::dynamic_pointer_cast<VelmoDealVo>(full[1]->userData())->sourceType, 1);
    EXPECT_EQ(full[1]->imageView()->urlPath(), "http://img.test/7_hd5.jpg");
    // Only the sold-out deal has the overlay, centred on its picture; the base badge never shows.
    EXPECT_TRUE(full[0]->sellsOutImageView()->isHidden());
    auto overlay = full[1]->sellsOutImageView();
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_EQ(overlay->frame().midX(), full[1]->imageView()->frame().midX());
    EXPECT_EQ(overlay->frame().midY(), full[1]->imageView()->frame().midY());
    EXPECT_TRUE(full[1]->soldOutImageView()->isHidden());
    // Favourite marks, at each tile's right edge.
    EXPECT_EQ(full[0]->favoriteButton()->imageForState(ui::ControlState::Normal), picture("bundle://favorite_grid_never@2x.png"));
    EXPECT_EQ(full[1]->favoriteButton()->imageForState(ui::ControlState::Normal), picture("bundle://favorite_grid@2x.png"));
    EXPECT_EQ(full[1]->favoriteButton()->frame().maxX(), full[1]->frame().maxX());

    // A row with one real deal shows one tile.
    auto const& half = cells[1]->itemViews();
    EXPECT_FALSE(half[0]->isHidden());
    EXPECT_TRUE(half[1]->isHidden());
    EXPECT_TRUE(half[1]->favoriteButton()->isHidden());

    // A favourite changed elsewhere (a deal page) redraws the marks of the rows on screen.
    favour({ 6 });
    base::NotificationCenter::defaultCenter().post(VelmoFavoriteDealDidChangeNotification);
    EXPECT_EQ(full[0]->favoriteButton()->imageForState(ui::ControlState::Normal), picture("bundle://favorite_grid@2x.png"));
    EXPECT_EQ(full[1]->favoriteButton()->imageForState(ui::ControlState::Normal), picture("bundle://favorite_grid_never@2x.png"));

    // Filled again without the favourite, the mark goes; reuse clears the texts.
    favour({});
    // Refilled with no favourites, deal 6 loses its mark; prepareForReuse then empties the texts
    // and drops the image view.
    cells[0]->setObject(base::Value(std::static_pointer_cast<base::Object>(areaRow(6, { deal(6), soldOut }))));
    EXPECT_EQ(full[0]->favoriteButton()->imageForState(ui::ControlState::Normal), picture("bundle://favorite_grid_never@2x.png"));
    cells[0]->prepareForReuse();
    EXPECT_EQ(full[0]->titleLabel()->text(), "");
    EXPECT_EQ(full[0]->priceLabel()->text(), "");
    EXPECT_FALSE(full[0]->imageView());
}

TEST_F(AreaCellsTest, BrandTileTitleLeavesRoomForTheFirstVisibleBadge)
{
    // Worked widths on a 151-wide tile with the title at x 5: no badge leaves 141 (5 points each
    // side); a 30-wide today icon leaves 151-5-30-12 = 104; when both badges show, the sold-out
    // badge's width is the one subtracted.
    struct Case {
        char const* name;
        bool soldOut;
        bool today;
        double width;
    } const cases[] = {
        { "no badge", false, false, 141 },
        { "today", false, true, 151 - 5 - 30 - 12 },
        { "sold out wins", true, true, 151 - 5 - QNDealListItemBaseView::stateBadgeWidth - 5 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The frames are set by hand before layout, so the widths depend only on the badges shown.
        auto tile = QNBrandDealListItemView::create({ 0, 0, 151, 252 });
        tile->titleLabel()->setFrame({ 5, 110, 100, 36 });
        tile->todayImageView()->setFrame({ 0, 0, 30, 30 });
        tile->todayImageView()->setHidden(!c.today);
        tile->soldOutImageView()->setHidden(!c.soldOut);
        tile->layoutIfNeeded();
        EXPECT_EQ(tile->titleLabel()->frame().width(), c.width);
    }

    // The area tile never counts the sold-out badge (it has its own overlay) and ends its list
    // price at the post label's right edge.
    auto area = QNSpecialAreaDealListItemView::create({ 0, 0, 151, 252 });
    area->titleLabel()->setFrame({ 5, 110, 100, 36 });
    area->soldOutImageView()->setHidden(false);
    area->marketPriceLabel()->setText("¥39.8");
    area->layoutIfNeeded();
    // The title keeps the full 141 and layout hides the sold-out badge even though it was shown.
    EXPECT_EQ(area->titleLabel()->frame().width(), 141);
    EXPECT_TRUE(area->soldOutImageView()->isHidden());
    // The list price's text width is measured with the label's 12-point system font, so its text
    // ends exactly at the post label's right edge.
    double const text = ui::TextMetrics::shared().measure("¥39.8", ui::Font::systemFont(12), { 200, 0 }, ui::LineBreakMode::WordWrap).width;
    EXPECT_EQ(area->marketPriceLabel()->frame().x() + text, area->postLabel()->frame().maxX());

    // The list price beside the price, 5 points on, its bottom 1 point above the price's.
    auto tile = QNBrandDealListItemView::create({ 0, 0, 151, 252 });
    tile->priceLabel()->setText("¥19.9");
    tile->marketPriceLabel()->setText("¥39.8");
    tile->layoutIfNeeded();
    auto price = tile->priceLabel()->frame();
    auto market = tile->marketPriceLabel()->frame();
    EXPECT_EQ(market.x(), price.maxX() + 5);
    EXPECT_EQ(market.maxY(), price.maxY() - 1);
    EXPECT_TRUE(tile->maskButton());
}

// The cell is made directly, with no table, and follows favourites only through the notification.
TEST_F(AreaCellsTest, BrandRowFollowsFavouriteChangesWhileItExists)
{
    auto row = std::make_shared<QNBrandDealListItem>();
    row->sortId = 4;
    row->items = { deal(4), deal(5) };
    auto cell = ui::TableCell::make<QNBrandListCell>(ui::TableCellStyle::Default, std::string("brand"));
    cell->setObject(base::Value(std::static_pointer_cast<base::Object>(row)));
    cell->layoutIfNeeded();
    ASSERT_EQ(cell->itemViews().size(), 2u);
    EXPECT_EQ(cell->itemViews()[1]->maskButton()->tag(), 5);
    auto favorite = cell->itemViews()[1]->favoriteButton();
    EXPECT_EQ(favorite->imageForState(ui::ControlState::Normal), picture("bundle://favorite_grid_never@2x.png"));
    favour({ 5 });
    base::NotificationCenter::defaultCenter().post(VelmoFavoriteDealDidChangeNotification);
    EXPECT_EQ(favorite->imageForState(ui::ControlState::Normal), picture("bundle://favorite_grid@2x.png"));
    EXPECT_EQ(favorite->imageForState(ui::ControlState::Highlighted), picture("bundle://favorite_grid_select@2x.png"));

    row->items = { deal(4), std::make_shared<VelmoDealVo>() };
    // An empty value is set first so the same row object, changed in place, is taken as a new
    // fill.
    cell->setObject(base::Value {});
    cell->setObject(base::Value(std::static_pointer_cast<base::Object>(row)));
    EXPECT_FALSE(cell->itemViews()[0]->isHidden());
    EXPECT_TRUE(cell->itemViews()[1]->isHidden());
    // The button captured earlier is the one now hidden, so the tile reuses its button rather than
    // replacing it.
    EXPECT_TRUE(favorite->isHidden());
}
