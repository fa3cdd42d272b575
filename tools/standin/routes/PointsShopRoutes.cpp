#include "platform/base/Format.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/PassportUsers.h"
#include "tools/standin/routes/Routes.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <httplib.h>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace standin {

namespace {

// Every deal lookup reads through this reference. Pointers handed out by dealOf therefore point
// into this data, not into copies.
base::Value const& shop(Context& context)
{
    return context.data("points");
}

std::string nowText()
{
    // Local wall-clock time is used. localtime_r fills a caller-owned struct instead of a shared
    // static one.
    auto const time = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts {};
    localtime_r(&time, &parts);
    char text[32];
    // The formatted text is always 19 characters, which fits the 32-byte buffer with room for the
    // terminator.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// The passport's session cookie: who a points-shop request speaks for; "" for a guest.
std::string sessionOf(httplib::Request const& request)
{
    return passportSessionCookie(request);
}

// The signed-in user's session, or none after a 401 reply.
std::optional<std::string> signedIn(httplib::Request const& request, httplib::Response& response)
{
    auto session = sessionOf(request);
    // A cookie longer than 128 characters gets the same 401 as a missing one. This also bounds the
    // "shop:" key built from it.
    if (session.empty() || session.size() > 128) {
        replyJson(response, base::Dictionary { { "status", 0 }, { "msg", "请先登录" } }, 401);
        return std::nullopt;
    }
    return session;
}

// Anything other than one to six plain digits gives the fallback, so a minus sign or overflow
// can't reach stoll. Otherwise the value is clamped. For example, limit=500 with range 1–50 gives
// 50, limit=abc gives 20, and limit=1234567 (seven digits) also gives 20.
long long number(httplib::Request const& request, char const* name, long long fallback, long long low, long long high)
{
    auto const text = parameter(request, name);
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return fallback;
    return std::clamp(std::stoll(text), low, high);
}

// The loop stops at the end of all or once limit items are taken. With 25 items, offset 20 and
// limit 20, it returns items 20–24. An offset past the end returns an empty array. Callers never
// pass a negative offset, because number clamps it at 0 and page numbers start at 1.
base::Array page(base::Array const& all, long long offset, long long limit)
{
    base::Array items;
    for (auto i = static_cast<std::size_t>(offset); i < all.size() && items.size() < static_cast<std::size_t>(limit); ++i)
        items.push_back(all[i]);
    return items;
}

std::string picture(Context& context, base::Value const& name, char const* size)
{
    // Builds "<static base>/<picture name>_<size>.jpg". For example, name "abc" with "120x120"
    // becomes ".../abc_120x120.jpg".
    return context.baseUrl("static") + "/" + name.toText() + "_" + size + ".jpg";
}

// A deal as the shop sends it: its pictures on the static host, without the stand-in's own keys.
base::Value dealReply(Context& context, base::Value const& deal)
{
    // Works on a copy, so the shared data keeps its picture, state and bids keys.
    auto reply = deal.dictionary();
    reply.set("image_url",
        base::Dictionary {
            { "small", picture(context, deal["picture"], "120x120") },
            { "normal", picture(context, deal["picture"], "300x300") },
            { "big", picture(context, deal["picture"], "640x640") },
        });
    // Removal comes after image_url is built, because the URLs come from the original deal's
    // picture.
    for (char const* key : { "picture", "state", "bids" })
        reply.remove(key);
    return reply;
}

// The deals of a kind in a state ("all" for every one).
base::Array dealsIn(Context& context, char const* kind, std::string const& state)
{
    base::Array deals;
    for (auto const& deal : shop(context)[kind].array()) {
        // States are compared as text. Deals pass through dealReply, so the internal keys are
        // stripped.
        if (state == "all" || deal["state"].toText() == state)
            deals.push_back(dealReply(context, deal));
    }
    return deals;
}

// Returns the first deal that matches, or nullptr when none does.
base::Value const* dealOf(Context& context, char const* kind, std::function<bool(base::Value const&)> const& matches)
{
    for (auto const& deal : shop(context)[kind].array()) {
        if (matches(deal))
            return &deal;
    }
    return nullptr;
}

// One user's points shop: their orders of each kind (newest first), their bids and reminders.
struct Shop {
    // Set on the first withShop call for a key, so the seed orders are copied in only once.
    bool loaded = false;
    std::map<std::string, base::Array> orders;
    // Keyed by auction deal id, with each user's bids kept newest first because new ones are
    // inserted at the front.
    std::map<long long, base::Array> bids;
    // Holds whole deal_id strings, so adding the same string twice stores it once.
    std::set<std::string> reminders;
    // newOrder pre-increments this, so a Shop's first order gets id 9001.
    long long nextId = 9000;
};

// Runs use on the key's Shop and returns whatever use returns, by value. An empty session gives
// the key "shop:", which every guest shares.
template<class Use>
auto withShop(Context& context, std::string const& session, Use&& use)
{
    return context.withUser<Shop>("shop:" + session, [&](Shop& state) {
        if (!state.loaded) {
            state.loaded = true;
            for (char const* kind : { "raffle", "welfare", "auction" }) {
                // Seed orders get the same picture rewrite as dealReply, and each gets the shop's
                // address attached.
                for (auto const& order : shop(context)["orders"][kind].array()) {
                    auto entry = order.dictionary();
                    auto deal = order["deal"].dictionary();
                    deal.set("image_url",
                        base::Dictionary { { "small", picture(context, order["deal"]["picture"], "120x120") },
                            { "normal", picture(context, order["deal"]["picture"], "300x300") },
                            { "big", picture(context, order["deal"]["picture"], "640x640") } });
                    deal.remove("picture");
                    entry.set("deal", std::move(deal));
                    entry.set("addr", shop(context)["address"]);
                    state.orders[kind].push_back(std::move(entry));
                }
            }
        }
        // use runs after seeding, so even the first call sees the seeded orders.
        return use(state);
    });
}

// A new order of the user for a deal.
base::Value newOrder(Context& context, Shop& state, base::Value const& deal, long long score, std::string const& memo)
{
    // The id also gives the order number. For example, id 9001 becomes "JF9001".
    auto const id = ++state.nextId;
    return base::Dictionary {
        { "id", id },
        { "score", score },
        { "oversold", false },
        { "showed_status", false },
        { "shipped_status", 0 },
        { "tao_jifen_deal_id", deal["id"] },
        { "topic_id", 0 },
        { "created_at", nowText() },
        { "memo", memo },
        { "no", base::format("JF%lld", id) },
        { "sku_attr", "" },
        { "deal",
            base::Dictionary { { "url_name", deal["url_name"] }, { "title", deal["title"] },
                { "price", base::format("%.2f", deal["price"].toDouble() / 100) },
                { "image_url", base::Dictionary { { "small", picture(context, deal["picture"], "120x120") }, { "big", picture(context, deal["picture"], "640x640") } } } } },
        { "addr", shop(context)["address"] },
    };
}

void ordersRoute(Server& server, Context& context, char const* kind)
{
    // kind is a string literal and lives for the whole program, so capturing the pointer is
    // enough.
    server.Get(std::string("/profile/orders/") + kind, [&context, kind](httplib::Request const& request, httplib::Response& response) {
        auto session = signedIn(request, response);
        if (!session)
            return;
        auto const offset = number(request, "offset", 0, 0, 100000);
        auto const limit = number(request, "limit", 20, 1, 50);
        replyJson(response, withShop(context, *session, [&](Shop& state) {
            // operator[] creates an empty list for a kind with no orders, which gives count 0.
            auto const& all = state.orders[kind];
            // count is the full list size, not the size of the page.
            return base::Dictionary { { "count", static_cast<long long>(all.size()) }, { "orders", page(all, offset, limit) } };
        }));
    });
}

long long idOf(std::string const& text)
{
    // Returns -1 for anything but one to twelve digits. Twelve digits always fit in a long long.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoll(text);
}

void refuse(httplib::Response& response, char const* message, int status = 400)
{
    // Defaults to HTTP 400. Lookups that find nothing pass 404.
    replyJson(response, base::Dictionary { { "status", 0 }, { "msg", message } }, status);
}

// A request the servers don't take, refused as the shop refuses.
void refused(httplib::Request const&, httplib::Response& response, std::string const& message)
{
    refuse(response, message.c_str());
}

} // namespace

// The user API host: the trade list, exchange deals, auction bids, taking part, the user's
// points-shop orders, the check-in, group-buy reminders and the QZone follow check.
void addPointsShopUserRoutes(Server& server, Context& context)
{
    server.refusing(refused);
    // Every trade is built before paging, so offset and limit only trim the finished list.
    server.Get("/trade/list", [&context](httplib::Request const& request, httplib::Response& response) {
        if (!signedIn(request, response))
            return;
        base::Array trades;
        for (auto const& trade : shop(context)["trades"].array()) {
            auto entry = trade.dictionary();
            entry.set("image_url", base::Dictionary { { "big", picture(context, trade["picture"], "640x640") } });
            entry.remove("picture");
            auto topics = trade["topics"].dictionary();
            // A topic's url is stored relative and is prefixed with the mobileWeb base here.
            topics.set("url", context.baseUrl("mobileWeb") + trade["topics"]["url"].toText());
            entry.set("topics", std::move(topics));
            trades.push_back(std::move(entry));
        }
        replyJson(response,
            base::Dictionary { { "trades", page(trades, number(request, "offset", 0, 0, 100000), number(request, "limit", 20, 1, 50)) } });
    });
    // The path segment is a state filter such as "all", and the reply is a bare paged array. No
    // sign-in is needed.
    server.Get(R"(/welfare/([a-z]{1,8}))", [&context](httplib::Request const& request, httplib::Response& response) {
        auto deals = dealsIn(context, "welfare", request.matches[1]);
        replyJson(response, page(deals, number(request, "offset", 0, 0, 100000), number(request, "limit", 20, 1, 50)));
    });
    server.Get("/cn/tao_record_deals/auction", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const id = idOf(parameter(request, "deal_id"));
        auto const* deal = dealOf(context, "auction", [id](base::Value const& d) { return d["id"].toInt64() == id; });
        if (!deal)
            return refuse(response, "没有这个竞拍", 404);
        // This takes a copy of the user's bids. Appending the seeded bids below leaves the Shop
        // untouched. The user's own bids come first.
        auto bids = withShop(context, sessionOf(request), [&](Shop& state) { return state.bids[id]; });
        for (auto const& bid : (*deal)["bids"].array())
            bids.push_back(bid);
        auto const perPage = number(request, "per_page", 10, 1, 50);
        auto const pageNumber = number(request, "page", 1, 1, 1000);
        // Page 2 with per_page 10 gives offset 10.
        replyJson(response,
            base::Dictionary { { "item", page(bids, (pageNumber - 1) * perPage, perPage) }, { "total", static_cast<long long>(bids.size()) } });
    });
    server.Post("/v2/raffle/exchange", [&context](httplib::Request const& request, httplib::Response& response) {
        auto session = signedIn(request, response);
        if (!session)
            return;
        auto const id = idOf(parameter(request, "id"));
        auto const* deal = dealOf(context, "raffle", [id](base::Value const& d) { return d["id"].toInt64() == id; });
        if (!deal)
            return refuse(response, "没有这个抽奖", 404);
        if ((*deal)["state"].toText() != "on")
            return refuse(response, "抽奖已结束");
        // The draw happens before the Shop is touched. A loss changes no state but still replies
        // with status 1.
        auto const won = context.chance(0.2);
        withShop(context, *session, [&](Shop& state) {
            if (won)
                state.orders["raffle"].insert(state.orders["raffle"].begin(),
                    newOrder(context, state, *deal, (*deal)["required_jifen"].toInt64(), ""));
            return 0;
        });
        replyJson(response, base::Dictionary { { "status", 1 }, { "win", won }, { "msg", won ? "恭喜中奖！" : "很遗憾，没有抽中" } });
    });
    server.Post("/v2/welfare/exchange", [&context](httplib::Request const& request, httplib::Response& response) {
        auto session = signedIn(request, response);
        if (!session)
            return;
        auto const id = idOf(parameter(request, "id"));
        auto const* deal = dealOf(context, "welfare", [id](base::Value const& d) { return d["id"].toInt64() == id; });
        if (!deal)
            return refuse(response, "没有这个兑换", 404);
        if ((*deal)["state"].toText() != "on")
            return refuse(response, "已兑完");
        // Only the presence of addr_id is checked. The order always carries the shop's seeded
        // address.
        if (parameter(request, "addr_id").empty())
            return refuse(response, "请填写收货地址");
        // The memo is cut to 200 bytes, not characters.
        auto const memo = parameter(request, "memo").substr(0, 200);
        auto order = withShop(context, *session, [&](Shop& state) {
            auto made = newOrder(context, state, *deal, (*deal)["required_jifen"].toInt64(), memo);
            state.orders["welfare"].insert(state.orders["welfare"].begin(), made);
            return made;
        });
        replyJson(response, base::Dictionary { { "status", 1 }, { "msg", "兑换成功" }, { "order_id", order["id"] } });
    });
    server.Post("/v2/auction/chujia", [&context](httplib::Request const& request, httplib::Response& response) {
        auto session = signedIn(request, response);
        if (!session)
            return;
        auto const id = idOf(parameter(request, "deal_id"));
        auto const* deal = dealOf(context, "auction", [id](base::Value const& d) { return d["id"].toInt64() == id; });
        if (!deal)
            return refuse(response, "没有这个竞拍", 404);
        auto const bid = idOf(parameter(request, "bid"));
        // The floor is the newest seeded bid when the deal has bids, and otherwise required_jifen.
        auto const top = (*deal)["bids"].count() ? (*deal)["bids"].at(0)["consume_jifen"].toInt64() : (*deal)["required_jifen"].toInt64();
        auto const highest = withShop(context, *session, [&](Shop& state) {
            auto const& mine = state.bids[id];
            return std::max<long long>(top, mine.empty() ? 0 : mine.front()["consume_jifen"].toInt64());
        });
        // For example, with required_jifen 100, no bids, min_added_jifen 10 and max_consume_jifen
        // 500, a first bid must be 110–500. After bidding 120, the next bid must be at least 130.
        if (bid < highest + (*deal)["min_added_jifen"].toInt64() || bid > (*deal)["max_consume_jifen"].toInt64())
            return refuse(response, "出价不在范围内");
        withShop(context, *session, [&](Shop& state) {
            // Putting the bid first makes mine.front() this user's latest, highest bid at the next
            // check.
            state.bids[id].insert(state.bids[id].begin(),
                base::Dictionary { { "user_id", 1001 }, { "user_name", "我" }, { "consume_jifen", bid }, { "create_time", nowText() } });
            return 0;
        });
        replyJson(response, base::Dictionary { { "status", 1 }, { "msg", "出价成功" }, { "bid", bid } });
    });
    for (char const* kind : { "raffle", "welfare", "auction" })
        ordersRoute(server, context, kind);
    server.Post("/checkins", [](httplib::Request const& request, httplib::Response& response) {
        auto session = signedIn(request, response);
        if (!session)
            return;
        // Fixed reply. No points or dates are recorded.
        replyJson(response, base::Dictionary { { "status", 1 }, { "score", 5 }, { "tomorrow_score", 10 }, { "msg", "签到成功，获得5积分" } });
    });
    for (char const* action : { "add", "del" }) {
        // action is a string literal, so the captured pointer stays valid.
        server.Post(std::string("/cn/kt/") + action, [&context, action](httplib::Request const& request, httplib::Response& response) {
            auto const deals = parameter(request, "deal_id");
            auto const device = parameter(request, "device_id");
            if (deals.empty() || deals.size() > 200 || device.size() > 200)
                return refuse(response, "参数不对");
            // Reminders live under "device:" keys, separate from session Shops. An empty device_id
            // is allowed and maps to "device:".
            withShop(context, "device:" + device, [&](Shop& state) {
                if (std::string(action) == "add")
                    state.reminders.insert(deals);
                else
                    state.reminders.erase(deals);
                return 0;
            });
            replyJson(response, base::Dictionary { { "status", 1 }, { "msg", std::string(action) == "add" ? "开团提醒已设置" : "开团提醒已取消" } });
        });
    }
    server.Post("/user/qq_follow_check", [](httplib::Request const& request, httplib::Response& response) {
        // Any non-empty session cookie counts as followed. There is no length check and no 401.
        replyJson(response, base::Dictionary { { "status", 1 }, { "follow", sessionOf(request).empty() ? 0 : 1 } });
    });
}

