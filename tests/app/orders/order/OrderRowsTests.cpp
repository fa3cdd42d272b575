/*
 * Checks which rows the order screen builds and how they look. The row list depends on whether the
 * address load gave a receiver. With a receiver, three receiver lines and the carriage row appear
 * and the title row shows its edit button. Without one, a single row takes their place: a
 * set-address row when no address came back, or an error row when the load failed. Cells are read
 * back by row index, and the receiver title's background view is drawn into a recording context to
 * check its fill and stroke.
 */
#include "app/orders/order/OrderReceiverTitleBGView.h"
#include "app/orders/order/VelmoPaymentCreateOrderCarriageDescriptionCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderDealCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderDealCountCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverTitleCell.h"
#include "app/views/buttons/VelmoRightArrowButton.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/TextField.h"
#include "tests/app/orders/order/OrderTest.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

using Rows = std::vector<std::string>;

class OrderRowsTest : public order_testing::OrderTest { };

TEST_F(OrderRowsTest, RowsPerReceiverState)
{
    // Twelve rows: the deal and its count, the receiver title, three receiver lines (name,
    // address, phone), a bottom cell, then the carriage and pay-method sections, each under a
    // title.
    Rows const withReceiver { "VelmoPaymentCreateOrderDealCell", "VelmoPaymentCreateOrderDealCountCell",
        "VelmoPaymentCreateOrderReceiverTitleCell", "VelmoPaymentCreateOrderReceiverCell", "VelmoPaymentCreateOrderReceiverCell",
        "VelmoPaymentCreateOrderReceiverCell", "VelmoPaymentCreateOrderReceiverBottomCell", "VelmoPaymentCreateOrderTitleCell",
        "VelmoPaymentCreateOrderCarriageCell", "VelmoPaymentCreateOrderCarriageDescriptionCell", "VelmoPaymentCreateOrderTitleCell",
        "VelmoPaymentCreateOrderPayMethodCell" };
    // Eight rows: the three receiver lines, the bottom cell and the carriage cell are gone, and
    // the row passed in stands where the receiver lines were.
    auto withoutReceiver = [](char const* receiverRow) {
        return Rows { "VelmoPaymentCreateOrderDealCell", "VelmoPaymentCreateOrderDealCountCell", "VelmoPaymentCreateOrderReceiverTitleCell",
            receiverRow, "VelmoPaymentCreateOrderTitleCell", "VelmoPaymentCreateOrderCarriageDescriptionCell",
            "VelmoPaymentCreateOrderTitleCell", "VelmoPaymentCreateOrderPayMethodCell" };
    };
    struct Case {
        char const* name;
        char const* addresses;
        int status;
        Rows rows;
        bool editButton;
        int noteTop;
    };
    Case const cases[] = {
        { "a default address", oneAddress, 200, withReceiver, true, 0 },
        { "no address", noAddresses, 200, withoutReceiver("VelmoPaymentCreateOrderReceiverSetCell"), false, 5 },
        { "addresses failed to load", "", 500, withoutReceiver("VelmoPaymentCreateOrderReceiverErrorCell"), false, 5 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = open(product(), c.addresses, c.status);
        EXPECT_EQ(rowClasses(*screen), c.rows);
        // Whatever the load returned, the loading text is gone by the time open returns.
        EXPECT_FALSE(shows("正在加载"));
        auto title = cellAt<VelmoPaymentCreateOrderReceiverTitleCell>(*screen, 2);
        ASSERT_TRUE(title);
        // The edit button, the card's top line and a title x of 17 (10 otherwise) all appear only
        // when there is a receiver.
        EXPECT_EQ(title->editButton()->isHidden(), !c.editButton);
        EXPECT_EQ(title->cardLine(VelmoPaymentCreateOrderBaseCell::TopEdge)->isHidden(), !c.editButton);
        EXPECT_EQ(title->titleLabel()->frame().x(), c.editButton ? 17 : 10);
        auto const& items = screen->orderModel()->items();
        // The carriage note is third from the end in both layouts: index 9 of 12 rows, or index 5
        // of 8.
        auto note = items[items.size() - 3].objectAs<VelmoPaymentCreateOrderCarriageDescriptionItem>();
        ASSERT_TRUE(note);
        EXPECT_EQ(note->top, c.noteTop);
        // Popping to the root between cases lets the next open start a fresh screen.
        navigation->popToRootViewController(false);
    }
}

TEST_F(OrderRowsTest, ProductReceiverAndQuantityRows)
{
    auto item = product();
    // With sku1 cleared, the deal row still shows the style label with the value L.
    item->sku1 = std::nullopt;
    auto screen = open(item);
    auto deal = cellAt<VelmoPaymentCreateOrderDealCell>(*screen, 0);
    ASSERT_TRUE(deal);
    EXPECT_EQ(deal->titleLabel()->text(), "加厚珊瑚绒睡衣");
    EXPECT_EQ(deal->styleLabel()->text(), "款式：");
    EXPECT_EQ(deal->styleValueLabel()->text(), "L");

    auto count = cellAt<VelmoPaymentCreateOrderDealCountCell>(*screen, 1);
    ASSERT_TRUE(count);
    // A new order starts at one piece, so minus starts disabled and plus enabled.
    EXPECT_EQ(count->countField()->text(), "1");
    EXPECT_FALSE(count->minusButton()->isEnabled());
    EXPECT_TRUE(count->plusButton()->isEnabled());

    Rows const titles { "收货人：", "收货地址：", "手机号：" };
    // The address line joins province, city, county and street with no separator.
    Rows const texts { "王小红", "北京北京市朝阳区建国路88号", "13800138000" };
    for (int row = 0; row < 3; ++row) {
        auto cell = cellAt<VelmoPaymentCreateOrderReceiverCell>(*screen, 3 + row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), titles[row]);
        EXPECT_EQ(cell->contentLabel()->text(), texts[row]);
        // The base cell's bottom hairline parts the lines.
        auto line = cell->lineLayer();
        ASSERT_TRUE(line);
        EXPECT_FALSE(line->isHidden());
        // The hairline sits on the cell's bottom edge and spans its full width.
        EXPECT_DOUBLE_EQ(line->frame().maxY(), cell->bounds().height());
        EXPECT_EQ(line->frame().width(), cell->bounds().width());
    }
    // A long address wraps: its row grows with the text beyond the one-line height.
    auto table = screen->tableView();
    auto longLine = std::make_shared<VelmoPaymentCreateOrderReceiverItem>();
    longLine->title = "收货地址：";
    longLine->text = std::string(20, 'x') + "浙江省杭州市西湖区文三路一百号华星科技大厦十二层";
    // The height is computed from the item alone, so a made-up item shows the wrapping without any
    // cell; the screen's own address row at index 3 stays exactly one line high.
    EXPECT_GT(VelmoPaymentCreateOrderReceiverCell::tableViewRowHeightForObject(*table, base::Value(longLine)),
        VelmoPaymentCreateOrderReceiverCell::lineHeight);
    EXPECT_EQ(VelmoPaymentCreateOrderReceiverCell::tableViewRowHeightForObject(*table, screen->orderModel()->items()[3]),
        VelmoPaymentCreateOrderReceiverCell::lineHeight);
}

} // namespace

