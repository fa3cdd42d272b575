#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "tools/standin/Replies.h"
#include "tools/standin/ServerStore.h"
#include "tools/standin/Standin.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using standin::Standin;

std::string fileText(fs::path const& path)
{
    return base::FileManager::readText(path.string(), 1 << 20).value_or("");
}

bool privateFile(fs::path const& path)
{
    return (fs::status(path).permissions() & fs::perms::all) == (fs::perms::owner_read | fs::perms::owner_write);
}

// The servers a person's phone talks to, started, stopped and started again on one kept folder,
// as the program does across its restarts; driven over HTTP as the app drives them.
class KeptRecordsTest : public ::testing::Test {
protected:
    static constexpr char const* openudid = "0123456789abcdef0123456789abcdef01234567";

    void SetUp() override
    {
        auto pattern = (fs::temp_directory_path() / "standin-kept-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        std::ofstream(m_folder / "hosts.json") << R"({"hosts": {"passport": "http://127.0.0.1:1", "envelope": "http://127.0.0.1:1",
            "userApi": "http://127.0.0.1:1", "buyApi": "http://127.0.0.1:1", "h5Order": "http://127.0.0.1:1/h5",
            "static": "http://127.0.0.1:1/static", "api": "http://127.0.0.1:1"}})";
    }
    void TearDown() override
    {
        servers.reset();
        fs::remove_all(m_folder);
    }

    // Stops the servers running (if any) and starts them again on the same kept folder.
    void restart()
    {
        servers.reset();
        Standin::Options options;
        options.seed = 5;
        options.hostsTemplate = m_folder / "hosts.json";
        options.workFolder = m_folder / ("work" + std::to_string(++m_starts));
        options.keptFolder = kept();
        options.clock = [this] { return m_clockStart + std::chrono::seconds(m_clockAhead.load()); };
        servers = std::make_unique<Standin>(options);
        servers->start();
    }
    fs::path kept() const { return m_folder / "kept"; }

    // The reply to a request of a role's server: parsed JSON with the status in "_http", or the
    // page's text in "_text".
    base::Value ask(char const* method, char const* role, std::string const& path, httplib::Params params = {}, httplib::Headers const& headers = {})
    {
        auto const url = servers->url(role);
        httplib::Client client(url.substr(0, url.find('/', url.find("//") + 2)));
        // A new password's hash takes a good part of a second of one core, more on a loaded
        // instrumented build than the client's default 5 s allow.
        client.set_read_timeout(60);
        auto reply = std::string(method) == "POST" ? client.Post(rolePath(role, path), headers, params)
                                                   : client.Get(rolePath(role, path), params, headers);
        EXPECT_TRUE(reply) << path;
        if (!reply)
            return {};
        return replyValue(*reply);
    }
    // A reply's JSON dictionary (empty when the body is none), with its status under "_http" and
    // its body under "_text".
    static base::Value replyValue(httplib::Response const& reply)
    {
        auto value = base::parseJson(reply.body).value_or(base::Value::emptyDictionary());
        if (!value.isDictionary())
            value = base::Value::emptyDictionary();
        value.set("_http", reply.status);
        value.set("_text", reply.body);
        return value;
    }
    // The reply to a POST of a form already encoded (`body`), on `client` when one is given.
    base::Value post(char const* role, std::string const& path, std::string const& body, httplib::Client* client = nullptr)
    {
        auto const url = servers->url(role);
        httplib::Client own(url.substr(0, url.find('/', url.find("//") + 2)));
        own.set_read_timeout(60);
        auto reply = (client ? *client : own).Post(rolePath(role, path), body, "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply) << path << ": " << httplib::to_string(reply.error());
        if (!reply)
            return {};
        return replyValue(*reply);
    }
    // A path under a role's base path ("/h5" for the H5 order host).
    std::string rolePath(char const* role, std::string const& path)
    {
        auto const url = servers->url(role);
        auto const afterHost = url.find('/', url.find("//") + 2);
        return (afterHost == std::string::npos ? std::string() : url.substr(afterHost)) + path;
    }
    // A sign-in on the device `device`: the passport's reply.
    base::Value signIn(std::string const& phone, std::string const& password, std::string const& device = "phone-a")
    {
        return ask("POST", "passport", "/m/sessions", { { "phone_number", phone }, { "password", password }, { "deviceId", device } });
    }
    // The SMS code the passport sends to `phone` (for a new account, else for one it has).
    std::string sendCode(std::string const& phone, bool registered = false)
    {
        auto sent = ask("POST", "passport", "/m/phone_confirmations", { { "phone_number", phone }, { "registered", registered ? "true" : "false" } });
        EXPECT_EQ(sent["_http"].toInt(), 201) << sent["_text"].toText();
        return "123456";
    }
    // A new account of `phone` (its code sent first) signed in on `device`: the passport's reply.
    base::Value signUp(std::string const& phone, std::string const& device = "phone-a")
    {
        return ask("POST", "passport", "/m/users",
            { { "phone_number", phone }, { "phone_confirmation", sendCode(phone) }, { "password", "xinmima88" }, { "password_confirmation", "xinmima88" },
                { "deviceId", device } });
    }
    // The servers' clock moved on (from their next request).
    void moveClock(std::chrono::seconds by) { m_clockAhead += by.count(); }
    // An envelope request of the device, signed as the app signs it.
    base::Value envelope(std::string const& path)
    {
        auto const salt = standin::appSecret("requestTokenSalt");
        return ask("GET", "envelope", path,
            { { "openudid", openudid }, { "fdid", "" }, { "platform", "iphone" }, { "token", base::md5Hex(std::string("iphone") + openudid + salt) } });
    }

    std::unique_ptr<Standin> servers;

private:
    fs::path m_folder;
    int m_starts = 0;
    // The servers' clock stands still but where a test moves it, so a check of "the last second"
    // holds however long the requests between take on a busy machine.
    std::chrono::system_clock::time_point const m_clockStart = std::chrono::system_clock::now();
    std::atomic<long long> m_clockAhead = 0;
};

} // namespace

// The store behind the servers' records: what one store keeps, the next one on the folder finds;
// the files are the user's alone; a file it can't read is set aside and the group starts afresh.
TEST(ServerStoreTest, KeepsRecordsPrivatelyAndSetsAsideWhatItCannotRead)
{
    auto pattern = (fs::temp_directory_path() / "standin-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path const folder = pattern;
    {
        standin::ServerStore store;
        store.setFolder(folder / "kept");
        EXPECT_TRUE(store.keep("addresses", "10001", base::Dictionary { { "nextId", 20102 } }));
        EXPECT_TRUE(store.keep("addresses", "10002", base::Dictionary { { "nextId", 20101 } }));
        EXPECT_TRUE(store.keep("addresses", "10002", base::Value()));
    }
    standin::ServerStore again;
    again.setFolder(folder / "kept");
    EXPECT_EQ(again.record("addresses", "10001"), base::Value(base::Dictionary { { "nextId", 20102 } }));
    EXPECT_TRUE(again.record("addresses", "10002").isNil());
    EXPECT_TRUE(privateFile(folder / "kept/addresses.json"));

    for (auto const* text : { "not json", "[1, 2]" }) {
        std::ofstream(folder / "kept/orders.json") << text;
        standin::ServerStore reader;
        reader.setFolder(folder / "kept");
        EXPECT_TRUE(reader.records("orders").empty()) << text;
        EXPECT_FALSE(fs::exists(folder / "kept/orders.json")) << "set aside: " << text;
        EXPECT_TRUE(reader.keep("orders", "credits", base::Dictionary { { "nextSequence", 1 } }));
        EXPECT_NE(fileText(folder / "kept/orders.json").find("nextSequence"), std::string::npos);
    }
    fs::remove_all(folder);
}

// A new account signs in again after a restart, and a sample account's new password holds after
// one too; the servers keep passwords only as salted hashes.
TEST_F(KeptRecordsTest, AccountsAndNewPasswordsOutlastARestartAsHashesOnly)
{
    restart();
    auto made = signUp("13712345678");
    ASSERT_EQ(made["_http"].toInt(), 201) << made["_text"].toText();
    auto changed = ask("POST", "passport", "/m/passwords",
        { { "phone_number", "13800138000" }, { "phone_confirmation", sendCode("13800138000", true) }, { "password", "hongbao99" },
            { "password_confirmation", "hongbao99" } });
    ASSERT_EQ(changed["_http"].toInt(), 200) << changed["_text"].toText();

    restart();
    auto again = signIn("13712345678", "xinmima88");
    ASSERT_EQ(again["_http"].toInt(), 200) << again["_text"].toText();
    EXPECT_EQ(again["id"], made["id"]);
    EXPECT_EQ(again["invite_code"], made["invite_code"]);
    EXPECT_EQ(signIn("13712345678", "xinmima89")["message"].toText(), "手机号或密码错误");
    EXPECT_EQ(signIn("13800138000", "hongbao99")["_http"].toInt(), 200);
    EXPECT_EQ(signIn("13800138000", "hongbao88")["_http"].toInt(), 401);
    EXPECT_EQ(signIn("13912345678", "qiang2014")["_http"].toInt(), 200) << "an untouched sample account";
    // A good code (one sent to recover the password), but the number has its account now.
    auto taken = ask("POST", "passport", "/m/users",
        { { "phone_number", "13712345678" }, { "phone_confirmation", sendCode("13712345678", true) }, { "password", "xinmima88" },
            { "password_confirmation", "xinmima88" } });
    EXPECT_EQ(taken["message"].toText(), "手机号对应的用户已存在，请直接登录");
    // Another new account takes the next number.
    auto next = signUp("13712345679");
    EXPECT_EQ(next["id"].toInt64(), made["id"].toInt64() + 1);

    auto const accounts = fileText(kept() / "passport-accounts.json");
    EXPECT_TRUE(privateFile(kept() / "passport-accounts.json"));
    EXPECT_TRUE(privateFile(kept() / "passport-sessions.json"));
    for (auto const* password : { "xinmima88", "hongbao99", "hongbao88", "qiang2014" })
        EXPECT_EQ(accounts.find(password), std::string::npos) << password << " in " << accounts;
    EXPECT_NE(accounts.find("\"scheme\":\"pbkdf2-sha256\""), std::string::npos) << accounts;
}

// What a signed-in person made on the servers is there after a restart: an address, the device's
// envelope balance and chances, an order in the state its payment left it (with its picture on
// the server now running), and favourites, which belong to the account rather than the session.
TEST_F(KeptRecordsTest, AddressesEnvelopesOrdersAndFavouritesOutlastARestart)
{
    restart();
    auto user = signIn("13800138000", "hongbao88");
    ASSERT_EQ(user["_http"].toInt(), 200);
    httplib::Params const who { { "user_id", user["id"].toText() }, { "access_token", user["access_token"].toText() } };
    auto with = [&](httplib::Params params) {
        params.insert(who.begin(), who.end());
        return params;
    };
    auto added = ask("POST", "buyApi", "/address/add",
        with({ { "receiver_name", "张三丰" }, { "mobile", "13712345678" }, { "post_code", "518057" }, { "province_id", "440000" },
            { "province_name", "广东" }, { "city_id", "440300" }, { "city_name", "深圳市" }, { "county_id", "440305" }, { "county_name", "南山区" },
            { "address", "科技园南区深南大道9988号" } }));
    ASSERT_EQ(added["ret"].toInt(), 0) << added["_text"].toText();
    auto shaken = envelope("/api/v2/shakeprize");
    ASSERT_EQ(shaken["status"].toInt(), 1);
    envelope("/api/v2/shareprize");
    auto const chances = envelope("/api/v2/prizeconfig")["remaincount"].toInt();
    auto const balance = envelope("/api/v2/myprize")["totalprice"].toInt();
    auto order = ask("POST", "buyApi", "/orders/credits/create",
        with({ { "product_id", "P77012" }, { "count", "1" }, { "address_id", "20101" }, { "amount", "1990" }, { "score", "100" } }));
    ASSERT_EQ(order["ret"].toText(), "0") << order["_text"].toText();
    ask("POST", "buyApi", "/orders/credits/notify", { { "trade_status", "TRADE_SUCCESS" }, { "out_trade_no", order["data"].toText() } });
    ASSERT_EQ(ask("POST", "userApi", "/cn/favorites", { { "dealId", "880104" }, { "access_token", who.find("access_token")->second } })["_http"].toInt(), 201);

    restart();
    auto addresses = ask("GET", "buyApi", "/address", who)["data"];
    ASSERT_EQ(addresses.count(), 3u) << base::writeJson(addresses).value_or("");
    EXPECT_EQ(addresses.at(2)["receiverName"].toText(), "张三丰");
    EXPECT_EQ(addresses.at(2)["id"], added["data"]["id"]);
    EXPECT_EQ(envelope("/api/v2/prizeconfig")["remaincount"].toInt(), chances);
    auto prizes = envelope("/api/v2/myprize");
    EXPECT_EQ(prizes["totalprice"].toInt(), balance);
    EXPECT_EQ(prizes["share"].toInt(), 1);
    auto orders = ask("GET", "buyApi", "/orders/credits/query", who)["data"];
    ASSERT_EQ(orders.count(), 1u);
    EXPECT_EQ(orders.at(0)["orderId"], order["data"]);
    EXPECT_EQ(orders.at(0)["stateDesc"].toText(), "待发货");
    EXPECT_EQ(orders.at(0)["imagesUrl"].toText(), servers->url("static") + "/product-sheet_300x300.jpg");
    // The next order takes a number of its own.
    auto second = ask("POST", "buyApi", "/orders/credits/create",
        with({ { "product_id", "P77012" }, { "count", "1" }, { "address_id", "20101" }, { "amount", "1990" }, { "score", "100" } }));
    EXPECT_NE(second["data"], order["data"]);
    // A new session of the account finds the favourite.
    auto session = signIn("13800138000", "hongbao88");
    auto favourites = ask("GET", "userApi", "/cn/favorites", { { "resultMode", "ids" }, { "access_token", session["access_token"].toText() } });
    EXPECT_EQ(favourites["deals"], base::Value(base::Array { base::Value(880104) })) << favourites["_text"].toText();
    for (auto const* file : { "addresses.json", "envelopes.json", "orders.json", "favourites.json" })
        EXPECT_TRUE(privateFile(kept() / file)) << file;
}

// 我的订单 (the H5 order host's list, which carries the user's invite code and the device, no
// token) shows the orders of the account signed in on that device: the ones it placed, newest
// first in their state, then the sample data's; a new account has none, and an invite code alone
// shows nothing.
TEST_F(KeptRecordsTest, MyOrdersListsTheOwnOrdersOfTheAccountSignedInOnTheDevice)
{
    restart();
    auto user = signIn("13800138000", "hongbao88");
    auto create = [&](char const* product, char const* amount, char const* score) {
        return ask("POST", "buyApi", "/orders/credits/create",
            { { "product_id", product }, { "count", "1" }, { "address_id", "20101" }, { "amount", amount }, { "score", score },
                { "user_id", user["id"].toText() }, { "access_token", user["access_token"].toText() } })["data"]
            .toText();
    };
    auto const paid = create("P77012", "1990", "100");
    ask("POST", "buyApi", "/orders/credits/notify", { { "trade_status", "TRADE_SUCCESS" }, { "out_trade_no", paid } });
    auto const waiting = create("P77031", "9900", "0");
    auto list = [&](std::string const& inviteCode, std::string const& device) {
        return ask("GET", "h5Order", "/orders/h5_mr/get_order_list", { { "mId", inviteCode }, { "deviceId", device }, { "sid", "t" + device } })["_text"]
            .toText();
    };

    restart();
    auto const mine = list("MR8K2Q", "phone-a");
    auto const newest = mine.find(waiting);
    auto const older = mine.find(paid);
    auto const sample = mine.find("MR20150301001");
    ASSERT_NE(newest, std::string::npos) << mine;
    EXPECT_LT(mine.find("三只松鼠 坚果大礼包 1480g"), newest) << mine;
    EXPECT_NE(mine.find("¥99 · 待付款", newest), std::string::npos) << mine;
    ASSERT_NE(older, std::string::npos) << mine;
    EXPECT_NE(mine.find("¥19.9 · 待发货", older), std::string::npos) << mine;
    EXPECT_NE(mine.find(servers->url("static") + "/product-sheet_300x300.jpg"), std::string::npos) << mine;
    EXPECT_TRUE(newest < older && older < sample && sample != std::string::npos) << mine;

    auto fresh = signUp("13712345678", "phone-b");
    auto const none = list(fresh["invite_code"].toText(), "phone-b");
    EXPECT_NE(none.find("您还没有订单"), std::string::npos) << none;
    EXPECT_EQ(none.find("CR"), std::string::npos) << none;
    // The invite code on another device, or after the sign-out, shows no one's orders.
    for (auto const& shown : { list("MR8K2Q", "phone-b"), list("MR8K2Q", "") }) {
        EXPECT_NE(shown.find("请先登录后查看订单"), std::string::npos) << shown;
        EXPECT_EQ(shown.find(paid), std::string::npos) << shown;
    }
    ask("POST", "passport", "/m/sessions", { { "_method", "DELETE" }, { "access_token", user["access_token"].toText() } });
    EXPECT_NE(list("MR8K2Q", "phone-a").find("请先登录后查看订单"), std::string::npos);
}

// The own shop's H5 order pages sell to the signed-in buyer, known by the app's page parameters
// (the invite code with the device it is signed in on) or by the passport's session cookie, and
// send the order to the buyer's address (the one named, else the default); a page that knows no
// buyer (nothing, or an invite code alone) asks the app to sign the person in, by itself only the
// first time, and makes no order. The order is the buyer's: first in the buyer's 我的订单.
TEST_F(KeptRecordsTest, TheH5OrderPagesSellToTheSignedInBuyerAndAskOthersToSignIn)
{
    restart();
    auto const wang = signIn("13800138000", "hongbao88")["access_token"].toText();
    auto const li = signIn("13912345678", "qiang2014", "phone-b")["access_token"].toText();
    httplib::Params const bodysuit { { "product_id", "P880106" }, { "sku_num", "P880106-B-73" }, { "count", "1" } };
    auto page = [&](char const* name, httplib::Params extra, std::string const& session = {}) {
        auto params = bodysuit;
        params.insert(extra.begin(), extra.end());
        httplib::Headers headers;
        if (!session.empty())
            headers.emplace("Cookie", "theme=dark; passport_session=" + session);
        return ask("GET", "buyApi", std::string("/h5/order/") + name, params, headers)["_text"].toText();
    };
    auto orders = [&] { return fileText(kept() / "orders.json"); };

    for (auto const& stranger : { page("confirm.html", {}), page("pay.html", { { "channel", "alipay" } }),
             page("confirm.html", { { "mId", "MR8K2Q" }, { "deviceId", "phone-b" } }), page("confirm.html", {}, "not-a-session") }) {
        EXPECT_NE(stranger.find("<title>请先登录</title>"), std::string::npos) << stranger;
        EXPECT_NE(stranger.find("var askedBefore = false;"), std::string::npos) << stranger;
        EXPECT_NE(stranger.find("bridge.callHandler('login'"), std::string::npos) << stranger;
        EXPECT_EQ(stranger.find("收货人"), std::string::npos) << stranger;
    }
    EXPECT_NE(page("confirm.html", { { "signin", "1" } }).find("var askedBefore = true;"), std::string::npos);
    EXPECT_EQ(orders().find("CR"), std::string::npos) << orders();

    // Known by the page parameters, or by the cookie: the default address (Beijing, no postage);
    // the second address when the page names it (Zhejiang, no postage either).
    for (auto const& known : { page("confirm.html", { { "mId", "MR8K2Q" }, { "deviceId", "phone-a" } }), page("confirm.html", {}, wang) }) {
        EXPECT_NE(known.find("收货人：王小红 13800138000</p><p id=\"address\">收货地址：北京北京市朝阳区建国路88号SOHO现代城A座1201室"), std::string::npos) << known;
        EXPECT_NE(known.find("合计：¥59"), std::string::npos) << known;
    }
    EXPECT_NE(page("confirm.html", { { "address_id", "20102" } }, wang).find("收货人：王建国"), std::string::npos);
    // Another buyer, another address: Xinjiang, where this product pays postage.
    auto const theirs = page("confirm.html", {}, li);
    EXPECT_NE(theirs.find("收货人：李强 13912345678"), std::string::npos) << theirs;
    EXPECT_NE(theirs.find("运费：¥10</p><p>合计：¥69"), std::string::npos) << theirs;

    auto const paid = page("pay.html", { { "channel", "alipay" }, { "address_id", "20101" }, { "mId", "MR8K2Q" }, { "deviceId", "phone-a" } });
    auto const at = paid.find("订单号 CR");
    ASSERT_NE(at, std::string::npos) << paid;
    auto const number = paid.substr(at + 10, paid.find('<', at) - at - 10);
    EXPECT_NE(paid.find("应付：¥59"), std::string::npos) << paid;
    auto const mine = ask("GET", "h5Order", "/orders/h5_mr/get_order_list", { { "mId", "MR8K2Q" }, { "deviceId", "phone-a" } })["_text"].toText();
    EXPECT_NE(mine.find("订单号 " + number + " · ¥59 · 待付款</p><p>收货人：王小红 北京北京市朝阳区建国路88号"), std::string::npos) << mine;
    EXPECT_LT(mine.find(number), mine.find("MR20150301001")) << mine;
    auto const api = ask("GET", "buyApi", "/orders/credits/query", { { "user_id", "10001" }, { "access_token", wang } })["data"];
    ASSERT_EQ(api.count(), 1u);
    EXPECT_EQ(api.at(0)["orderId"].toText(), number);
    EXPECT_EQ(api.at(0)["receiverMobile"].toText(), "13800138000");
    EXPECT_EQ(ask("GET", "buyApi", "/orders/credits/query", { { "user_id", "10002" }, { "access_token", li } })["data"].count(), 0u);

    // A buyer with no address is asked for one, and the pay page makes no order.
    auto fresh = signUp("13712345678", "phone-c")["access_token"].toText();
    auto const before = orders();
    EXPECT_NE(page("confirm.html", {}, fresh).find("请先添加收货地址"), std::string::npos);
    EXPECT_NE(page("pay.html", { { "channel", "alipay" } }, fresh).find("<title>请先添加收货地址</title>"), std::string::npos);
    EXPECT_EQ(orders(), before);
}

// The app's favourites requests name no user: their favourites are the account's signed in on the
// device their User-Agent names (a device holds the session of its last sign-in), else that
// device's own, so two accounts, or two phones, never share them.
TEST_F(KeptRecordsTest, FavouritesBelongToTheAccountSignedInOnTheDeviceOfTheRequest)
{
    restart();
    auto const wang = signIn("13800138000", "hongbao88")["access_token"].toText();
    auto from = [](char const* device) { return httplib::Headers { { "User-Agent", std::string("kdbz|fendra|") + device + "|iPhone|1.1.0|AppStore" } }; };
    auto favour = [&](char const* deal, httplib::Headers const& headers) {
        return ask("POST", "userApi", "/cn/favorites", { { "dealId", deal } }, headers)["_http"].toInt();
    };
    auto ids = [&](httplib::Params params, httplib::Headers const& headers = {}) {
        params.emplace("resultMode", "ids");
        return ask("GET", "userApi", "/cn/favorites", params, headers)["deals"];
    };
    auto list = [](std::initializer_list<long long> deals) {
        base::Array values;
        for (auto deal : deals)
            values.push_back(base::Value(deal));
        return base::Value(std::move(values));
    };
    EXPECT_EQ(favour("880101", from("phone-a")), 201);
    // The next sign-in on the phone is another account's: the phone's favourites are its own now.
    auto const li = signIn("13912345678", "qiang2014")["access_token"].toText();
    EXPECT_EQ(favour("880104", from("phone-a")), 201);
    EXPECT_EQ(favour("880105", from("phone-z")), 201);
    EXPECT_EQ(ids({}, from("phone-a")), list({ 880104 }));
    EXPECT_EQ(ids({ { "access_token", wang } }), list({ 880101 }));
    EXPECT_EQ(ids({ { "access_token", li } }), list({ 880104 }));
    EXPECT_EQ(ids({}, from("phone-z")), list({ 880105 }));
    EXPECT_EQ(ids({}), list({}));
    // Signed out on the phone, its favourites are the device's, not the last account's.
    ask("POST", "passport", "/m/sessions", { { "_method", "DELETE" }, { "access_token", li } });
    EXPECT_EQ(ids({}, from("phone-a")), list({}));
}

// The servers stamp an order's number and time with the day and time of their machine's own time
// zone (the one the phone in the program keeps), whatever zone that is.
TEST_F(KeptRecordsTest, OrdersAreNumberedAndTimedInTheMachinesTimeZone)
{
    restart();
    auto const wang = signIn("13800138000", "hongbao88")["access_token"].toText();
    char const* const previous = std::getenv("TZ");
    std::string const kept = previous ? previous : "";
    // Zones 25 hours apart always stand on different days; neither is 8 hours ahead of UTC.
    for (auto const& [zone, zoneOffset] : { std::pair { "KIR-14", 14 * 3600 }, std::pair { "SST+11", -11 * 3600 } }) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        auto dayAt = [offset = zoneOffset](std::time_t when) {
            when += offset;
            std::tm parts {};
            gmtime_r(&when, &parts);
            char text[32];
            std::strftime(text, sizeof text, "%Y%m%d|%Y-%m-%d", &parts);
            return std::string(text);
        };
        auto const before = dayAt(std::time(nullptr));
        auto order = ask("POST", "buyApi", "/orders/credits/create",
            { { "product_id", "P77012" }, { "count", "1" }, { "address_id", "20101" }, { "amount", "1990" }, { "score", "100" }, { "user_id", "10001" },
                { "access_token", wang } });
        auto const after = dayAt(std::time(nullptr));
        auto const number = order["data"].toText();
        auto const detail = ask("GET", "buyApi", "/orders/credits/detail", { { "order_id", number }, { "user_id", "10001" }, { "access_token", wang } })["data"];
        auto const stamped = number.substr(2, 8) + "|" + detail["createTime"].toText().substr(0, 10);
        EXPECT_TRUE(stamped == before || stamped == after) << zone << ": " << stamped << " " << before;
    }
    if (previous)
        ::setenv("TZ", kept.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// An SMS code is the number's it was sent to: a number no code was sent to is refused by every
// check that takes one. It holds for the ten minutes its SMS promises, across a restart of the
// servers, and not a second longer; a new code starts its time again.
TEST_F(KeptRecordsTest, AnSmsCodeHoldsOnlyForItsNumberForTenMinutesAcrossARestart)
{
    restart();
    sendCode("13712345678");
    httplib::Params const code { { "phone_confirmation", "123456" } };
    auto with = [&](httplib::Params params) {
        params.insert(code.begin(), code.end());
        return params;
    };
    struct Check {
        char const* path;
        httplib::Params params;
        char const* refusal;
    };
    // Each check asked about 13800138000, the one number of them that was sent no code.
    Check const checks[] = {
        { "/m/users", with({ { "phone_number", "13800138000" }, { "password", "xinmima88" }, { "password_confirmation", "xinmima88" } }),
            R"({"message":"验证码错误"})" },
        { "/m/passwords", with({ { "phone_number", "13800138000" }, { "password", "xinmima88" }, { "password_confirmation", "xinmima88" } }),
            R"({"message":"验证码错误"})" },
        { "/m/users/bind_phone_number", with({ { "phone_number", "13800138000" }, { "user_id", "10003" } }), R"({"status":1,"message":"验证码错误"})" },
        { "/m/phone_confirmations/validate", { { "phone_number", "13800138000" }, { "captcha", "123456" } }, R"({"status":400,"valid":false})" },
        { "/phone_confirmations/validate", { { "phone_number", "13800138000" }, { "captcha", "123456" } }, R"({"status":400,"valid":false})" },
        { "/users/password.json", with({ { "username", "13800138000" } }), R"({"status":400})" },
    };
    for (auto const& check : checks)
        EXPECT_EQ(ask("POST", "passport", check.path, check.params)["_text"].toText(), check.refusal) << check.path;
    EXPECT_EQ(ask("POST", "passport", "/users/password.json", with({ { "username", "13712345678" } }))["status"].toInt(), 201);
    EXPECT_EQ(ask("POST", "passport", "/m/phone_confirmations/validate", { { "phone_number", "13712345678" }, { "captcha", "123456" } })["valid"], base::Value(true));
    EXPECT_TRUE(privateFile(kept() / "passport-codes.json"));

    // The last second of its ten minutes, after a restart: the code makes the account.
    moveClock(std::chrono::seconds(9 * 60 + 59));
    restart();
    auto made = ask("POST", "passport", "/m/users",
        with({ { "phone_number", "13712345678" }, { "password", "xinmima88" }, { "password_confirmation", "xinmima88" } }));
    EXPECT_EQ(made["_http"].toInt(), 201) << made["_text"].toText();

    // Ten minutes on, another number's code has run out, restart or not; a new one holds again.
    sendCode("13712345679");
    moveClock(std::chrono::minutes(10));
    httplib::Params const signUp = with({ { "phone_number", "13712345679" }, { "password", "xinmima88" }, { "password_confirmation", "xinmima88" } });
    EXPECT_EQ(ask("POST", "passport", "/m/users", signUp)["message"].toText(), "验证码已过期，请重新获取");
    restart();
    EXPECT_EQ(ask("POST", "passport", "/m/users", signUp)["message"].toText(), "验证码已过期，请重新获取");
    sendCode("13712345679");
    EXPECT_EQ(ask("POST", "passport", "/m/users", signUp)["_http"].toInt(), 201);
    // Codes past their time are not kept.
    EXPECT_EQ(fileText(kept() / "passport-codes.json").find("13712345678"), std::string::npos) << fileText(kept() / "passport-codes.json");
}

// An SMS code is spent by the request it succeeds for, on every route that takes one: the same
// code again is a wrong code, after a restart too. A request it fails for (a password refused, a
// user not signed in) leaves it good, and a check of it spends nothing.
TEST_F(KeptRecordsTest, AnSmsCodeIsSpentByTheRequestItSucceedsFor)
{
    restart();
    auto const weibo = signIn("weibo7781", "weibo2014")["access_token"].toText();
    ASSERT_FALSE(weibo.empty());
    httplib::Headers const cookie { { "Cookie", "passport_session=" + weibo } };
    ASSERT_EQ(ask("POST", "passport", "/m/phone_confirmations", { { "phone_number", "13700000001" }, { "registered", "false" }, { "for_bind_phone_number", "1" } })["_http"].toInt(), 201);
    sendCode("13712345678");
    sendCode("13800138000", true);
    auto const signUp = [](char const* password) {
        return httplib::Params { { "phone_number", "13712345678" }, { "phone_confirmation", "123456" }, { "password", password }, { "password_confirmation", password } };
    };
    auto const change = [](char const* password) {
        return httplib::Params { { "phone_number", "13800138000" }, { "phone_confirmation", "123456" }, { "password", password }, { "password_confirmation", password } };
    };
    httplib::Params const bind { { "phone_number", "13700000001" }, { "phone_confirmation", "123456" }, { "user_id", "10003" } };
    httplib::Params const validate { { "phone_number", "13712345678" }, { "captcha", "123456" } };

    struct Use {
        char const* path;
        httplib::Params params;
        httplib::Headers headers;
        char const* reply;
    };
    Use const failing[] = {
        { "/m/phone_confirmations/validate", validate, {}, R"({"status":200,"valid":true})" },
        { "/m/users", signUp("xinmi"), {}, R"({"message":"密码只能为6-24位"})" },
        { "/m/passwords", change("xinmi"), {}, R"({"message":"密码只能为6-24位"})" },
        { "/m/users/bind_phone_number", bind, {}, R"({"status":2,"message":"请先登录"})" },
    };
    for (auto const& use : failing)
        EXPECT_EQ(ask("POST", "passport", use.path, use.params, use.headers)["_text"].toText(), use.reply) << use.path;

    EXPECT_EQ(ask("POST", "passport", "/m/users", signUp("xinmima88"))["_http"].toInt(), 201);
    EXPECT_EQ(ask("POST", "passport", "/m/passwords", change("hongbao99"))["status"].toInt(), 201);
    EXPECT_EQ(ask("POST", "passport", "/m/users/bind_phone_number", bind, cookie)["_text"].toText(), R"({"status":0,"message":"绑定成功"})");

    Use const spent[] = {
        { "/m/users", signUp("xinmima99"), {}, R"({"message":"验证码错误"})" },
        { "/m/passwords", change("hongbao77"), {}, R"({"message":"验证码错误"})" },
        { "/m/users/bind_phone_number", bind, cookie, R"({"status":1,"message":"验证码错误"})" },
        { "/m/phone_confirmations/validate", validate, {}, R"({"status":400,"valid":false})" },
    };
    for (int start = 0; start < 2; ++start) {
        for (auto const& use : spent)
            EXPECT_EQ(ask("POST", "passport", use.path, use.params, use.headers)["_text"].toText(), use.reply) << use.path << ", start " << start;
        restart();
    }
    EXPECT_EQ(signIn("13800138000", "hongbao99")["_http"].toInt(), 200);
    EXPECT_EQ(signIn("13712345678", "xinmima88")["_http"].toInt(), 200);
}

// The H5 pay page orders to the address its page names; one the buyer deleted meanwhile is
// refused, as the app's own create route refuses it, with no order made and no other address
// taken in its place. Its link leads back to the order page, which shows the default receiver.
TEST_F(KeptRecordsTest, APayPageNamingAnAddressDeletedMeanwhileIsRefused)
{
    restart();
    auto const wang = signIn("13800138000", "hongbao88")["access_token"].toText();
    httplib::Params const who { { "user_id", "10001" }, { "access_token", wang } };
    auto deleted = who;
    deleted.emplace("id", "20102");
    ASSERT_EQ(ask("GET", "buyApi", "/address/delete", deleted)["ret"].toInt(), 0);
    httplib::Headers const cookie { { "Cookie", "passport_session=" + wang } };

    auto const before = fileText(kept() / "orders.json");
    auto const refused = ask("GET", "buyApi", "/h5/order/pay.html",
        { { "product_id", "P880106" }, { "sku_num", "P880106-B-73" }, { "count", "1" }, { "channel", "alipay" }, { "address_id", "20102" } }, cookie)["_text"]
                             .toText();
    EXPECT_NE(refused.find("<title>收货地址不存在</title>"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("订单号"), std::string::npos) << refused;
    EXPECT_EQ(fileText(kept() / "orders.json"), before);
    auto created = who;
    created.insert({ { "product_id", "P77012" }, { "count", "1" }, { "address_id", "20102" }, { "amount", "1990" }, { "score", "100" } });
    auto const api = ask("POST", "buyApi", "/orders/credits/create", created);
    EXPECT_EQ(api["ret"].toText(), "1004");
    EXPECT_EQ(api["msg"].toText(), "收货地址不存在");

    auto const link = refused.find("id=\"back\" href=\"");
    ASSERT_NE(link, std::string::npos) << refused;
    auto const from = link + 16;
    auto const back = base::replaceAll(refused.substr(from, refused.find('"', from) - from), "&amp;", "&");
    EXPECT_EQ(back.find("address_id"), std::string::npos) << back;
    auto const page = ask("GET", "buyApi", back.substr(back.find("/h5/order/")), {}, cookie)["_text"].toText();
    EXPECT_NE(page.find("收货人：王小红 13800138000"), std::string::npos) << page;
}

// The servers take a form of any size up to the largest body (1 MB), as a real API takes it: a
// 1,000-character account gets the passport's answer, a 9,000-character contact the feedback's.
// One past the largest gets the refusal of the route it was for, in that API's own shape, and
// the connection it came on still answers the next request.
TEST_F(KeptRecordsTest, FormsUpToTheLargestBodyAreTakenAndLargerOnesGetTheRoutesOwnRefusal)
{
    restart();
    EXPECT_EQ(signIn(std::string(1000, '1'), "hongbao88")["message"].toText(), "手机号或密码错误");
    std::string const contact(9000, 'q');
    std::string const content = "红包很好用";
    auto const key = base::md5Hex(standin::appSecret("feedbackSalt") + "iphone" + "mirelle" + "1.1.0" + contact + content);
    auto const feedback = ask("POST", "api", "/user/feedback",
        { { "platform", "iphone" }, { "product", "mirelle" }, { "version", "1.1.0" }, { "contact", contact }, { "content", content }, { "key", key } });
    EXPECT_EQ(feedback["status"].toInt(), 0) << feedback["_text"].toText();

    // A sign-in form of exactly the largest body, and one byte more.
    std::string const form = "password=x&phone_number=";
    auto const passport = servers->url("passport");
    httplib::Client client(passport);
    client.set_keep_alive(true);
    client.set_read_timeout(60);
    auto exactly = post("passport", "/m/sessions", form + std::string(Standin::largestBody - form.size(), '1'), &client);
    EXPECT_EQ(exactly["_text"].toText(), R"({"message":"手机号或密码错误"})");
    auto past = post("passport", "/m/sessions", form + std::string(Standin::largestBody - form.size() + 1, '1'), &client);
    EXPECT_EQ(past["_http"].toInt(), 401);
    EXPECT_EQ(past["_text"].toText(), R"({"message":"提交的内容过长"})");
    EXPECT_EQ(post("passport", "/m/sessions", form + "1", &client)["_text"].toText(), R"({"message":"手机号或密码错误"})");

    struct Refusal {
        char const* role;
        char const* path;
        int status;
        char const* reply;
    };
    Refusal const refusals[] = {
        { "buyApi", "/address/add", 200, R"({"ret":2,"msg":"提交的内容过长"})" },
        { "buyApi", "/orders/credits/create", 200, R"({"ret":"413","msg":"提交的内容过长"})" },
        { "buyApi", "/orders/credits/pay", 200, R"({"successful":false,"error_code":"413","error_msg":"提交的内容过长"})" },
        { "buyApi", "/orders/credits/notify", 200, "fail" },
        { "userApi", "/cn/favorites", 400, R"({"status":400,"message":"提交的内容过长"})" },
        { "api", "/user/feedback", 200, R"({"status":2,"msg":"提交的内容过长"})" },
        { "passport", "/m/users/bind_phone_number", 200, R"({"status":2,"message":"提交的内容过长"})" },
        // A route whose API has no refusal of its own: the servers'.
        { "api", "/mobilelog/applog/mobilelog", 413, R"({"status":413,"message":"提交的内容过长"})" },
    };
    std::string const huge = "content=" + std::string(Standin::largestBody, 'x');
    for (auto const& refusal : refusals) {
        auto const reply = post(refusal.role, refusal.path, huge);
        EXPECT_EQ(reply["_http"].toInt(), refusal.status) << refusal.path;
        EXPECT_EQ(reply["_text"].toText(), refusal.reply) << refusal.path;
    }
}
