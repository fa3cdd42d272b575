/*
 * Checks how the SKU chip cell lays out a dimension's values. itemOf builds an item for dimension
 * 1: each value gets an id counting up from "1" and the select state it is given. cellShowing
 * makes the cell from its nib, gives it a 320×44 frame and the item, and lays it out. The test
 * reads chip frames, the cell's heights, the class-level row height and which chips take taps.
 */
#include "app/records/catalogue/VelmoSKURecords.h"
#include "app/web/sku/VelmoSKUCell.h"
#include "app/web/sku/VelmoSKUItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

namespace {

using app::VelmoSKUCell;

std::shared_ptr<app::VelmoSKUItem> itemOf(std::vector<std::pair<char const*, int>> const& values, bool last)
{
    auto item = std::make_shared<app::VelmoSKUItem>();
    item->dimensionIndex = 1;
    item->lastSKU = last;
    int id = 0;
    for (auto const& [name, state] : values) {
        auto value = std::make_shared<app::VelmoSKUPropertyVo>();
        value->pId = "20509";
        value->pName = "尺码";
        value->vId = std::to_string(++id);
        value->vName = name;
        value->selectState = state;
        item->propertyList.push_back(value);
    }
    return item;
}

std::shared_ptr<VelmoSKUCell> cellShowing(std::shared_ptr<app::VelmoSKUItem> const& item)
{
    // The frame is set before layoutSubviews because the chips flow within the cell's width.
    auto cell = ui::TableCell::make<VelmoSKUCell>(ui::TableCellStyle::Default, std::string(VelmoSKUCell::nibName));
    cell->setFrame({ 0, 0, 320, 44 });
    cell->setObject(base::Value(std::static_pointer_cast<base::Object>(item)));
    cell->layoutSubviews();
    return cell;
}

using SKUCellTest = testing_support::MirelleTest;

TEST_F(SKUCellTest, ChipsFlowIntoRowsAndTheCellGrowsWithThem)
{
    // Four-character names: three chips fill a 280-point row, the fourth starts the next one.
    auto item = itemOf({ { "白色长袖", 0 }, { "粉色长袖", 2 }, { "天蓝长袖", 1 }, { "米黄长袖", 0 } }, false);
    auto cell = cellShowing(item);
    auto chips = cell->skuContentView()->subviews();
    ASSERT_EQ(chips.size(), 4u);
    EXPECT_EQ(cell->skuTitle()->text(), "尺码:");
    // Worked layout: the first chip starts 20 in, and each next chip starts 20 after the previous
    // one ends. Three chips share row y 0, and the fourth wraps back to x 20.
    EXPECT_EQ(chips[0]->frame().x(), 20);
    EXPECT_EQ(chips[1]->frame().x(), chips[0]->frame().maxX() + 20);
    EXPECT_EQ(chips[2]->frame().y(), 0);
    EXPECT_EQ(chips[3]->frame().x(), 20);
    // A row is a chip's height plus 10 points of spacing, so two rows make the content view's
    // height.
    double const rowHeight = chips[0]->frame().height() + 10;
    EXPECT_DOUBLE_EQ(chips[3]->frame().y(), rowHeight);
    EXPECT_DOUBLE_EQ(cell->skuContentView()->frame().height(), 2 * rowHeight);
    // The custom content adds 45 points to the two chip rows.
    EXPECT_DOUBLE_EQ(cell->customContent()->frame().height(), 2 * rowHeight + 45);
    auto table = ui::TableView::create({ 0, 0, 320, 480 });
    // The class-level row height, computed from a 320-wide table without any cell, matches what
    // the laid-out cell reached.
    EXPECT_DOUBLE_EQ(VelmoSKUCell::tableViewRowHeightForObject(*table, base::Value(std::static_pointer_cast<base::Object>(item))), 2 * rowHeight + 45);
    // Only the chips that can be chosen (or are chosen) take taps; the line shows under the last row only.
    EXPECT_TRUE(chips[0]->isUserInteractionEnabled());
    EXPECT_TRUE(chips[1]->isUserInteractionEnabled());
    // Chips in state 0 or 2 take taps; the third chip is in state 1 and does not.
    EXPECT_FALSE(chips[2]->isUserInteractionEnabled());
    EXPECT_TRUE(cell->seperateLine()->isHidden());
    // The same cell with lastSKU set shows its separator line.
    EXPECT_FALSE(cellShowing(itemOf({ { "S", 0 } }, true))->seperateLine()->isHidden());
}

} // namespace
