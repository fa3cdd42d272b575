#include "tests/tools/mirelle/ProgramTest.h"

#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>

// The program's runs of buying: addresses, the order screen, payments through the H5 pay pages and
// Alipay, the own shop's order page, and what the servers remember of them across a restart.
namespace {

namespace fs = std::filesystem;

using mirelle_testing::occurrences;
using mirelle_testing::ProgramTest;
using mirelle_testing::readFile;

// The address example walks the personal tab, the sign-in its address row asks for, and an
// address added, edited, made the default and deleted, against the embedded HTTPS address
// endpoints; the log never shows the access token.
TEST_F(ProgramTest, TheAddressScriptManagesAddressesOnTheEmbeddedServers)
{
    auto result = runExample("addresses.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const added = result.out.find("\"新建用户地址成功\"");
    ASSERT_NE(added, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"张三丰\"", added), std::string::npos);
    EXPECT_NE(result.out.find("  picker #200 \"广东\" \"深圳市\" \"南山区\"\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"广东深圳市南山区\"", added), std::string::npos);
    auto const last = result.out.rfind("> screen\n");
    EXPECT_NE(result.out.find("\"操作成功\"", last), std::string::npos) << result.out.substr(last);
    EXPECT_EQ(result.out.find("\"张三丰\"", last), std::string::npos) << result.out.substr(last);
    EXPECT_NE(result.out.find("\"文三路478号华星时代广场B座6楼1号\"", last), std::string::npos) << result.out.substr(last);
    for (char const* request : { "[buyApi] POST /address/add -> 200", "[buyApi] POST /address/edit -> 200", "[buyApi] GET /address/default?id=",
             "[buyApi] GET /address/delete?id=" })
        EXPECT_NE(result.err.find(request), std::string::npos) << request << "\n"
                                                               << result.err;
    std::size_t tokens = 0;
    for (auto at = result.err.find("access_token="); at != std::string::npos; at = result.err.find("access_token=", at + 1)) {
        ++tokens;
        EXPECT_EQ(result.err.compare(at, 21, "access_token=(hidden)"), 0) << result.err.substr(at, 40);
    }
    EXPECT_GT(tokens, 0u);
}

