/*
 * Tests the my-envelopes feature against the envelope server faked by the fixture. It covers the
 * model's balance request, how each "redlist" record becomes a row item with a use code, an
 * overdue code and formatted dates, how the cell lays out its labels for each code pair, and what
 * the screen shows for a list, an empty reply and a failed connection. Each request is settled by
 * answer() or failConnection(), and the model, cell and screen are then read back.
 */
#include "app/envelopes/mine/QNMyFendraCell.h"
#include "app/envelopes/mine/QNMyFendraDataSource.h"
#include "app/envelopes/mine/QNMyFendraItem.h"
#include "app/envelopes/mine/QNMyFendraMdoel.h"
#include "app/envelopes/mine/QNMyFendraVCL.h"
#include "app/envelopes/services/QNFendraService.h"
#include "platform/base/Json.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "tests/app/envelopes/mine/MyListsScreenTest.h"
#include "tests/support/ScreenTaps.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace app;
using envelope_testing::Outcome;

namespace {

class MyEnvelopesTest : public envelope_testing::MyListsScreenTest { };

// One envelope record of the "redlist"; `flags` holds the raw "useFlag"/"overFlag" members.
std::string record(char const* price, char const* flags, char const* created = "2015-02-01 10:00:00",
    char const* ends = "2015-03-01 23:59:59")
{
    // Builds one record as JSON text. For example, record("5", "\"useFlag\":0") gives
    // {"createTime":"2015-02-01 10:00:00","endTime":"2015-03-01 23:59:59","price":5,"useFlag":0}.
    // Empty flags add no comma, so the object stays valid. The price goes in raw, so a quoted
    // argument such as "\"0\"" makes the price a string.
    return std::string(R"({"createTime":")") + created + R"(","endTime":")" + ends + R"(","price":)" + price
        + (*flags ? "," : "") + flags + "}";
}

std::string describe(QNMyFendraItem const& item)
{
    // Flattens an item into one line so a case can state a whole row: start date, overdue text,
    // amount, then the use and overdue codes.
    return item.startTimeString + " | " + item.overdueTimeString + " | " + item.scoreAdd + " | "
        + std::to_string(item.fendraUseType) + "/" + std::to_string(item.fendraOverdueType);
}

} // namespace

TEST_F(MyEnvelopesTest, LoadAsksForTheListWithTheDeviceIds)
{
    auto model = QNMyFendraMdoel::create();
    Outcome outcome;
    // The caller's dictionary does not reach the query checked below, so the model builds its own
    // parameters from the device ids.
    model->loadItems(base::Dictionary { { "ignored", "x" } }, outcome.completion(), outcome.failure());
    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/myprize");
    // The token must be the one the service computes for the same two ids.
    EXPECT_EQ(lastQuery(),
        (Query { { "platform", "iphone" }, { "openudid", openudid }, { "fdid", fdid }, { "showlist", "1" }, { "token", QNFendraService::requestToken(openudid, fdid) } }));
    // Settles the pending request. The completion runs once with a nil reply, and totalprice 12 is
    // kept as the text "12".
    answer(200, R"({"status":1,"totalprice":12,"redlist":[]})");
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.reply.isNil());
    EXPECT_EQ(model->acountbalance(), "12");

    // Without a device id the query leaves it out; without tracking there is no advertising id.
    base::DeviceIds::setOpenUdid("");
    base::DeviceIds::setAdvertisingTrackingEnabled(false);
    // The same outcome is reused and this request is never answered; only its query is inspected.
    model->loadItems({}, outcome.completion(), outcome.failure());
    auto query = lastQuery();
    // An empty openudid drops the key, but fdid stays as an empty value, and the token is hashed
    // from two empty strings.
    EXPECT_EQ(query.count("openudid"), 0u);
    EXPECT_EQ(query["fdid"], "");
    EXPECT_EQ(query["token"], app::QNFendraService::requestToken("", ""));
}

