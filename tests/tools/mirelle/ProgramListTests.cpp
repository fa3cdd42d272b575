#include "platform/base/Log.h"
#include "platform/net/Http.h"
#include "tests/support/PictureBombs.h"
#include "tests/support/TestServer.h"
#include "tests/tools/mirelle/ProgramTest.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The program's runs of the deals: the deal lists and the envelope area's pages, the brand sales,
// the deal pages and the lists' pictures.
namespace {

using mirelle_testing::occurrences;
using mirelle_testing::ProgramRun;
using mirelle_testing::ProgramTest;

// The deal-list example: page 1 of the envelope deals, the next pages pulled by the load-more
// row as the list is scrolled to its end, and a pull that starts again from page 1.
TEST_F(ProgramTest, TheDealListExamplePagesToTheEndAndRefreshes)
{
    auto result = runExample("deal-list.txt", { "--fresh", "--verbose" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 3u) << result.out;
    EXPECT_NE(screens[0].find("  \"雪纺连衣裙\"\n"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("  \"¥19.9\"\n  \"¥39.9\"\n"), std::string::npos) << screens[0];
    // The last deal of page 3 at the end of the list.
    EXPECT_NE(screens[1].find("  \"瑜伽裤\"\n"), std::string::npos) << screens[1];
    EXPECT_EQ(screens[1].find("雪纺连衣裙"), std::string::npos) << screens[1];
    EXPECT_NE(screens[2].find("  \"雪纺连衣裙\"\n"), std::string::npos) << screens[2];
    std::vector<std::string> pages;
    for (std::size_t at = result.err.find("GET /api/v2/deals?page="); at != std::string::npos; at = result.err.find("GET /api/v2/deals?page=", at + 1))
        pages.push_back(result.err.substr(at + 23, result.err.find('&', at) - at - 23));
    EXPECT_EQ(pages, (std::vector<std::string> { "1", "2", "3", "1" })) << result.err;
}

// A deal list whose rows carry null, missing and huge numbers (the stand-in's broken sample)
// shows them without junk: no made-up price, no exponent, no cut int (a sold count the reply
// lacks is 0); rows without an id are left out (one without a title stays), and the log says
// once which fields were dropped. Points are the one figure written as the reply holds them,
// a huge one too.
TEST_F(ProgramTest, ADealListWithBrokenNumbersShowsNoJunk)
{
    m_environment.push_back("MIRELLE_STANDIN_ODD_DEALS=1");
    auto script = write("odd.txt", "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\ntap home_mask@2x.png\ndeals\nuntil 价格为空 10\nscreen\n");
    auto result = run({ "--fresh", "--verbose", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 1u) << result.out;
    auto screen = screens[0];
    std::string const hugePoints = "\"+1.2345678901234569e+32积分\"";
    auto const points = screen.find(hugePoints);
    ASSERT_NE(points, std::string::npos) << screen;
    screen.erase(points, hugePoints.size());
    for (auto const* shown : { "\"价格为空\"", "\"数字超大\"", "\"位数超长\"", "\"字段缺失\"", "\"雪纺连衣裙\"", "\"¥19.9\"", "\"已售0件\"" })
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n"
                                                         << screen;
    for (auto const* junk : { "\"¥0\"", "e+", "2147483647", "21474836", "9223372036854775807", "-19.9", "没有编号", "\"¥\"" })
        EXPECT_EQ(screen.find(junk), std::string::npos) << junk << "\n"
                                                        << screen;
    EXPECT_NE(result.err.find("records: VelmoDealVo drops prices out of range"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("records: VelmoDealVo drops list rows without an id\n"), std::string::npos) << result.err;
}

// The back arrows a screen the program printed shows.
std::size_t backArrowsOf(std::string const& screen)
{
    return occurrences(screen, "[common_goback_btn") + occurrences(screen, "[wap_backbutton");
}

// The deal-page example: a points-back deal from the envelope list shows the give-points popup
// to a signed-out user, then its page from the mobile site; that page, another deal's, a deal of
// the own shop and a deal by its id each show one back arrow, and `back` leaves each. The own
// shop's deal opened off the network keeps its bar's buttons to the finger, before and after the
// page loads again.
TEST_F(ProgramTest, TheDealPageExampleShowsThePopupThenLeavesEveryKindOfDealPage)
{
    auto result = runExample("deal-page.txt", { "--fresh" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto popup = result.out.find("  \"30积分\"\n");
    ASSERT_NE(popup, std::string::npos) << result.out;
    auto page = result.out.find("/m/deal/880101 \"韩版修身雪纺连衣裙 夏季新款\"", popup);
    EXPECT_NE(page, std::string::npos) << result.out;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 9u) << result.out;
    // Each page's title in the page's own bar (the title label), not only on the hidden platform bar.
    struct Page {
        char const* path;
        char const* title;
    } const pages[] = { { "/m/deal/880101", "韩版修身雪纺连衣裙 夏季新款" }, { "/m/deal/880109", "坚果大礼包" },
        { "/h5/product/880106", "商品详情" }, { "/m/deal/880102", "纯棉男士休闲短袖T恤 圆领" }, { "/m/shop/5011", "优衣库官方旗舰店" } };
    for (std::size_t index = 0; index < 5; ++index) {
        auto const& shown = screens[index + 1];
        EXPECT_NE(shown.find(pages[index].path), std::string::npos) << shown;
        EXPECT_NE(shown.find(std::string("  \"") + pages[index].title), std::string::npos) << shown;
        EXPECT_NE(shown.find("\" #556677889\n"), std::string::npos) << shown;
        EXPECT_EQ(backArrowsOf(shown), 1u) << shown;
    }
    EXPECT_EQ(occurrences(result.out, "> back\ntapped the back button of the screen's bar\n"), 6u) << result.out;
    EXPECT_NE(screens[6].find("\"红包专区\""), std::string::npos) << screens[6];
    // Offline, then loaded: each tap on the bar's buttons reached them, and the share picker came up.
    // (From the first tap on the bar: the tap that opens the deal goes to its tile, around its title.)
    auto const offline = result.out.substr(result.out.find("> tap h5_favorite@2x.png\n", result.out.find("> network off\n")));
    EXPECT_EQ(occurrences(offline, "> tap h5_favorite@2x.png\ntapped Button h5_favorite@2x.png\n"), 2u) << offline;
    EXPECT_EQ(occurrences(offline, "> tap v32_wap_share_btn_sel@2x.png\ntapped Button v32_wap_share_btn_sel@2x.png\n"), 2u) << offline;
    EXPECT_EQ(offline.find("the touch went to"), std::string::npos) << offline;
    EXPECT_NE(screens[7].find("picture message_network_error@2x.png"), std::string::npos) << screens[7];
    for (auto const& shown : { screens[7], screens[8] })
        EXPECT_NE(shown.find("button \"朋友圈\""), std::string::npos) << shown;
    EXPECT_NE(screens[8].find("/h5/product/880106"), std::string::npos) << screens[8];
}

// On a tablet the own shop's deal page keeps its share and favourite buttons at its bar's right end:
// the deal-page example's taps on them reach them, offline and loaded, as on a phone.
TEST_F(ProgramTest, TheDealPageExampleReachesTheOwnShopsBarButtonsOnATablet)
{
    auto result = runExample("deal-page.txt", { "--fresh", "--device", "tablet-8" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    // (From the first tap on the bar: the tap that opens the deal goes to its tile, around its title.)
    auto const offline = result.out.substr(result.out.find("> tap h5_favorite@2x.png\n", result.out.find("> network off\n")));
    EXPECT_EQ(occurrences(offline, "> tap h5_favorite@2x.png\ntapped Button h5_favorite@2x.png\n"), 2u) << offline;
    EXPECT_EQ(occurrences(offline, "> tap v32_wap_share_btn_sel@2x.png\ntapped Button v32_wap_share_btn_sel@2x.png\n"), 2u) << offline;
    EXPECT_EQ(offline.find("the touch went to"), std::string::npos) << offline;
    EXPECT_EQ(occurrences(offline, "button \"朋友圈\""), 2u) << offline;
}

// With deals' own pages switched on, a deal by its id shows its own page inside the dispatcher,
// with one back arrow, and `back` leaves both.
TEST_F(ProgramTest, ADealsOwnPageByItsIdIsLeftWithBack)
{
    auto script = write("own-page.txt",
        "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\ntap home_mask@2x.png\nswitch velmo.deals.user.define.url true\n"
        "route VelmoDealDetail@VelmoDealDetailVCL dealId=880102\nuntil 去购买 5\nscreen\nback\nscreen\n");
    auto result = run({ "--fresh", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 2u) << result.out;
    EXPECT_NE(screens[0].find("/m/deal/880102/detail"), std::string::npos) << screens[0];
    EXPECT_EQ(backArrowsOf(screens[0]), 1u) << screens[0];
    EXPECT_NE(result.out.find("> back\ntapped the back button of the screen's bar\n"), std::string::npos) << result.out;
    EXPECT_EQ(screens[1].find("去购买"), std::string::npos) << screens[1];
}

// The envelope deal list opened off the network shows its error tip inside the screen; back on
// the network, its "查看详情" takes the finger and the deals load.
TEST_F(ProgramTest, TheDealListsErrorTipTakesTheFingerAndLoadsAgain)
{
    auto script = write("offline-list.txt",
        "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\ntap home_mask@2x.png\n"
        "network off\ndeals\nnetwork on\ntap 查看详情\nuntil 雪纺连衣裙 10\nscreen\n");
    auto result = run({ "--fresh", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("> tap 查看详情\ntapped VelmoRectangleBorderButton \"查看详情\"\n"), std::string::npos) << result.out;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 1u) << result.out;
    EXPECT_NE(screens[0].find("  \"¥19.9\"\n"), std::string::npos) << screens[0];
}

TEST_F(ProgramTest, TheAreaScriptPagesTheEnvelopeDealsAndOpensOne)
{
    auto result = runExample("area-list.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("\"红包价: ¥19.9\""), std::string::npos) << result.out;
    for (char const* request : { "[envelope] GET /api/v2/deals?page=1&per_page=20", "[envelope] GET /api/v2/deals?page=2&per_page=20" })
        EXPECT_NE(result.err.find(request), std::string::npos) << request << "\n"
                                                               << result.err;
    auto const last = result.out.rfind("> screen\n");
    // The tapped deal's page covers the list, with its own back button.
    EXPECT_EQ(result.out.find("红包价", last), std::string::npos) << result.out.substr(last);
    EXPECT_NE(result.out.find("  button [common_goback_btn@2x.png 36x36]\n", last), std::string::npos) << result.out.substr(last);
}

// The area tab's pages turned by a finger both ways: each drag shows the other page, whose title
// the bar selects (its white underline below the column of "使用红包", at x 80), and a title still
// turns to its page.
TEST_F(ProgramTest, TheAreaPagesScriptTurnsThePagesByDragsAndTheBarFollows)
{
    auto result = runExample("area-pages.txt", { "--fresh", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 3u) << result.out;
    for (std::size_t brands : { 0u, 2u }) {
        EXPECT_NE(screens[brands].find("  \"韩都衣舍\"\n"), std::string::npos) << screens[brands];
        EXPECT_EQ(screens[brands].find("红包价"), std::string::npos) << screens[brands];
    }
    EXPECT_NE(screens[1].find("\"红包价: ¥19.9\""), std::string::npos) << screens[1];
    EXPECT_EQ(screens[1].find("韩都衣舍"), std::string::npos) << screens[1];
    auto const tree = result.out.substr(result.out.find("> tree\n"));
    EXPECT_NE(tree.find("  View at 80,48 80x2\n"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("  View at 160,48 80x2\n"), std::string::npos) << tree;
}

// The area list's pictures, served in turn: one declaring 6800 x 6800 pixels (45 KB as sent, 185 MB
// decoded), past the limit, then one of 4000 x 4000 (64 MB decoded), within it. The first kind is
// refused from its header and the log tells each once; the second is kept on disk no larger than
// the screen shows, never decoded whole. The program's peak stays within 64 MB of a run with the
// stand-in's own pictures, and the list shows, pages and opens a tapped deal.
TEST_F(ProgramTest, LargePicturesLeaveMemoryFlatAndTheListWorking)
{
    auto script = write("area.txt",
        "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap 特卖\ntap 特卖\nuntil 雪纺连衣裙 10\n"
        "scroll end\nscroll end\nuntil 红包价 10\nwait 2\nscroll top\ntap 保温杯500ml\nscreen\n");
    auto const shown = [](ProgramRun const& run) {
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        auto const last = run.out.rfind("> screen\n");
        ASSERT_NE(last, std::string::npos) << run.out;
        // The tapped deal's page, with its own back button, covers the list.
        EXPECT_EQ(run.out.find("红包价", last), std::string::npos) << run.out.substr(last);
        EXPECT_NE(run.out.find("  button [common_goback_btn@2x.png 36x36]\n", last), std::string::npos) << run.out.substr(last);
    };
    auto usual = run({ "--fresh", "--verbose", "--seed", "1", "--script", script.string() });
    shown(usual);

    testing_support::TestServer pictures;
    auto const past = testing_support::blackPng(6800, 6800);
    auto const within = testing_support::blackPng(4000, 4000);
    struct Served {
        std::mutex mutex;
        std::map<std::string, bool> pastByPath;
    };
    auto served = std::make_shared<Served>();
    pictures.route("GET", "/static/*", [served, past = std::string(past.begin(), past.end()), within = std::string(within.begin(), within.end())](auto const& request) {
        std::lock_guard lock(served->mutex);
        // The tapped deal's web page shows the deal's picture too: the page fetches it with a
        // browser's agent and never decodes it, so it is no picture of the app's to tell of.
        if (auto const* agent = net::findHeader(request.headers, "User-Agent"); agent && agent->starts_with("Mozilla/"))
            return testing_support::TestServer::Reply { 200, past, "image/png", {}, 0 };
        auto const [entry, added] = served->pastByPath.emplace(request.path, served->pastByPath.size() % 2 == 0);
        return testing_support::TestServer::Reply { 200, entry->second ? past : within, "image/png", {}, 0 };
    });
    auto hosts = write("pictures.json", R"({"hosts": {"static": ")" + pictures.url("/static") + "\"}}");
    auto large = run({ "--fresh", "--verbose", "--seed", "1", "--script", script.string() }, hosts.string());
    shown(large);
    EXPECT_LT(large.peakKb, usual.peakKb + 64 * 1024) << "kB at the peak, against " << usual.peakKb;

    std::lock_guard lock(served->mutex);
    ASSERT_GE(served->pastByPath.size(), 8u);
    for (auto const& [path, isPast] : served->pastByPath) {
        auto const line = "picture " + base::loggedName(pictures.url(path)) + " not shown: it declares 6800 x 6800 pixels, past 4096 a side\n";
        auto const first = large.err.find(line);
        EXPECT_EQ(first != std::string::npos, isPast) << line;
        if (first != std::string::npos) {
            EXPECT_EQ(large.err.find(line, first + 1), std::string::npos) << line;
        }
    }
}

// A server that keeps refusing page 2: the log shows the pauses before each new try, the row
// then waits for a tap, and only the tap asks again: five requests for page 2 in all.
TEST_F(ProgramTest, TheAreaRetryScriptBacksOffThenWaitsForATap)
{
    m_environment.push_back("MIRELLE_STANDIN_FAIL=GET /api/v2/deals?page=2 500");
    auto result = runExample("area-retry.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    for (char const* line : { "envelope area: page 2 failed 2 times in a row; asked again in 2 s",
             "envelope area: page 2 failed 3 times in a row; asked again in 4 s", "envelope area: page 2 failed 4 times in a row; the row waits for a tap" })
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n"
                                                            << result.out << result.err;
    EXPECT_EQ(occurrences(result.err, "GET /api/v2/deals?page=2"), 5u) << result.err;
}

// A server whose envelope deal pages hold only absurd numbers (ids, prices and counts of 29
// digits, as numbers and as text) yet say there are more: the console's deal list leaves every
// row out and asks for the next pages at once twice, then after 2 s and 4 s, and then its row
// waits for a tap: five requests, where it used to ask without end. Nothing says it still loads;
// a tap asks once more.
TEST_F(ProgramTest, ADealListOfAbsurdNumbersAsksForFewPagesThenWaitsForATap)
{
    std::string const huge = "12345678901234567890123456789";
    std::string const page = R"({"meta":{"has_next":1},"objects":[{"id":)" + huge + R"(,"title":"巨","price":)" + huge + R"(,"list_price":")" + huge
        + R"(","sales_count":)" + huge + R"(},{"id":")" + huge + R"(","title":"巨","price":"1e400","sales_count":"9e99"}]})";
    testing_support::TestServer envelope;
    envelope.route("GET", "/api/v2/deals", [&](auto const&) { return testing_support::TestServer::Reply { .body = page, .contentType = "application/json" }; });
    auto hosts = write("hosts.json", R"({"hosts":{"envelope":")" + envelope.url("") + R"("}})");
    auto script = write("deals.txt",
        "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap home_mask@2x.png\ndeals\nuntil 加载失败，点击重新加载 30\nwait 10\nscreen\n"
        "tap 加载失败，点击重新加载\nwait 1\n");
    auto result = run({ "--fresh", "--script", script.string() }, hosts.string());
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 1u) << result.out;
    EXPECT_NE(screens[0].find("\"加载失败，点击重新加载\""), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("努力加载中"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("巨"), std::string::npos) << screens[0];
    std::vector<std::string> pages;
    for (auto const& request : envelope.received()) {
        if (request.path == "/api/v2/deals")
            pages.push_back(request.target.substr(request.target.find("page=") + 5, 1));
    }
    EXPECT_EQ(pages, (std::vector<std::string> { "1", "2", "3", "4", "5", "6" })) << result.out;
}

// The brand sales from the area tab: the one category's brands page by page, a brand's deals,
// and back to the brands.
TEST_F(ProgramTest, TheBrandScriptPagesTheBrandsAndOpensABrandsDeals)
{
    auto result = runExample("brand-sales.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    for (char const* request : { "[envelope] GET /api/v1/brand/branddeals?tag=&page=1&per_page=20&counts=2",
             "[envelope] GET /api/v1/brand/branddeals?tag=&page=2&per_page=20&counts=2",
             "[envelope] GET /api/v1/brand/getdealsbyid?page=1&per_page=20&brand_id=301" })
        EXPECT_NE(result.err.find(request), std::string::npos) << request << "\n"
                                                               << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 5u) << result.out;
    EXPECT_NE(screens[0].find("  \"韩都衣舍\"\n"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("\"共23款\""), std::string::npos) << screens[0];
    // The sample sale ends ten days from the sample's day, which the stand-in serves as today.
    EXPECT_NE(screens[0].find("\"剩10天\""), std::string::npos) << screens[0];
    // The brand's deal list: its name in the bar and its lowest discount beside it.
    EXPECT_NE(screens[1].find("  \"韩都衣舍\" #556677889\n"), std::string::npos) << screens[1];
    EXPECT_NE(screens[1].find("  \"3.5折起\"\n"), std::string::npos) << screens[1];
    EXPECT_NE(screens[1].find("\"雪纺连衣裙\""), std::string::npos) << screens[1];
    // A deal of the brand on its page, with one back arrow; `back` comes back to the brand's deals.
    EXPECT_NE(screens[2].find("/m/deal/880201"), std::string::npos) << screens[2];
    EXPECT_NE(result.out.find("-> 韩都衣舍旗舰店\n"), std::string::npos) << result.out;
    EXPECT_EQ(backArrowsOf(screens[2]), 1u) << screens[2];
    EXPECT_NE(screens[3].find("  \"3.5折起\"\n"), std::string::npos) << screens[3];
    EXPECT_NE(screens[4].find("  \"膳魔师\"\n"), std::string::npos) << screens[4];
}

// A sideways drag on the envelope area's deal list goes to the pager around the list, as a
// finger's would (the list scrolls only up and down): the area turns to its next page.
TEST_F(ProgramTest, ASidewaysDragOnTheAreaListPagesTheArea)
{
    auto script = write("page.txt", "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap 特卖\ntap 特卖\nuntil 雪纺连衣裙 10\nscreen\ndrag 雪纺连衣裙 -200 0\nscreen\n");
    auto result = run({ "--fresh", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 2u) << result.out;
    EXPECT_NE(screens[0].find("  \"雪纺连衣裙\"\n"), std::string::npos) << screens[0];
    EXPECT_NE(result.out.find("> drag 雪纺连衣裙 -200 0\ndragged Label \"雪纺连衣裙\" by -200,0: the touch went to Button at 6,64 151x252, which took it\n"), std::string::npos) << result.out;
    // The brand sales page, the area's second.
    EXPECT_EQ(screens[1].find("雪纺连衣裙"), std::string::npos) << screens[1];
    EXPECT_NE(screens[1].find("  \"韩都衣舍\"\n"), std::string::npos) << screens[1];
}

// The envelope area's list starts right below the area's red title: its first row's favourite
// button takes a touch at its top edge, with no status strip of the list's own over it.
TEST_F(ProgramTest, TheAreaListsFirstRowTakesTheFingerBelowTheTitle)
{
    auto script = write("strip.txt", "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap 特卖\ntap 特卖\nuntil 雪纺连衣裙 10\n"
                                     "tap fendra_tip_remove_button.png\nhit 140 70\n");
    auto result = run({ "--fresh", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("> hit 140 70\na touch at (140,70) goes to KDButton favorite_grid_never@2x.png at 123,64 34x34\n"), std::string::npos)
        << result.out;
}

// With one row's swipe menu open in the envelope deal list, a sideways drag on another row is
// no tap on it: to the right it closes the open menu, to the left it opens that row's; neither
// opens a deal.
TEST_F(ProgramTest, ASidewaysDragOnAnotherRowNeverOpensItsDeal)
{
    auto script = write("rows.txt", "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap home_mask@2x.png\ndeals list\nuntil 雪纺连衣裙 10\n"
                                    "drag 雪纺连衣裙 -100 0\ndrag 保温杯500ml 100 0\nscreen\ndrag 保温杯500ml -100 0\nscreen\n");
    auto result = run({ "--fresh", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 2u) << result.out;
    for (auto const& screen : screens) {
        EXPECT_NE(screen.find("  \"红包专区\" #556677889\n"), std::string::npos) << screen;
        EXPECT_NE(screen.find("  \"保温杯500ml\"\n"), std::string::npos) << screen;
    }
    EXPECT_EQ(screens[0].find("favorite_never@2x.png 74x99"), std::string::npos) << screens[0];
    EXPECT_NE(screens[1].find("favorite_never@2x.png 74x99"), std::string::npos) << screens[1];
}

// With a row's swipe menu open in the envelope deal list, an overlay lies over the page. Looking
// changes nothing: `hit` leaves the menu open. A finger's touch outside the open row only closes
// the menu, and the console says so: a tap opens no deal, a drag doesn't scroll the list. Inside
// the row, the menu's button works; a tap beside it, or a swipe up over the row across the list's
// middle, only closes the menu, and says so.
TEST_F(ProgramTest, WithARowsMenuOpenALookChangesNothingAndATouchElsewhereOnlyClosesIt)
{
    std::string const open = "deals list\nuntil 保温杯500ml 10\ndrag 保温杯500ml -150 0\n";
    std::string const closes = ", which closed the open row's swipe menu and took the touch no further\n";
    auto const result = run({ "--fresh", "--script",
        write("menu.txt",
            "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap home_mask@2x.png\n" + open
                + "hit 150 300\nscreen\ntapat 150 300\nscreen\n"
                  "drag 保温杯500ml -150 0\ntap 宝宝连体衣\nscreen\n"
                  "drag 保温杯500ml -150 0\ndrag 宝宝连体衣 0 -150\nscreen\n"
                  "drag 保温杯500ml -150 0\ntap favorite_never@2x.png\n"
                  "drag 保温杯500ml -150 0\ntap 保温杯500ml\nscreen\n"
                  "drag 宝宝连体衣 -150 0\nswipe up\nscreen\n")
            .string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const& out = result.out;
    EXPECT_NE(out.find("> hit 150 300\na touch at (150,300) goes to VelmoMenuOverlayView at 0,0 320x568, which closes the open row's swipe menu and takes "
                       "the touch no further\n"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("> tapat 150 300\ntapped at (150,300): VelmoMenuOverlayView at 0,0 320x568" + closes), std::string::npos) << out;
    EXPECT_NE(out.find("> tap 宝宝连体衣\ntapped Label \"宝宝连体衣\": the touch went to VelmoMenuOverlayView at 0,0 320x568" + closes), std::string::npos) << out;
    EXPECT_NE(out.find("> drag 宝宝连体衣 0 -150\ndragged Label \"宝宝连体衣\" by 0,-150: the touch went to VelmoMenuOverlayView at 0,0 320x568" + closes),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("> tap favorite_never@2x.png\ntapped Button favorite_never@2x.png\n"), std::string::npos) << out;
    EXPECT_NE(out.find("> tap 保温杯500ml\ntapped Label \"保温杯500ml\": the touch went to View at -74,163 320x99" + closes), std::string::npos) << out;
    EXPECT_NE(out.find("> swipe up\nswiped up across VelmoMenuScrollView, which closes the open row's swipe menu\n"), std::string::npos) << out;
    auto const screens = screensOf(out);
    ASSERT_EQ(screens.size(), 6u) << out;
    // The look left the menu open; each touch closed it, on the list as it was: no deal page, the
    // first row still in sight.
    EXPECT_NE(screens[0].find("button [favorite_never@2x.png 74x99]"), std::string::npos) << screens[0];
    for (std::size_t index = 1; index < screens.size(); ++index) {
        EXPECT_EQ(screens[index].find("favorite_never@2x.png"), std::string::npos) << screens[index];
        EXPECT_NE(screens[index].find("  \"红包专区\" #556677889\n"), std::string::npos) << screens[index];
        EXPECT_NE(screens[index].find("  \"雪纺连衣裙\"\n"), std::string::npos) << screens[index];
    }
}

// With a row's swipe menu open, the commands that would act through the overlay (back, the
// openers, the list's own) are refused naming it, whichever row is open: the one across the
// list's middle too, where the reach check's point lies in the open row.
TEST_F(ProgramTest, WithARowsMenuOpenWhatActsThroughTheOverlayIsRefusedWhicheverRowIsOpen)
{
    std::string const road = "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap home_mask@2x.png\n";
    std::string const open = "deals list\nuntil 保温杯500ml 10\ndrag 保温杯500ml -150 0\n";
    std::string const underIt = " is under VelmoMenuOverlayView at 0,0 320x568, which closes the open row's swipe menu and takes the touch no further: a "
                                "finger can't reach it\n";
    std::string const page = "! the page (ConsoleDealListVCL)" + underIt;
    std::string const list = "! the list (TableView at 0,64 320x504)" + underIt;
    struct Case {
        char const* line;
        std::string said;
        // Open across the list's middle (y 316) as well, not only above it.
        bool middleToo;
    } const cases[] = {
        { "back", "! the back button (Button common_goback_btn@2x.png at 5,24 36x36)" + underIt, false },
        { "deals grid", page, true },
        { "web /m/h5/toast.html", page, true },
        { "route VelmoDealDetail@VelmoDealDetailVCL dealId=880101", page, true },
        { "remind 42 2027-01-01 10:00:00", page, true },
        { "buy P77012", page, true },
        { "order P77012 alipay", page, true },
        { "authorize sina", page, true },
        { "scroll end", list, true },
        { "refresh", list, true },
    };
    std::string const middle = "deals list\nuntil 宝宝连体衣 10\ndrag 宝宝连体衣 -100 0\n";
    ASSERT_EQ(run({ "--fresh", "--script", write("start.txt", road).string() }).status, 0);
    for (auto const& c : cases) {
        for (auto const& row : { open, middle }) {
            if (row == middle && !c.middleToo)
                continue;
            SCOPED_TRACE(row);
            auto const refused = run({ "--script", write("refused.txt", row + c.line + "\n").string() });
            EXPECT_EQ(refused.status, 1) << c.line << refused.out;
            EXPECT_NE(refused.out.find(std::string("> ") + c.line + "\n" + c.said), std::string::npos) << c.line << refused.out;
        }
    }
}

} // namespace