// The servers remember what a person did, as the person finds it after a restart on the same home:
// the first run registers, shakes (the seed's first shake misses, its second wins 1 yuan), adds an
// address and pays an order, which 我的订单 lists; the second run finds the balance and the day's
// chances, the address and the order, and the new account signs in again after a sign-out.
TEST_F(ProgramTest, TheServersRememberTheAccountItsEnvelopesAddressAndOrdersAcrossARestart)
{
    auto first = runExample("server-memory.txt", { "--fresh", "--seed", "1" });
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    auto const shaken = screensOf(first.out);
    ASSERT_EQ(shaken.size(), 1u) << first.out;
    auto const left = "  \"今天还有3次机会哦\"\n";
    // The balance: its caption, then the amount under it.
    auto const balance = "  \"我的红包(元)\"\n  \"1\"\n";
    EXPECT_NE(shaken[0].find(left), std::string::npos) << shaken[0];
    EXPECT_NE(shaken[0].find(balance), std::string::npos) << shaken[0];
    auto const paid = first.out.find("order CR");
    ASSERT_NE(paid, std::string::npos) << first.out;
    auto const order = first.out.substr(paid + 6, first.out.find(' ', paid + 6) - paid - 6);
    auto const listed = order + " · ¥19.9 · 待发货";
    EXPECT_NE(first.out.substr(first.out.rfind("> script ")).find(listed), std::string::npos) << first.out;

    auto again = runExample("server-memory-restart.txt", {});
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    auto const screens = screensOf(again.out);
    ASSERT_EQ(screens.size(), 4u) << again.out;
    EXPECT_NE(screens[0].find(left), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find(balance), std::string::npos) << screens[0];
    EXPECT_NE(screens[1].find("  \"张三丰\"\n"), std::string::npos) << screens[1];
    EXPECT_NE(again.out.find("ran document.body.textContent -> 我的订单南极人 纯棉四件套 1.8米床款式：米白 1.8米床 × 1订单号 " + listed), std::string::npos)
        << again.out;
    // The pay page knows the buyer from the session cookie the phone kept: no sign-in is asked.
    EXPECT_NE(again.out.find("> order P77031 alipay\nopened https://"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("the phone opens Alipay with the order CR"), std::string::npos) << again.out;
    EXPECT_NE(screens[2].find("\"支付失败\""), std::string::npos) << screens[2];
    EXPECT_NE(screens[3].find("  \"张三丰\"\n"), std::string::npos) << screens[3];
    EXPECT_EQ(again.out.find("手机号或密码错误"), std::string::npos) << again.out;
    // The servers' records are theirs alone, and hold no password.
    auto const accounts = m_folder / "home/standin/passport-accounts.json";
    EXPECT_EQ(fs::status(accounts).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(accounts).find("xinmima88"), std::string::npos);
}

// The pay example: the buy host's H5 pay page, opened signed out, has the app sign the person in
// and then makes the order for that account; the pay pages hand their pay records to the app,
// which pays through Alipay (marked paid on the server), leaves a WeChat payment through WeChat's
// return URL, and fails one without WeChat; the signing keys the pay records carry never reach
// the log.
TEST_F(ProgramTest, ThePayScriptPaysFromTheH5PayPages)
{
    auto result = runExample("pay.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    // No order is made before the sign-in; the page loaded again after it makes one.
    auto const signIn = result.out.find("> tap 登录\ntapped Button \"登录\"\nthe phone opens Alipay with the order CR");
    ASSERT_NE(signIn, std::string::npos) << result.out;
    EXPECT_EQ(result.out.rfind("the phone opens Alipay", signIn), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("GET /h5/order/pay.html?product_id=P77031&count=2&channel=alipay&signin=1 -> 200"), std::string::npos) << result.err;
    auto const paid = result.out.find("the order's server was told: paid\n");
    ASSERT_NE(paid, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("channel=alipay&signin=1 \"支付成功\"\n", paid), std::string::npos) << result.out;
    auto const left = result.out.find("WeChat returns to the app: ", paid);
    ASSERT_NE(left, std::string::npos) << result.out;
    // WeChat, handed the prepay id, names the order its servers made it for, and its sum, as
    // Alipay does from its order text.
    std::smatch wechat;
    ASSERT_TRUE(std::regex_search(result.out, wechat,
        std::regex("\nthe phone opens WeChat with the payment (wx\\w+) to confirm: order (CR\\d+), \"[^\"]+\", \\d+(\\.\\d+)? yuan\n")))
        << result.out;
    EXPECT_NE(result.out.find("\nWeChat payment " + wechat[1].str() + " (order " + wechat[2].str() + ") in WeChat: left unpaid\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("channel=weixin \"支付失败\"\n", left), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("alert \"\" \"您还没有安装微信，是否立即下载？\" buttons \"取消\" \"立即下载\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.rfind("channel=weixin \"支付失败\"\n"), result.out.find("channel=weixin \"支付失败\"\n")) << result.out;
    for (char const* secret : { "standin-md5-key", "standin-public-key", "standin-weixin-app-key" })
        EXPECT_EQ(result.err.find(secret), std::string::npos) << secret;
}

// Two payments wait in Alipay, the first one's page gone: `pay` pays the one handed over last,
// whose page is on the screen, names its order and says the other still waits.
TEST_F(ProgramTest, PayPaysThePaymentHandedOverLastAndNamesItsOrder)
{
    auto script = write("two.txt",
        "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\ntap home_mask@2x.png\norder P77031 alipay\nuntil 用户登录 8\n"
        "type 100 13800138000\ntype 101 hongbao88\ntap 登录\nforeground\nwait 3\nback\norder P77012 alipay\npay\nuntil 支付成功 5\nscreen\n");
    auto result = run({ "--fresh", "--verbose", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    std::smatch paid;
    ASSERT_TRUE(std::regex_search(result.out, paid, std::regex("order (CR\\d+) in Alipay: paid\n\\(order (CR\\d+) still waits in Alipay\\)\n"))) << result.out;
    EXPECT_GT(paid[1].str(), paid[2].str());
    EXPECT_NE(result.out.find("the order's server was told: paid\n"), std::string::npos) << result.out;
    EXPECT_NE(screensOf(result.out).back().find("P77012"), std::string::npos) << result.out;
}

// The order example: the order screen for a catalogue product with the user's default address,
// two pieces, the order created and paid through Alipay against the embedded servers, then the
// H5 order list.
TEST_F(ProgramTest, TheOrderExampleCreatesAndPaysAnOrder)
{
    auto result = runExample("order.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const first = result.out.find("\"100积分+19.9元\"");
    ASSERT_NE(first, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"北京北京市朝阳区建国路88号SOHO现代城A座1201室\"", first), std::string::npos) << result.out;
    auto const two = result.out.find("\"200积分+39.8元\"", first);
    EXPECT_NE(two, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"包邮\"", first), std::string::npos) << result.out;
    // The payment goes to Alipay, which the phone shows until it returns to the app.
    EXPECT_TRUE(std::regex_search(result.out,
        std::regex("> tap 提交订单\ntapped Button \"提交订单\"\nthe phone opens Alipay with the order CR\\d+ to pay: \"南极人 纯棉四件套 1\\.8米床\", 39\\.8 yuan\n"
                   "the app waits in the background while Alipay shows \\(pay, cancel or fail brings it back\\)\n> screen\nthe phone shows Alipay, which the "
                   "app handed a payment \\(")))
        << result.out;
    auto const last = result.out.rfind("> screen\n");
    EXPECT_NE(result.out.find("/h5/orders/h5/get_order_list", last), std::string::npos) << result.out.substr(last);
    EXPECT_NE(result.out.find("\"付款成功\"", last), std::string::npos) << result.out.substr(last);
    for (char const* request : { "[buyApi] POST /orders/credits/create -> 200", "[buyApi] POST /orders/credits/pay -> 200",
             "[buyApi] POST /orders/credits/notify -> 200" })
        EXPECT_NE(result.err.find(request), std::string::npos) << request << "\n"
                                                               << result.err;
}

// While Alipay shows the payment the app takes no touch: a second 提交订单 is refused with the
// line that says what the phone shows, and one order is made.
TEST_F(ProgramTest, WhileAlipayShowsThePaymentASecondSubmitIsRefused)
{
    auto const example = readFile(examplePath("order.txt"));
    auto const submit = example.find("\ntap 提交订单\n");
    ASSERT_NE(submit, std::string::npos);
    auto script = write("twice.txt", example.substr(0, submit) + "\ntap 提交订单\ntap 提交订单\n");
    auto result = run({ "--fresh", "--verbose", "--seed", "1", "--script", script.string() });
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("> tap 提交订单\n! the phone shows Alipay, which the app handed a payment (pay, cancel or fail brings the app back; "
                              "foreground goes back to the app without an answer)\n! the script stops at line "),
        std::string::npos)
        << result.out;
    EXPECT_EQ(occurrences(result.err, "POST /orders/credits/create"), 1u) << result.err;
}

// An order sent to a slow server is cut when the phone leaves the network: the screen drops its
// loading popup for the no-network banner at once, the server's delay passes without the order
// reaching it or a late reply reaching the app, and the submit made back on the network is the
// one order the server holds.
TEST_F(ProgramTest, GoingOffTheNetworkCutsAnOrderStillOutAndTheServerMakesNothing)
{
    auto result = runExample("order-offline.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 2u) << result.out;
    EXPECT_NE(screens[0].find("  \"正在加载\"\n"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[1].find("正在加载"), std::string::npos) << screens[1];
    EXPECT_NE(screens[1].find("  \"当前处于无网络连接，请检查设置\"\n"), std::string::npos) << screens[1];
    auto const back = result.out.find("> network on\n");
    ASSERT_NE(back, std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("the phone opens Alipay"), result.out.find("the phone opens Alipay", back)) << "no reply came while offline\n"
                                                                                                          << result.out;
    EXPECT_EQ(occurrences(result.out, "the phone opens Alipay with the order "), 1u) << result.out;
    EXPECT_EQ(occurrences(result.err, "POST /orders/credits/create -> 200"), 1u) << result.err;
    EXPECT_EQ(occurrences(readFile(m_folder / "home/standin/orders.json"), "\"orderId\""), 1u);
}

// A new account's first order: after registering, the order screen's submit asks for a receiver,
// the prompt opens the address form, and the address saved there is the receiver at once: the
// next submit creates the order for it (one address added, no second form) and it is paid.
TEST_F(ProgramTest, TheNewAccountOrderScriptSetsTheReceiverFromTheSubmitPrompt)
{
    auto result = runExample("new-account-order.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 4u) << result.out;
    EXPECT_NE(screens[0].find("\"设置收货人信息\""), std::string::npos) << screens[0];
    EXPECT_NE(screens[1].find("\"请设置收货人信息，以便将商品邮寄给你\""), std::string::npos) << screens[1];
    // Back from the form: the saved address is the receiver, and no prompt is left.
    for (char const* text : { "\"张三丰\"", "\"广东深圳市南山区科技园南区深南大道9988号\"", "\"13712345678\"" })
        EXPECT_NE(screens[2].find(text), std::string::npos) << text << "\n"
                                                            << screens[2];
    EXPECT_EQ(screens[2].find("\"设置收货人信息\""), std::string::npos) << screens[2];
    EXPECT_NE(screens[3].find("\"付款成功\""), std::string::npos) << screens[3];
    auto const added = result.err.find("[buyApi] POST /address/add -> 200");
    ASSERT_NE(added, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("[buyApi] POST /address/add", added + 1), std::string::npos) << result.err;
    for (char const* request : { "[buyApi] POST /orders/credits/create -> 200", "[buyApi] POST /orders/credits/pay -> 200",
             "[buyApi] POST /orders/credits/notify -> 200" })
        EXPECT_NE(result.err.find(request, added), std::string::npos) << request << "\n"
                                                                      << result.err;
}

// The order screen shows what will be ordered: with the address server down no receiver comes
// back from the list and submitting asks for one, no order going out; with it back, a picked
// address is the receiver, + raises the quantity to the limit of five and is greyed out there
// (the quantity field takes no touch), and the receiver deleted through 修改 -> 管理地址 gives way
// to the default address, to which the one order goes.
TEST_F(ProgramTest, TheOrderReceiverScriptOrdersOnlyWhatTheScreenShows)
{
    auto result = runExample("order-receiver.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 6u) << result.out;
    // The list couldn't load either: back from it, still no receiver.
    for (auto const& screen : { screens[0], screens[1], screens[2] }) {
        EXPECT_NE(screen.find("\"收货地址加载失败，点此选择地址\""), std::string::npos) << screen;
        EXPECT_EQ(screen.find("\"收货人：\""), std::string::npos) << screen;
    }
    EXPECT_NE(screens[2].find("\"请设置收货人信息，以便将商品邮寄给你\""), std::string::npos) << screens[2];
    for (char const* text : { "field \"5\"", "\"王建国\"", "\"500积分+99.5元\"", "button [payment_plus_disable_btn@2x.png" })
        EXPECT_NE(screens[3].find(text), std::string::npos) << text << "\n"
                                                            << screens[3];
    for (char const* text : { "\"王小红\"", "\"北京北京市朝阳区建国路88号SOHO现代城A座1201室\"", "field \"5\"" })
        EXPECT_NE(screens[4].find(text), std::string::npos) << text << "\n"
                                                            << screens[4];
    EXPECT_EQ(screens[4].find("\"王建国\""), std::string::npos) << screens[4];
    EXPECT_NE(screens[5].find("\"付款成功\""), std::string::npos) << screens[5];
    // One order, made after the receiver was the default address again.
    auto const deleted = result.err.find("[buyApi] GET /address/delete?id=20102");
    ASSERT_NE(deleted, std::string::npos) << result.err;
    std::string const create = "[buyApi] POST /orders/credits/create -> 200";
    auto const created = result.err.find(create);
    ASSERT_NE(created, std::string::npos) << result.err;
    EXPECT_GT(created, deleted) << result.err;
    EXPECT_EQ(result.err.find("/orders/credits/create", created + create.size()), std::string::npos) << result.err;
    for (char const* request : { "[buyApi] POST /orders/credits/pay -> 200", "[buyApi] POST /orders/credits/notify -> 200" })
        EXPECT_NE(result.err.find(request, created), std::string::npos) << request << "\n"
                                                                        << result.err;
}

// The own shop's product page buys as the shop's pages buy, for the signed-in user: a sold-out
// variant is refused on the page; the chosen one goes to the buy host's H5 order page, which
// sends the order to the user's default address (Beijing: no postage), and whose pay page hands
// the order's pay record to the app's bridge, which pays through Alipay; the server made the order
// in that variant for that account, and 我的订单 lists it first, with its receiver. The order's
// number is the day the servers' machine is on (the phone's), in its time zone.
TEST_F(ProgramTest, TheOwnShopScriptBuysTheChosenVariantForTheSignedInUser)
{
    auto today = [] {
        std::time_t const now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        char day[16];
        std::strftime(day, sizeof day, "%Y%m%d", &local);
        return std::string(day);
    };
    auto const before = today();
    auto result = runExample("own-shop-order.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("-> 该款式已售罄或不存在\n"), std::string::npos) << result.out;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 4u) << result.out;
    EXPECT_NE(screens[0].find("/h5/product/880106?"), std::string::npos) << screens[0];
    // The page passes on what names the buyer: the invite code and the device.
    EXPECT_TRUE(std::regex_search(screens[1], std::regex("/h5/order/confirm\\.html\\?product_id=P880106&sku_num=P880106-B-73&mId=MR8K2Q&deviceId=[0-9a-f]+ \"确认订单\"")))
        << screens[1];
    for (char const* text : { "收货人：王小红 13800138000", "收货地址：北京北京市朝阳区建国路88号SOHO现代城A座1201室", "款式：天蓝色 73cm", "数量：1", "运费：¥0", "合计：¥59" })
        EXPECT_NE(result.out.find(text), std::string::npos) << text << "\n"
                                                            << result.out;
    EXPECT_NE(result.out.find("the order's server was told: paid\n"), std::string::npos) << result.out;
    EXPECT_NE(screens[2].find("the phone shows Alipay"), std::string::npos) << screens[2];
    EXPECT_NE(screens[3].find("\"支付成功\"\n"), std::string::npos) << screens[3];
    // The variant chooser of old is gone: nothing reaches the app's order screen from this page.
    EXPECT_EQ(result.err.find("POST /orders/credits/create"), std::string::npos) << result.err;
    EXPECT_TRUE(std::regex_search(result.err, std::regex("GET /h5/order/pay\\.html\\?product_id=P880106&sku_num=P880106-B-73&count=1&channel=alipay&address_id=20101&mId=MR8K2Q&deviceId=[0-9a-f]+ -> 200")))
        << result.err;

    std::smatch made;
    ASSERT_TRUE(std::regex_search(result.out, made, std::regex("Alipay with the order (CR(\\d{8})\\d+) to pay: \"宝宝纯棉连体衣 三件装\", 59 yuan"))) << result.out;
    auto const listed = result.out.substr(result.out.rfind("> script document.body.textContent"));
    EXPECT_NE(listed.find("-> 我的订单宝宝纯棉连体衣 三件装款式：天蓝色 73cm × 1订单号 " + made[1].str() + " · ¥59 · 待发货收货人：王小红 北京北京市朝阳区建国路88号"),
        std::string::npos)
        << listed;
    // Numbered by the day of the servers' machine, in its own zone, as the phone keeps it (a run
    // over midnight takes either day).
    EXPECT_TRUE(made[2].str() == before || made[2].str() == today()) << made[1];
}

// A signed-out buyer of the own shop is asked to sign in by the order page (the bridge's "login");
// once signed in, the app loads the order page again, which knows the account now and sends the
// order to its own address (Xinjiang: postage paid); paid, the order is the account's, first in
// its 我的订单.
TEST_F(ProgramTest, TheOwnShopOrderPageHasASignedOutBuyerSignInAndSellsToThatAccount)
{
    auto result = runExample("own-shop-signin.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 3u) << result.out;
    EXPECT_NE(screens[0].find("\"用户登录\""), std::string::npos) << screens[0];
    EXPECT_NE(screens[1].find("&signin=1 \"确认订单\""), std::string::npos) << screens[1];
    for (char const* text : { "收货人：李强 13912345678", "收货地址：新疆乌鲁木齐市天山区解放北路120号", "运费：¥10", "合计：¥69" })
        EXPECT_NE(result.out.find(text), std::string::npos) << text << "\n"
                                                            << result.out;
    // The page asked once; the sign-in page's request came before any order.
    auto const asked = result.err.find("GET /h5/order/confirm.html?product_id=P880106&sku_num=P880106-B-73&deviceId=");
    auto const signedIn = result.err.find("[passport] POST /m/sessions -> 200");
    ASSERT_NE(asked, std::string::npos) << result.err;
    EXPECT_LT(asked, signedIn) << result.err;
    EXPECT_EQ(occurrences(result.err, "GET /h5/order/pay.html"), 1u) << result.err;
    std::smatch made;
    ASSERT_TRUE(std::regex_search(result.out, made, std::regex("Alipay with the order (CR\\d+) to pay: \"宝宝纯棉连体衣 三件装\", 69 yuan"))) << result.out;
    auto const listed = result.out.substr(result.out.rfind("> script document.body.textContent"));
    EXPECT_NE(listed.find("-> 我的订单宝宝纯棉连体衣 三件装款式：天蓝色 73cm × 1订单号 " + made[1].str() + " · ¥69 · 待发货收货人：李强 新疆乌鲁木齐市天山区解放北路120号"),
        std::string::npos)
        << listed;
}

} // namespace