// The main API host: deal details, raffles, auctions, points-cash deals and the check-in bill
// (the rule notices are the wireless routes').
void addPointsShopRoutes(Server& server, Context& context)
{
    server.Get(R"(/welfare/([A-Za-z0-9_]{1,40}))", [&context](httplib::Request const& request, httplib::Response& response) {
        std::string const name = request.matches[1];
        // Matches on url_name here, while the user host's /welfare route filters by state.
        auto const* deal = dealOf(context, "welfare", [&name](base::Value const& d) { return d["url_name"].toText() == name; });
        if (!deal)
            return refuse(response, "没有这个兑换", 404);
        replyJson(response, dealReply(context, *deal));
    });
    server.Get(R"(/raffle/([A-Za-z0-9_]{1,40}))", [&context](httplib::Request const& request, httplib::Response& response) {
        std::string const name = request.matches[1];
        auto const* deal = dealOf(context, "raffle", [&name](base::Value const& d) { return d["url_name"].toText() == name; });
        // A matching url_name wins. Otherwise the segment is used as a state filter, so
        // "/raffle/on" lists the raffles in state "on".
        if (deal)
            return replyJson(response, dealReply(context, *deal));
        auto deals = dealsIn(context, "raffle", name);
        replyJson(response, page(deals, number(request, "offset", 0, 0, 100000), number(request, "limit", 20, 1, 50)));
    });
    // Captured by value into two routes. last_bider comes only from the seeded bids, so bids
    // placed through chujia never appear here.
    auto auctionItem = [&context](base::Value const& deal) {
        auto inner = dealReply(context, deal).dictionary();
        inner.set("image",
            base::Dictionary { { "image",
                base::Dictionary { { "small", base::Dictionary { { "url", picture(context, deal["picture"], "120x120") } } },
                    { "big", base::Dictionary { { "url", picture(context, deal["picture"], "640x640") } } } } } });
        base::Dictionary item { { "deal", std::move(inner) }, { "status", deal["status"] }, { "join_count", deal["join_count"] },
            { "sku", deal["sku"] } };
        if (deal["bids"].count())
            item.set("last_bider", deal["bids"].at(0));
        return base::Value(std::move(item));
    };
    server.Get("/auction", [&context, auctionItem](httplib::Request const& request, httplib::Response& response) {
        base::Array items;
        for (auto const& deal : shop(context)["auction"].array())
            items.push_back(auctionItem(deal));
        auto const perPage = number(request, "per_page", 20, 1, 50);
        auto const pageNumber = number(request, "page", 1, 1, 1000);
        replyJson(response, base::Dictionary { { "deals", page(items, (pageNumber - 1) * perPage, perPage) } });
    });
    server.Get(R"(/auction/([a-z]{1,20})_(\d{1,12}))", [&context, auctionItem](httplib::Request const& request, httplib::Response& response) {
        // Only the digits after the underscore pick the deal. For example, "/auction/abc_42" looks
        // up id 42, and the letters are ignored.
        auto const id = idOf(request.matches[2]);
        auto const* deal = dealOf(context, "auction", [id](base::Value const& d) { return d["id"].toInt64() == id; });
        if (!deal)
            return refuse(response, "没有这个竞拍", 404);
        replyJson(response, auctionItem(*deal));
    });
    server.Get("/v3/jifendeal", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const id = parameter(request, "id");
        auto const zid = parameter(request, "zid");
        auto const* deal = dealOf(context, "welfare", [&](base::Value const& d) {
            // Only welfare deals that have a zid key can match. An empty id or zid parameter
            // matches nothing by itself.
            return d.contains("zid") && ((!id.empty() && d["id"].toText() == id) || (!zid.empty() && d["zid"].toText() == zid));
        });
        if (!deal)
            return refuse(response, "没有这个商品", 404);
        replyJson(response, dealReply(context, *deal));
    });
    server.Get("/integral/bill", [](httplib::Request const& request, httplib::Response& response) {
        auto const user = parameter(request, "user_id");
        // user_id must be one to twenty digits, but the rows below are the same for every user.
        if (user.empty() || user.size() > 20 || user.find_first_not_of("0123456789") != std::string::npos)
            return refuse(response, "缺少用户");
        base::Array rows {
            base::Dictionary { { "title", "每日签到" }, { "score", 5 }, { "create_time", "2014-12-02 08:00:01" } },
            base::Dictionary { { "title", "连续签到奖励" }, { "score", 10 }, { "create_time", "2014-12-03 08:01:12" } },
        };
        replyJson(response, base::Dictionary { { "status", 1 }, { "score_histories", std::move(rows) } });
    });
}

// The company API host: a deal's subscription for the day; the mobile site: the WeChat follow check.
void addPointsShopCompanyRoutes(Server& server, Context&)
{
    server.refusing(refused);
    server.Post("/cn/deal_subscibe", [](httplib::Request const& request, httplib::Response& response) {
        auto const date = parameter(request, "date");
        // Only the shape is checked: exactly eight digits. The date is echoed back without
        // checking it against a calendar.
        if (date.size() != 8 || date.find_first_not_of("0123456789") != std::string::npos)
            return refuse(response, "日期不对");
        replyJson(response, base::Dictionary { { "status", 1 }, { "date", date }, { "msg", "订阅成功" } });
    });
}

void addPointsShopSiteRoutes(Server& server, Context&)
{
    server.refusing(refused);
    // Same rule as the QQ check: a non-empty session cookie means followed. It is registered for
    // both GET and POST.
    auto check = [](httplib::Request const& request, httplib::Response& response) {
        replyJson(response, base::Dictionary { { "status", 1 }, { "follow", sessionOf(request).empty() ? 0 : 1 } });
    };
    server.Get("/m/hd/wx_follow_check", check);
    server.Post("/m/hd/wx_follow_check", check);
}

} // namespace standin
