#include "app/deallists/VelmoDealListCell.h"
#include "app/deallists/VelmoDealListGridCell.h"
#include "app/deallists/VelmoDealListGridItemView.h"
#include "app/deallists/VelmoDealListItem.h"
#include "app/deallists/VelmoDealListItemView.h"
#include "app/envelopes/shake/QNHomeDealListItem.h"
#include "app/home/areas/QNBrandItem.h"
#include "app/home/areas/QNBrandListCell.h"
#include "app/home/areas/QNSpecialAreaItem.h"
#include "app/home/areas/QNSpecialAreaListCell.h"
#include "app/home/deals/QNHomeListCell.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/KDTableViewBaseCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/Window.h"
#include "tests/app/deallists/DealListTest.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace app;

namespace {

// A kind of deal tile: its row cell, the row record that holds one deal, the tile in the cell.
struct TileKind {
    char const* name;
    std::function<std::shared_ptr<kd::KDTableViewBaseCell>()> makeCell;
    std::function<std::shared_ptr<base::Object>(std::shared_ptr<VelmoDealVo> const&)> row;
    std::function<std::shared_ptr<QNDealListItemBaseView>(ui::TableCell&)> tile;
};

template<class Cell>
std::function<std::shared_ptr<kd::KDTableViewBaseCell>()> cellOf()
{
    return [] {
        auto cell = ui::TableCell::make<Cell>(ui::TableCellStyle::Default, std::string(Cell::staticClassName()));
        cell->setFrame({ 0, 0, 320, Cell::rowHeight });
        return cell;
    };
}

template<class Row>
std::function<std::shared_ptr<base::Object>(std::shared_ptr<VelmoDealVo> const&)> pairRowOf()
{
    return [](std::shared_ptr<VelmoDealVo> const& deal) {
        auto row = std::make_shared<Row>();
        row->items = { deal };
        return row;
    };
}

template<class Cell>
std::shared_ptr<QNDealListItemBaseView> firstTile(ui::TableCell& cell)
{
    return static_cast<Cell&>(cell).itemViews().front();
}

std::vector<TileKind> const& tileKinds()
{
    static std::vector<TileKind> const kinds {
        { "list row", cellOf<VelmoDealListCell>(),
            [](std::shared_ptr<VelmoDealVo> const& deal) {
                auto row = std::make_shared<VelmoDealListItem>();
                row->dealVo = deal;
                return row;
            },
            [](ui::TableCell& cell) -> std::shared_ptr<QNDealListItemBaseView> { return static_cast<VelmoDealListCell&>(cell).itemView(); } },
        { "grid", cellOf<VelmoDealListGridCell>(), pairRowOf<VelmoDealListGridItem>(), firstTile<VelmoDealListGridCell> },
        { "brand tile", cellOf<QNBrandListCell>(), pairRowOf<QNBrandDealListItem>(), firstTile<QNBrandListCell> },
        { "envelope area tile", cellOf<QNSpecialAreaListCell>(), pairRowOf<QNSpecialAreaItem>(), firstTile<QNSpecialAreaListCell> },
        { "home tile", cellOf<QNHomeListCell>(), pairRowOf<QNHomeDealListItem>(), firstTile<QNHomeListCell> },
    };
    return kinds;
}

// A mark as a person reads it: its text, or its picture's file.
std::string markOf(ui::View const& view)
{
    std::string what = view.displayedText().value_or("");
    if (auto picture = view.displayedImage(); what.empty() && picture)
        what = picture->resourceName();
    return what;
}

// The envelope area's own sold-out overlay, which stands on the picture.
bool onThePicture(ui::View const& view)
{
    auto const what = markOf(view);
    return what == "已售光" || what == "product_sells_out.png";
}

// The state marks a person sees on the tile, in drawing order: the state and mobile-only texts
// and the state pictures.
std::vector<std::shared_ptr<ui::View>> seenMarks(ui::View& tile)
{
    static std::set<std::string> const marks { "未开始", "已抢光", "已结束", "手机专享", "已售光", "common_list_no_start@2x.png",
        "common_list_sold_out@2x.png", "common_mobile_privilege@2x.png", "common_new_state_bg@2x.png", "product_sells_out.png" };
    std::vector<std::shared_ptr<ui::View>> seen;
    tile.visit([&](std::shared_ptr<ui::View> const& view) {
        if (ui::visibilityOf(*view).seen() && marks.contains(markOf(*view)))
            seen.push_back(view);
        return false;
    });
    return seen;
}

// The tile's other parts a badge must leave clear: its texts and its heart.
std::vector<std::shared_ptr<ui::View>> otherParts(QNDealListItemBaseView& tile)
{
    std::vector<std::shared_ptr<ui::View>> parts;
    for (auto const& label : { tile.titleLabel(), tile.priceLabel(), tile.marketPriceLabel(), tile.pointLabel(), tile.discountLabel(),
             tile.soldCountLabel(), tile.postLabel() }) {
        if (label && !label->text().empty() && ui::visibilityOf(*label).seen())
            parts.push_back(label);
    }
    std::shared_ptr<ui::View> heart;
    if (auto grid = std::dynamic_pointer_cast<VelmoDealListGridItemView>(base::sharedFrom(&tile)))
        heart = grid->favoriteButton();
    else if (auto brand = std::dynamic_pointer_cast<QNBrandDealListItemBaseView>(base::sharedFrom(&tile)))
        heart = brand->favoriteButton();
    if (heart)
        parts.push_back(heart);
    return parts;
}

// Whether a badge's text reads: it lies on its own picture, shown behind it, or stands on an
// opaque ground of its own.
bool reads(ui::Label const& text, std::vector<std::shared_ptr<ui::View>> const& marks)
{
    if (auto ground = text.backgroundColor(); ground && ground->alpha > 0.99 && *ground != text.textColor())
        return true;
    auto const frame = ui::frameInWindow(text);
    return std::any_of(marks.begin(), marks.end(), [&](auto const& mark) {
        return mark.get() != &text && !mark->displayedText() && ui::frameInWindow(*mark).intersection(frame) == frame;
    });
}

// The view a finger takes where a person would touch the view (it must be seen).
std::shared_ptr<ui::View> hitWhereSeen(ui::View const& view)
{
    auto const sight = ui::visibilityOf(view);
    auto const window = view.window()->frame();
    return ui::Input::hitOnScreen({ sight.touchPoint.x + window.x(), sight.touchPoint.y + window.y() }).view;
}

class DealStateMarksTest : public home_testing::DealListTest {
protected:
    // A tile of the kind showing the deal on the screen, in front of the page, once the screen has
    // drawn it (the pictures' layers show their pictures from then on). With `reuse` the cell that
    // showed the last deal shows this one, as a table reuses its cells.
    std::shared_ptr<QNDealListItemBaseView> show(TileKind const& kind, std::shared_ptr<VelmoDealVo> const& deal, bool reuse)
    {
        if (m_cell && reuse) {
            m_cell->prepareForReuse();
        } else {
            if (m_cell)
                m_cell->removeFromSuperview();
            m_cell = kind.makeCell();
            m_cell->setFrame({ 0, 100, 320, m_cell->frame().height() });
            window->addSubview(m_cell);
        }
        m_cell->setObject(base::Value(kind.row(deal)));
        clock().advance(0.1);
        return kind.tile(*m_cell);
    }