TEST_F(MyEnvelopesTest, RecordsBecomeRowsWithStatesAndDates)
{
    struct Case {
        std::string record;
        char const* row; // nullptr: left out
    };
    // Use codes: useFlag 1 gives 222, 0 or missing or null gives 223, 2 gives 224, and 7 gives 0.
    // Overdue codes: overFlag 0 or missing or null gives 333, and 1 or 3 gives 0. The start date
    // keeps only the day of createTime, and the end time is rewritten with dots and a suffix. A
    // price of 0, as a number or as the text "0", drops the record, while the text "0.0" is kept
    // and shown unchanged.
    Case const cases[] = {
        { record("5", R"("useFlag":0,"overFlag":0)"), "2015-02-01 | 2015.03.01过期 | 5 | 223/333" },
        { record("5", R"("useFlag":0,"overFlag":1)"), "2015-02-01 | 2015.03.01过期 | 5 | 223/0" },
        { record("2", R"("useFlag":1,"overFlag":1)"), "2015-02-01 | 2015.03.01过期 | 2 | 222/0" },
        { record("2", R"("useFlag":2,"overFlag":0)"), "2015-02-01 | 2015.03.01过期 | 2 | 224/333" },
        { record("1", ""), "2015-02-01 | 2015.03.01过期 | 1 | 223/333" },
        { record("1", R"("useFlag":null,"overFlag":null)"), "2015-02-01 | 2015.03.01过期 | 1 | 223/333" },
        { record("1", R"("useFlag":7,"overFlag":3)"), "2015-02-01 | 2015.03.01过期 | 1 | 0/0" },
        { record("\"0.0\"", ""), "2015-02-01 | 2015.03.01过期 | 0.0 | 223/333" },
        { record("0", ""), nullptr },
        { record("\"0\"", ""), nullptr },
        // An unreadable time shows no day rather than a broken line.
        { record("3", "", "yesterday", "2015-13-45 00:00:00"), " |  | 3 | 223/333" },
    };
    auto model = QNMyFendraMdoel::create();
    for (auto const& c : cases) {
        // Each call replaces the items rather than appending to them, which is why every case
        // expects exactly one row.
        model->wrapperFendraListObjects(base::parseJson("[" + c.record + "]").value());
        if (!c.row) {
            EXPECT_TRUE(model->items().empty()) << c.record;
            continue;
        }
        ASSERT_EQ(model->items().size(), 1u) << c.record;
        EXPECT_EQ(describe(*model->items()[0].objectAs<QNMyFendraItem>()), c.row) << c.record;
    }
    // An empty value clears the list.
    model->wrapperFendraListObjects({});
    EXPECT_TRUE(model->items().empty());
}

TEST_F(MyEnvelopesTest, CellShowsTheStateBesideTheAmount)
{
    struct Case {
        int use, overdue;
        char const* state;
    };
    // The state text is chosen by the use code first: 222 gives the same text whatever the overdue
    // code, and 223 shows a state only when the overdue code is 0.
    Case const cases[] = {
        { 222, 0, "已使用" },
        { 222, 333, "已使用" },
        { 223, 333, "" },
        { 223, 0, "已过期" },
        { 224, 0, "使用中" },
        { 0, 0, "" },
    };
    // A width of 320 puts the amount's right edge at 320 - 15 = 305.
    auto cell = ui::TableCell::make<QNMyFendraCell>(ui::TableCellStyle::Default, std::nullopt);
    cell->setFrame({ 0, 0, 320, 51 });
    for (auto const& c : cases) {
        auto item = std::make_shared<QNMyFendraItem>();
        item->startTimeString = "2015-02-01";
        item->overdueTimeString = "2015.03.01过期";
        item->scoreAdd = "10";
        item->fendraUseType = c.use;
        item->fendraOverdueType = c.overdue;
        // One cell is reused for every case, so each setObject must rewrite every label, including
        // emptying the state label.
        cell->setObject(base::Value(std::static_pointer_cast<base::Object>(item)));
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->fendraTypeLabel()->text(), c.state) << c.use << "/" << c.overdue;
        EXPECT_EQ(cell->addScoreLabel()->text(), "+10");
        EXPECT_EQ(cell->canUseDateLabel()->text(), "2015-02-01");
        EXPECT_EQ(cell->overdueDateLabel()->text(), "2015.03.01过期");
        // The amount sits 15 points from the right edge, the state 25 points left of it.
        auto const amount = cell->addScoreLabel()->frame();
        auto const state = cell->fendraTypeLabel()->frame();
        // The amount label is sized to its text at the 17-point system font.
        EXPECT_DOUBLE_EQ(amount.width(), ui::TextMetrics::shared().width("+10", ui::Font::systemFont(17)));
        EXPECT_DOUBLE_EQ(amount.x() + amount.width(), 305);
        EXPECT_DOUBLE_EQ(state.x() + state.width(), amount.x() - 25);
    }
    EXPECT_EQ(cell->selectionStyle(), ui::TableCellSelectionStyle::None);
}