namespace {

TEST(OrderReceiverTitleBGViewTest, FillsTheGroundAndStrokesTheCardTop)
{
    auto view = OrderReceiverTitleBGView::create({ 0, 0, 320, 30 });
    ui::RecordingContext context(view->bounds());
    // The draw operations are recorded so they can be compared as text; only fills and strokes are
    // kept, with rects truncated to whole points.
    view->draw(view->bounds(), context);
    std::vector<std::string> drawn;
    for (auto const& op : context.ops()) {
        if (op.kind == ui::DrawOp::Kind::FillRect || op.kind == ui::DrawOp::Kind::StrokeRect)
            drawn.push_back(std::string(op.kind == ui::DrawOp::Kind::FillRect ? "fill " : "stroke ") + ui::describeColor(op.color) + " "
                + std::to_string(int(op.rect.x())) + "," + std::to_string(int(op.rect.y())) + " " + std::to_string(int(op.rect.width())) + "x"
                + std::to_string(int(op.rect.height())));
    }
    // The fill covers all of the 320x30 bounds; the stroke is inset 10 on each side (x 10, width
    // 300) and keeps the full height.
    EXPECT_EQ(drawn, (std::vector<std::string> { "fill " + ui::describeColor(kd::colorWithHex(0xF9F9F9)) + " 0,0 320x30", "stroke " + ui::describeColor(kd::colorWithHex(0xD3D3D3)) + " 10,0 300x30" }));
}

} // namespace