    static std::shared_ptr<VelmoDealVo> onSale()
    {
        auto deal = home_testing::sampleDeal();
        deal->hd4ImageUrl = "http://img.test/880101_hd4.jpg";
        deal->hd5ImageUrl = "http://img.test/880101_hd5.jpg";
        // Every text of a tile shows: points and free delivery too.
        deal->isFanjifen = true;
        deal->isBaoyou = true;
        return deal;
    }

    std::shared_ptr<kd::KDTableViewBaseCell> m_cell;
};

} // namespace

// Every tile kind shows a deal's state in badges at the end of its title: right of the title,
// from its top down to above the price, each seen whole, each text readable, none over another
// text, the price or the heart; a finger on one goes where one on the picture goes (the tile's tap
// target, or the list row). The same holds in one cell reused through every state, both ways.
TEST_F(DealStateMarksTest, EveryTileKindShowsTheDealsStateAtTheEndOfItsTitleAndTakesATouchThereAsOnThePicture)
{
    struct State {
        char const* name;
        std::function<void(VelmoDealVo&)> change;
        char const* marks;
        // The envelope area's tiles have their own sold-out overlay in place of the state picture.
        char const* areaMarks;
    };
    std::vector<State> states {
        { "not begun", [](VelmoDealVo& d) { d.beginTime = "2014-05-21 10:00:00"; }, "common_list_no_start@2x.png 未开始", "未开始" },
        { "sold out", [](VelmoDealVo& d) { d.oos = 1; }, "common_list_sold_out@2x.png 已抢光", "product_sells_out.png 已售光" },
        { "ended", [](VelmoDealVo& d) { d.expireTime = "2014-05-19 10:00:00"; }, "common_list_sold_out@2x.png 已结束", "已结束" },
        { "mobile only", [](VelmoDealVo& d) { d.isZhuanxiang = true; }, "common_mobile_privilege@2x.png 手机专享", nullptr },
        { "mobile only, sold out", [](VelmoDealVo& d) { d.isZhuanxiang = true; d.oos = 1; }, "common_list_sold_out@2x.png 已抢光 手机专享",
            "手机专享 product_sells_out.png 已售光" },
        { "mobile only, ended", [](VelmoDealVo& d) { d.isZhuanxiang = true; d.expireTime = "2014-05-19 10:00:00"; },
            "common_list_sold_out@2x.png 已结束 手机专享", "已结束 手机专享" },
        { "new today", [](VelmoDealVo& d) { d.today = true; }, "common_new_state_bg@2x.png", nullptr },
        { "on sale", [](VelmoDealVo&) {}, "", nullptr },
    };
    auto backAgain = states;
    std::reverse(backAgain.begin(), backAgain.end());
    for (bool reuse : { false, true }) {
        for (auto const& kind : tileKinds()) {
            if (m_cell)
                m_cell->removeFromSuperview();
            m_cell.reset();
            for (auto const* pass : { &states, &backAgain }) {
                if (pass == &backAgain && !reuse)
                    continue;
                for (auto const& state : *pass) {
                    SCOPED_TRACE(std::string(kind.name) + ", " + state.name + (reuse ? ", reused cell" : ""));
                    auto deal = onSale();
                    state.change(*deal);
                    auto tile = show(kind, deal, reuse);
                    bool const area = kind.name == std::string("envelope area tile");
                    auto const marks = seenMarks(*tile);
                    std::string read;
                    for (auto const& mark : marks)
                        read += (read.empty() ? "" : " ") + markOf(*mark) + (ui::visibilityOf(*mark).shownFraction < 0.99 ? "(partly)" : "");
                    EXPECT_EQ(read, area && state.areaMarks ? state.areaMarks : state.marks) << ui::describeScreen(ui::ScreenTextMode::Tree);

                    auto const title = ui::frameInWindow(*tile->titleLabel());
                    auto const price = ui::frameInWindow(*tile->priceLabel());
                    auto const others = otherParts(*tile);
                    // The tile's own texts stand apart too.
                    for (auto const& part : others) {
                        for (auto const& other : others) {
                            if (part < other && part->displayedText() && other->displayedText())
                                EXPECT_FALSE(ui::frameInWindow(*part).intersects(ui::frameInWindow(*other)))
                                    << ui::nameOfView(*part) << " over " << ui::nameOfView(*other);
                        }
                    }
                    auto picture = tile->imageView();
                    ASSERT_TRUE(picture);
                    ASSERT_TRUE(ui::visibilityOf(*picture).seen()) << ui::visibilityOf(*picture).reason();
                    auto const onPicture = hitWhereSeen(*picture);
                    ASSERT_TRUE(onPicture);
                    for (auto const& mark : marks) {
                        SCOPED_TRACE(markOf(*mark));
                        EXPECT_EQ(hitWhereSeen(*mark), onPicture) << "takes the finger: " << ui::nameOfView(*hitWhereSeen(*mark));
                        if (onThePicture(*mark))
                            continue;
                        auto const frame = ui::frameInWindow(*mark);
                        EXPECT_GE(frame.x(), title.maxX());
                        EXPECT_GE(frame.y(), title.y());
                        EXPECT_LE(frame.maxY(), price.y());
                        if (auto const* text = dynamic_cast<ui::Label const*>(mark.get()))
                            EXPECT_TRUE(reads(*text, marks)) << "on " << ui::nameOfView(*mark);
                        for (auto const& other : others)
                            EXPECT_FALSE(frame.intersects(ui::frameInWindow(*other))) << "over " << ui::nameOfView(*other);
                        // No text is written over another, and no two badges overlap but a text on its picture.
                        for (auto const& another : marks) {
                            if (another == mark || onThePicture(*another) || !frame.intersects(ui::frameInWindow(*another)))
                                continue;
                            bool const textOnPicture = mark->displayedText().has_value() != another->displayedText().has_value();
                            EXPECT_TRUE(textOnPicture) << "over " << markOf(*another);
                        }
                    }
                }
            }
        }
    }
}