TEST_F(MyEnvelopesTest, ScreenShowsTheBalanceAndEveryEnvelope)
{
    auto screen = push<QNMyFendraVCL>();
    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/myprize");
    // The middle record has price 0 and is dropped, so three records give two rows.
    answer(200, "{\"status\":1,\"totalprice\":17,\"redlist\":[" + record("10", R"("useFlag":1,"overFlag":0)") + "," + record("0", "") + "," + record("5", R"("useFlag":0,"overFlag":1)", "2015-02-10 08:00:00", "2015-02-20 23:59:59") + "]}");
    EXPECT_EQ(screen->totalCashLabel()->text(), "¥17");
    EXPECT_EQ(title(*screen), "我的红包");
    EXPECT_FALSE(showsPageTip(*screen));
    ASSERT_TRUE(std::dynamic_pointer_cast<QNMyFendraDataSource>(screen->dataSource()));
    auto rows = cells<QNMyFendraCell>(*screen->tableView());
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rows[0] && rows[1]);
    EXPECT_EQ(rows[0]->addScoreLabel()->text(), "+10");
    EXPECT_EQ(rows[0]->fendraTypeLabel()->text(), "已使用");
    EXPECT_EQ(rows[1]->canUseDateLabel()->text(), "2015-02-10");
    EXPECT_EQ(rows[1]->overdueDateLabel()->text(), "2015.02.20过期");
    EXPECT_EQ(rows[1]->fendraTypeLabel()->text(), "已过期");
    // The row height matches the 51-point cell frame used in the cell test.
    EXPECT_DOUBLE_EQ(screen->tableView()->rectForRowAtIndexPath({ 0, 1 }).height(), 51);
}

TEST_F(MyEnvelopesTest, EmptyListShowsTheNoDataTipAndAFailureKeepsTheBalance)
{
    auto screen = push<QNMyFendraVCL>();
    // A reply without totalprice shows a balance of zero, and an empty redlist brings up the page
    // tip.
    answer(200, R"({"status":1,"redlist":[]})");
    EXPECT_EQ(screen->totalCashLabel()->text(), "¥0");
    EXPECT_TRUE(showsPageTip(*screen));
    // Both show: the balance above, the tip below it.
    auto const texts = testing_support::visibleTexts();
    for (auto const* shown : { "红包余额", "¥0" })
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown << "\n"
                                                                             << testing_support::screenText();
    auto const tip = screen->view()->viewWithTag(pageTipTag);
    EXPECT_TRUE(testing_support::isVisible(*tip));
    auto const header = screen->tableView()->tableHeaderView();
    // Compares the two views in window coordinates: the tip begins exactly where the table header
    // ends.
    EXPECT_DOUBLE_EQ(tip->convertRectToView(tip->bounds(), window.get()).minY(), header->convertRectToView(header->bounds(), window.get()).maxY());

    screen->loadItems();
    // A reply with no redlist still updates the balance and leaves the tip in place.
    answer(200, R"({"status":1,"totalprice":3})");
    EXPECT_EQ(screen->totalCashLabel()->text(), "¥3");
    EXPECT_TRUE(showsPageTip(*screen));

    screen->loadItems();
    // A failed load changes neither the label nor the model's balance.
    failConnection();
    EXPECT_EQ(screen->totalCashLabel()->text(), "¥3");
    EXPECT_EQ(screen->fendraModel()->acountbalance(), "3");
}
