/*
 * Checks how the order screen turns a product's price, points, count and postage rule into totals:
 * the model's postage, total and points, the totals line and postage row on screen, and the fields
 * of the create request sent on submit. Each case opens the screen through the fixture, edits the
 * model or types into the count cell, then submits. It answers the request with a failure and
 * dismisses the alert. It then pops back to the root so the next case starts fresh. A last test
 * checks, on a bare model, which stored address becomes the receiver.
 */
#include "app/orders/order/VelmoPaymentCreateOrderCarriageCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderDealCountCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tests/app/orders/order/OrderTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

using namespace app;

namespace {

class OrderTotalsTest : public order_testing::OrderTest {
protected:
    // Fields of the transport's latest request as a map, so comparisons ignore field order; a
    // repeated key keeps its last value.
    std::map<std::string, std::string> lastForm()
    {
        std::map<std::string, std::string> form;
        for (auto const& [key, value] : transport().last().request.fields)
            form[key] = value;
        return form;
    }
};

// Price, count, postage rule and points, through the model's totals, the screen's totals line
// and postage row, and the create request's fields. Money is exact: 19.9 x 3 is 59.7.
TEST_F(OrderTotalsTest, TotalsAsShownAndAsSent)
{
    // One row per pricing setup; amounts are strings in fen, and `postage` is nullopt where the
    // model reports no postage at all.
    struct Case {
        char const* name;
        char const* price;
        char const* score;
        int postType;
        char const* noFree;
        char const* firstPost;
        char const* addPost;
        int count;
        char const* province;
        std::optional<char const*> postage; // getPostage
        char const* total;
        char const* points;
        char const* totalsLine;
        char const* postageRow;
        char const* postageSent;
    };
    // Worked rows: two pieces at first 500 plus 500 per extra piece give postage 1000 and total
    // 1990×2+1000=4980; three pieces give 1000+500×2=2000 and 100×3+2000=2300. With postType 1, a
    // province in `noFree` pays postage (1000+500 for two pieces) and one absent from it ships
    // free.
    Case const cases[] = {
        { "one piece: first postage as given", "1990", "100", 1, "", "1250.00", "500", 1, "110000", "1250.00", "3240", "100",
            "100积分+32.4元", "12.5元", "1250.00" },
        { "two pieces", "1990", "100", 1, "", "500", "500", 2, "110000", "1000", "4980", "200", "200积分+49.8元", "10元", "1000" },
        { "three pieces", "100", "100", 1, "", "1000", "500", 3, "110000", "2000", "2300", "300", "300积分+23元", "20元", "2000" },
        { "no postage, decimal price", "19.9", "0", 0, "", "1000", "500", 3, "110000", std::nullopt, "59.7", "0", "0积分+0.59元",
            "包邮", "0" },
        { "postType 0 wins over the list", "1990", "100", 0, "110000", "1000", "500", 1, "110000", std::nullopt, "1990", "100",
            "100积分+19.9元", "包邮", "0" },
        { "province not listed", "1990", "35", 1, "650000,540000", "1000", "500", 2, "110000", std::nullopt, "3980", "70",
            "70积分+39.8元", "包邮", "0" },
        { "province listed", "1990", "35", 1, "650000,110000", "1000", "500", 2, "110000", "1500", "5480", "70", "70积分+54.8元",
            "15元", "1500" },
        // A postage with no number reads 0 on the row as in the total; amounts past the integer
        // range read as they are.
        { "postage without digits", "1990", "100", 1, "", "免邮", "500", 1, "110000", "免邮", "1990", "100", "100积分+19.9元",
            "0元", "免邮" },
        { "a total past the range", "99999999999", "100", 1, "", "99999999999", "500", 1, "110000", "99999999999", "199999999998",
            "100", "100积分+2e+09元", "1e+09元", "99999999999" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = product();
        item->price = c.price;
        item->score = c.score;
        item->postType = c.postType;
        item->noFree = c.noFree;
        item->firstPostPrice = c.firstPost;
        item->addPostPrice = c.addPost;
        auto screen = open(item);
        auto model = screen->orderModel();
        // The receiver comes from the default address answered in `open`, so its province can be
        // overridden here.
        ASSERT_TRUE(model->receiver());
        model->receiver()->provinceId = c.province;
        // Province and count are set on the model directly, so the screen must be told to rebuild
        // its views before reading them.
        model->setProductCount(c.count);
        screen->resetOrderViews();

        EXPECT_EQ(model->getPostage(), c.postage ? std::optional<std::string>(*c.postage) : std::nullopt);
        EXPECT_EQ(model->totalPrice(), c.total);
        EXPECT_EQ(model->totalScore(), c.points);
        EXPECT_EQ(screen->bottomPriceLabel()->text(), c.totalsLine);
        auto rows = rowClasses(*screen);
        auto carriage = std::find(rows.begin(), rows.end(), "VelmoPaymentCreateOrderCarriageCell");
        ASSERT_NE(carriage, rows.end());
        auto cell = cellAt<VelmoPaymentCreateOrderCarriageCell>(*screen, static_cast<int>(carriage - rows.begin()));
        ASSERT_TRUE(cell);
        // A free row shows "包邮" as its title with the content label hidden; a charged row shows
        // the yuan amount in the content label.
        bool const free = std::string(c.postageRow) == "包邮";
        EXPECT_EQ(free ? cell->titleLabel()->text() : cell->contentLabel()->text(), c.postageRow);
        EXPECT_EQ(cell->contentLabel()->isHidden(), free);

        screen->submitAction();
        EXPECT_EQ(lastPath(), std::string(host) + "/orders/credits/create");
        auto form = lastForm();
        EXPECT_EQ(form["amount"], c.total);
        EXPECT_EQ(form["cur_price"], c.price);
        EXPECT_EQ(form["count"], std::to_string(c.count));
        EXPECT_EQ(form["postage"], c.postageSent);
        EXPECT_EQ(form["score"], c.points);
        // A `ret` of "1" fails the create and raises an alert; tapping it and popping the screen
        // leaves no state for the next case.
        answer(R"({"ret":"1","msg":"库存不足"})");
        clock().advance(1);
        tapAlert("确定");
        navigation->popToRootViewController(false);
        clock().advance(1);
    }
}

// At any quantity the screen takes, up to the most an order carries, the totals line shows the
// total sent: its yuan written with "%g", as printf writes the amount. 99 yuan a piece, no
// postage.
TEST_F(OrderTotalsTest, TheTotalsLineShowsTheTotalSentAtAnyQuantity)
{
    // `amount` is 9900 times `count` in every row, and `line` is checked both literally and
    // rebuilt from the sent fields below.
    struct Case {
        std::int32_t count;
        char const* amount; // sent, in fen
        char const* line;
    };
    // 216917×9900 is 2147478300, still within a signed 32-bit int, while 216918×9900 is
    // 2147488200, past 2147483647. The last row's amount is 2147483647×9900 and its points
    // 2147483647×100.
    Case const cases[] = {
        { 3, "29700", "300积分+297元" },
        // The first quantity whose fen an int can't hold.
        { 216918, "2147488200", "21691800积分+2.14749e+07元" },
        { 1300000, "12870000000", "130000000积分+1.287e+08元" },
        { VelmoPaymentCreateOrderDealCountItem::mostCount, "21260088105300", "214748364700积分+2.12601e+11元" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.count);
        auto item = product();
        item->price = "9900";
        item->postType = 0;
        // With limit and stock at 0, each typed count in the table is expected to be taken as
        // typed.
        item->maxBuyLimit = 0;
        item->stockCount = 0;
        auto screen = open(item);
        auto rows = rowClasses(*screen);
        auto countRow = std::find(rows.begin(), rows.end(), "VelmoPaymentCreateOrderDealCountCell");
        ASSERT_NE(countRow, rows.end());
        auto cell = cellAt<VelmoPaymentCreateOrderDealCountCell>(*screen, static_cast<int>(countRow - rows.begin()));
        ASSERT_TRUE(cell);
        // Replaces the field's first character, the default count of one, with the typed count, as
        // typing would.
        cell->countField()->replace({ 0, 1 }, std::to_string(c.count));

        auto label = screen->bottomPriceLabel();
        EXPECT_TRUE(testing_support::isVisible(*label));
        EXPECT_EQ(label->text(), c.line);
        screen->submitAction();
        auto form = lastForm();
        EXPECT_EQ(form["count"], std::to_string(c.count));
        EXPECT_EQ(form["amount"], c.amount);
        // The line is the sent points, then the sent fen divided by 100 and printed with "%g"; for
        // 3 pieces that is 300 and 297.
        EXPECT_EQ(form["score"] + "积分+" + base::format("%g", std::strtod(c.amount, nullptr) / 100) + "元", c.line);
        answer(R"({"ret":"1","msg":"库存不足"})");
        clock().advance(1);
        tapAlert("确定");
        navigation->popToRootViewController(false);
        clock().advance(1);
    }
}

// The default product, one piece at 1990 with first postage 1000 and no province list, sends
// amount 1990+1000=2990.
TEST_F(OrderTotalsTest, TheCreateRequestCarriesTheOrderAndTheClient)
{
    auto screen = open(product());
    screen->submitAction();
    auto form = lastForm();
    // `client_info` is copied from the form itself so the map comparison ignores its content,
    // which is parsed and checked below.
    std::map<std::string, std::string> const expected {
        { "user_id", userId },
        { "access_token", token },
        { "seller_id", "s-1021" },
        { "trade_code", "TC80231" },
        { "amount", "2990" },
        { "pay_channel", "alipay" },
        { "product_id", "p-80231" },
        { "sku_num", "80231-01" },
        { "cur_price", "1990" },
        { "count", "1" },
        { "postage", "1000" },
        { "receiver_name", "王小红" },
        { "address_id", "20101" },
        { "receiver_address", "建国路88号" },
        { "score", "100" },
        { "product_name", "加厚珊瑚绒睡衣" },
        { "client_info", form["client_info"] },
    };
    EXPECT_EQ(form, expected);
    auto info = base::parseJson(form["client_info"]).value_or(base::Value());
    ASSERT_TRUE(info.isDictionary());
    EXPECT_EQ(info["userId"].toText(), userId);
    for (char const* key : { "source", "platform", "version", "channelId", "deviceId" })
        EXPECT_TRUE(info.contains(key)) << key;
}

// The first address marked default wins over a later default. With none marked, the first address
// is taken. An empty list leaves the previous receiver in place.
TEST_F(OrderTotalsTest, DefaultReceiverChoice)
{
    auto address = [](char const* id, int isDefault) {
        auto vo = std::make_shared<VelmoAddressListVo>();
        vo->idStr = id;
        vo->isDefault = isDefault;
        return vo;
    };
    auto model = VelmoPaymentCreateOrderModel::create();
    model->setReceivers({ address("1", 0), address("2", 1), address("3", 1) });
    model->wrapperDefaultReceiver();
    EXPECT_EQ(model->receiver()->idStr, "2");
    model->setReceivers({ address("4", 0), address("5", 0) });
    model->wrapperDefaultReceiver();
    EXPECT_EQ(model->receiver()->idStr, "4");
    model->setReceivers({});
    model->wrapperDefaultReceiver();
    EXPECT_EQ(model->receiver()->idStr, "4");
}

} // namespace
