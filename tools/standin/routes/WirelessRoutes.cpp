/*
 * Answers the mobile client's home-screen and deal endpoints from two data sets held by the
 * Context: the "wireless" document and the "deals" list. Deal lists are built by dealsWhere, which
 * runs every sample deal through a test and shapes each match with apiDealReply. Those lists are
 * then paged by wirelessPageOf, or sliced by offset and limit in search. Numeric query values go
 * through queryNumber, so malformed or oversized numbers fall back to defaults instead of
 * throwing. Picture and page links are made absolute with context.baseUrl for the static and
 * mobileWeb roles.
 */
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/DealReplies.h"
#include "tools/standin/routes/Routes.h"

#include <algorithm>
#include <httplib.h>
#include <map>
#include <string>

namespace standin {

namespace {

base::Value const& wireless(Context& context)
{
    // Looked up again on every request rather than stored in the handlers.
    return context.data("wireless");
}

base::Array const& sampleDeals(Context& context)
{
    // Every deal list in this file starts from this array, in its stored order.
    return context.data("deals")["deals"].array();
}

// A whole-number parameter of at most six digits, else the fallback.
long long queryNumber(httplib::Request const& request, char const* name, long long fallback)
{
    auto text = parameter(request, name);
    // Only digits are allowed, up to six of them, so a sign, a space or "1e3" all give the
    // fallback. The largest value is 999999, which keeps later products well inside long long.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return fallback;
    return std::stoll(text);
}

std::string sizedPictureUrl(Context& context, base::Value const& name, char const* size)
{
    // For example, picture "deal-7" with size "640x960" gives the static base plus
    // "/deal-7_640x960.jpg", a name whose size the static routes read for their placeholder.
    return context.baseUrl("static") + "/" + name.toText() + "_" + size + ".jpg";
}

std::string page(Context& context, base::Value const& path)
{
    // Gives an empty string when page is absent, not text, or empty. Otherwise the path is
    // appended as given to the mobileWeb base.
    return path.isText() && !path.text().empty() ? context.baseUrl("mobileWeb") + path.text() : std::string();
}

// The sample deals that pass the test, as the deal API sends them.
template<typename Test>
base::Array dealsWhere(Context& context, httplib::Request const& request, Test test)
{
    base::Array deals;
    // The stored order is kept, and the test sees the raw deal, not the shaped reply.
    for (auto const& deal : sampleDeals(context)) {
        if (test(deal))
            deals.push_back(apiDealReply(deal, context, request));
    }
    return deals;
}

// One page by "page" (from 1) and "per_page", as {"meta", "objects"}.
base::Value wirelessPageOf(base::Array const& all, httplib::Request const& request)
{
    // Both values are held to at least 1, so page=0 or per_page=0 act as 1. Malformed values fall
    // back to 20 per page and page 1.
    auto const perPage = std::max(1LL, queryNumber(request, "per_page", 20));
    auto const index = std::max(1LL, queryNumber(request, "page", 1));
    // first is capped at the list size, so a page past the end gives empty objects and has_next 0.
    // For example, 45 deals with per_page 20 and page 3 give first 40, last 45 and has_next 0.
    auto const first = std::min<std::size_t>(all.size(), static_cast<std::size_t>((index - 1) * perPage));
    auto const last = std::min<std::size_t>(all.size(), first + static_cast<std::size_t>(perPage));
    return base::Dictionary {
        { "meta",
            base::Dictionary {
                { "has_next", last < all.size() ? 1 : 0 },
                { "page", index },
                { "per_page", perPage },
                { "total", static_cast<long long>(all.size()) },
            } },
        { "objects", base::Array(all.begin() + static_cast<std::ptrdiff_t>(first), all.begin() + static_cast<std::ptrdiff_t>(last)) },
    };
}

void pagedDeals(httplib::Request const& request, httplib::Response& response, base::Array const& deals)
{
    // Used by the routes that need only the plain page, with no extra meta.
    replyJson(response, wirelessPageOf(deals, request));
}

bool hasId(base::Value const& list, long long id)
{
    // A linear scan that returns true at the first entry whose toInt64 equals id; an empty list
    // matches nothing.
    for (auto const& entry : list.array()) {
        if (entry.toInt64() == id)
            return true;
    }
    return false;
}

base::Array startInfo(Context& context, httplib::Request const& request)
{
    // Only the exact value "iphone5" selects the 640x1136 largest picture; any other version, or
    // none, gets 640x960.
    auto const tall = parameter(request, "version") == "iphone5";
    auto const type = parameter(request, "startType");
    base::Array list;
    for (auto const& start : wireless(context)["startInfo"].array()) {
        // With no startType parameter every entry is kept; otherwise only entries whose startType
        // text equals it exactly.
        if (!type.empty() && start["startType"].toText() != type)
            continue;
        // deal_url is always empty, and the three iOS picture links differ only in their size
        // suffix.
        list.push_back(base::Dictionary {
            { "id", start["id"] },
            { "type", start["type"] },
            { "title", start["title"] },
            { "value", start["value"] },
            { "deal_url", "" },
            { "wap_url", page(context, start["page"]) },
            { "image_largest_ios_url", sizedPictureUrl(context, start["picture"], tall ? "640x1136" : "640x960") },
            { "image_middle_ios_url", sizedPictureUrl(context, start["picture"], "480x720") },
            { "image_little_ios_url", sizedPictureUrl(context, start["picture"], "320x480") },
            { "update_time", start["update_time"] },
            { "begin_time", start["begin_time"] },
            { "expire_time", start["expire_time"] },
            { "detail", start["detail"] },
            { "show_model", start["show_model"] },
        });
    }
    return list;
}

base::Array promotions(Context& context)
{
    base::Array list;
    for (auto const& entrance : wireless(context)["promotions"].array()) {
        // image_middle_url uses the same 150x150 size but a .gif name, while image_ios_url gets
        // .jpg through sizedPictureUrl.
        list.push_back(base::Dictionary {
            { "id", entrance["id"] },
            { "banner_type", entrance["banner_type"] },
            { "title", entrance["title"] },
            { "value", entrance["value"] },
            { "wap_url", page(context, entrance["page"]) },
            { "detail", entrance["detail"] },
            { "show_model", entrance["show_model"] },
            { "image_ios_url", sizedPictureUrl(context, entrance["picture"], "150x150") },
            { "image_middle_url", context.baseUrl("static") + "/" + entrance["picture"].toText() + "_150x150.gif" },
        });
    }
    return list;
}

// The daily ten: the chosen sample deals with their recommendation and related words.
base::Array dailyTen(Context& context, httplib::Request const& request)
{
    base::Array list;
    // The order follows the dailyTen choices, not the deals list. A choice with no matching deal
    // adds nothing, and a repeated id adds the deal again.
    for (auto const& choice : wireless(context)["dailyTen"].array()) {
        for (auto const& deal : sampleDeals(context)) {
            if (deal["id"].toInt64() != choice["id"].toInt64())
                continue;
            auto reply = apiDealReply(deal, context, request);
            reply.set("recommend_reason", choice["recommend_reason"]);
            // The second related entry is always type 1 with the value "today".
            reply.set("related_recommend",
                base::Array {
                    base::Dictionary { { "type", 0 }, { "value", choice["related"] } },
                    base::Dictionary { { "type", 1 }, { "value", "today" } },
                });
            list.push_back(std::move(reply));
        }
    }
    return list;
}

// Brand sections: the sample deals grouped by shop, in order of first appearance.
base::Array brandSections(Context& context, httplib::Request const& request)
{
    base::Array sections;
    // Maps a shop id to the index of its section, so a later deal of a known shop finds its
    // section without a search.
    std::map<long long, std::size_t> byShop;
    for (auto const& deal : sampleDeals(context)) {
        auto const shopId = deal["shop"]["id"].toInt64();
        // emplace inserts only for a new shop, storing the index the section is about to get; slot
        // points at the map entry either way.
        auto [slot, added] = byShop.emplace(shopId, sections.size());
        if (added) {
            // end_time and today come from the shop's first deal only, and discount is a fixed
            // 3.5.
            sections.push_back(base::Dictionary {
                { "id", shopId },
                { "name", deal["shop"]["name"] },
                { "logo_image", base::format("%s/shop/%lld/logo_80x80.png", context.baseUrl("static").c_str(), shopId) },
                { "discount", 3.5 },
                { "deal_counts", 0 },
                { "end_time", deal["expire_time"] },
                { "today", deal["today"] },
                { "deals", base::Array() },
            });
        }
        auto& section = sections[slot->second];
        // auto makes deals a copy, so the grown array must be written back with set. deal_counts
        // is refreshed from it after each deal.
        auto deals = section["deals"];
        deals.mutableArray().push_back(apiDealReply(deal, context, request));
        section.set("deal_counts", static_cast<long long>(deals.count()));
        section.set("deals", std::move(deals));
    }
    return sections;
}

// Search by "q" in the title, "from_price" and "to_price" in cents, "offset" and "limit".
void search(Context& context, httplib::Request const& request, httplib::Response& response)
{
    // An empty q matches every title, since finding an empty string succeeds at position 0.
    auto const words = parameter(request, "q");
    auto const from = queryNumber(request, "from_price", 0);
    // With no price bounds given, only deals priced from 0 through 999999 cents are kept, both
    // ends inclusive.
    auto const to = queryNumber(request, "to_price", 999999);
    auto all = dealsWhere(context, request, [&](base::Value const& deal) {
        auto const price = deal["price"].toInt64();
        return deal["title"].toText().find(words) != std::string::npos && price >= from && price <= to;
    });
    // offset is capped at the match count and limit is at least 1, so the slice stays in range.
    // For example, 30 matches with offset 25 and limit 20 give objects 25 to 29 and has_next 0.
    auto const offset = std::min<std::size_t>(all.size(), static_cast<std::size_t>(queryNumber(request, "offset", 0)));
    auto const limit = static_cast<std::size_t>(std::max(1LL, queryNumber(request, "limit", 20)));
    auto const last = std::min(all.size(), offset + limit);
    // Unlike wirelessPageOf, this meta carries no page or per_page.
    replyJson(response,
        base::Dictionary {
            { "meta", base::Dictionary { { "has_next", last < all.size() ? 1 : 0 }, { "total", static_cast<long long>(all.size()) } } },
            { "objects", base::Array(all.begin() + static_cast<std::ptrdiff_t>(offset), all.begin() + static_cast<std::ptrdiff_t>(last)) },
        });
}

} // namespace

// The wireless endpoints of the main API host: the URL filter strategy, the start pictures, the
// home lists, the daily ten, the check-in rules, wishes, and the further deal lists, search and
// recharge offers.
void addWirelessRoutes(Server& server, Context& context)
{
    server.Get("/velmo/clientcontrol/iphone/1/client.json", [&context](httplib::Request const&, httplib::Response& response) {
        // These routes use exact paths, with no prefix pattern.
        replyJson(response, wireless(context)["urlFilter"]);
    });
    server.Get("/velmo/startinfo.json", [&context](httplib::Request const& request, httplib::Response& response) {
        replyJson(response, startInfo(context, request));
    });
    server.Get("/velmo/salebanner.json", [&context](httplib::Request const&, httplib::Response& response) {
        replyJson(response, promotions(context));
    });
    server.Get("/v2/guang/tags", [&context](httplib::Request const&, httplib::Response& response) {
        replyJson(response, wireless(context)["saunter"]);
    });
    server.Get("/v3/deals/count/zaojiuwanba", [&context](httplib::Request const&, httplib::Response& response) {
        replyJson(response, wireless(context)["counts"]);
    });
    server.Get("/velmo/ruledesc.json", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const type = parameter(request, "ruletype");
        // The raw ruletype picks the rule text and is echoed back unchanged.
        replyJson(response, base::Dictionary { { "ruletype", type }, { "desc", wireless(context)["rules"][type] } });
    });
    server.Get("/velmo/wishlist", [](httplib::Request const& request, httplib::Response& response) {
        // The wish must split on "|" into exactly seven pieces with a non-empty last piece, which
        // is echoed. For example, "a|b|c|d|e|f|hello" is accepted.
        auto pieces = base::split(parameter(request, "wish"), "|");
        if (pieces.size() != 7 || pieces.back().empty())
            return replyJson(response, base::Dictionary { { "status", 0 }, { "message", "心愿不能为空" } }, 400);
        replyJson(response, base::Dictionary { { "status", 1 }, { "message", "心愿已收到：" + pieces.back() } });
    });
    server.Get("/v3/tendeals", [&context](httplib::Request const& request, httplib::Response& response) {
        // has_next is always 0 because the whole daily ten is sent at once.
        replyJson(response, base::Dictionary { { "meta", base::Dictionary { { "has_next", 0 } } }, { "objects", dailyTen(context, request) } });
    });
    server.Get("/v3/deals/today", [&context](httplib::Request const& request, httplib::Response& response) {
        // The today deals are paged first; version is then added to a copy of meta, which set
        // writes back.
        auto page = wirelessPageOf(dealsWhere(context, request, [](base::Value const& deal) { return deal["today"].toBool(); }), request);
        auto meta = page["meta"];
        meta.set("version", "20140510");
        page.set("meta", std::move(meta));
        replyJson(response, page);
    });
    server.Get("/v2/forecast/deals", [&context](httplib::Request const& request, httplib::Response& response) {
        pagedDeals(request, response, dealsWhere(context, request, [](base::Value const& deal) { return !deal["today"].toBool(); }));
    });
    server.Get("/v3/deals/promotion", [&context](httplib::Request const& request, httplib::Response& response) {
        pagedDeals(request, response, dealsWhere(context, request, [](base::Value const& deal) { return deal["promotion"].toBool(); }));
    });
    server.Get("/v3/mobile/deals", [&context](httplib::Request const& request, httplib::Response& response) {
        pagedDeals(request, response, dealsWhere(context, request, [](base::Value const& deal) { return deal["zhuanxiang"].toBool(); }));
    });
    server.Get("/v3/deals/recommend", [&context](httplib::Request const& request, httplib::Response& response) {
        // Recommended here means at least 5000 sales.
        pagedDeals(request, response, dealsWhere(context, request, [](base::Value const& deal) { return deal["sales_count"].toInt64() >= 5000; }));
    });
    server.Get("/v2/guang/deals", [&context](httplib::Request const& request, httplib::Response& response) {
        // A tag_id of 0, or an absent or malformed one, lists every deal.
        auto const tag = queryNumber(request, "tag_id", 0);
        pagedDeals(request, response, dealsWhere(context, request, [tag](base::Value const& deal) {
            return tag == 0 || deal["tao_tag_id"].toInt64() == tag;
        }));
    });
    server.Get("/v3/guang/ids", [&context](httplib::Request const& request, httplib::Response& response) {
        base::Value ids = base::Array();
        for (auto const& piece : base::split(parameter(request, "ids"), ","))
            ids.mutableArray().push_back(piece.empty() || piece.size() > 9 || piece.find_first_not_of("0123456789") != std::string::npos ? 0 : std::stoll(piece));
        pagedDeals(request, response, dealsWhere(context, request, [&ids](base::Value const& deal) { return hasId(ids, deal["id"].toInt64()); }));
    });
    server.Get("/v4/search", [&context](httplib::Request const& request, httplib::Response& response) {
        search(context, request, response);
    });
    server.Get("/v2/suggestion", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const words = parameter(request, "q");
        base::Array list;
        // The count drops by a quarter per stored suggestion, skipped words included, so it
        // depends on position: 320, 240, 180, 135, 101.
        long long count = 320;
        for (auto const& word : wireless(context)["suggestions"].array()) {
            if (word.toText().find(words) != std::string::npos)
                list.push_back(base::Dictionary { { "word", word }, { "count", count } });
            count = count * 3 / 4;
        }
        replyJson(response, list);
    });
    server.Get("/v5/tags", [&context](httplib::Request const&, httplib::Response& response) {
        replyJson(response, context.data("deals")["tags"]);
    });
    server.Get("/v2/brand/branddeals", [&context](httplib::Request const& request, httplib::Response& response) {
        replyJson(response, base::Dictionary { { "meta", base::Dictionary { { "has_next", 0 } } }, { "objects", brandSections(context, request) } });
    });
    server.Get("/recharge", [&context](httplib::Request const&, httplib::Response& response) {
        replyJson(response, base::Dictionary { { "status", 1 }, { "data", wireless(context)["recharge"] } });
    });
    server.Get(R"(/recharge/(\d{1,4}))", [&context](httplib::Request const& request, httplib::Response& response) {
        // The pattern allows at most four digits, so stoll cannot fail. The first offer with that
        // faceValue answers.
        auto const face = std::stoll(request.matches[1]);
        for (auto const& offer : wireless(context)["recharge"].array()) {
            if (offer["faceValue"].toInt64() != face)
                continue;
            // The mobile parameter is echoed unchecked, and area is fixed text.
            return replyJson(response,
                base::Dictionary {
                    { "status", 1 },
                    { "faceValue", face },
                    { "price", offer["price"] },
                    { "mobile", parameter(request, "mobile") },
                    { "area", "北京移动" },
                });
        }
        replyJson(response, base::Dictionary { { "status", 0 }, { "message", "没有这个面值" } }, 404);
    });
}

// The company API host: the recommended apps and the deals of a pushed topic.
void addWirelessCompanyRoutes(Server& server, Context& context)
{
    server.Get("/recommendv2/api/v1/recommendv2/", [&context](httplib::Request const&, httplib::Response& response) {
        base::Array apps;
        for (auto const& app : wireless(context)["apps"].array()) {
            // Each app record is copied whole before pic and ios_link are added, the link built
            // from the app's id.
            auto reply = app;
            reply.set("pic", context.baseUrl("static") + "/" + app["picture"].toText() + "_114x114.png");
            reply.set("ios_link", base::format("itms-apps://itunes.apple.com/app/id%lld", app["id"].toInt64()));
            apps.push_back(std::move(reply));
        }
        replyJson(response, base::Dictionary { { "objects", std::move(apps) } });
    });
    // The topic as an advert record and its deals as a list, so both readers of the path find theirs.
    server.Get("/pushv3/topic", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const& topic = wireless(context)["topic"];
        // The deals are those whose id appears in the topic's ids, kept in the deals list's order.
        auto deals = dealsWhere(context, request, [&topic](base::Value const& deal) { return hasId(topic["ids"], deal["id"].toInt64()); });
        replyJson(response,
            base::Dictionary {
                { "id", topic["id"] },
                { "type", topic["type"] },
                { "title", topic["title"] },
                { "message", topic["message"] },
                { "data", topic["id"] },
                { "imgurl", sizedPictureUrl(context, topic["picture"], "640x240") },
                { "show_model", 0 },
                { "meta", base::Dictionary { { "has_next", 0 } } },
                { "objects", std::move(deals) },
            });
    });
}

// The main web site: a deal's subscription for the day.
void addWirelessWebRoutes(Server& server, Context&)
{
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const& message) {
        // Refusals on this host carry status 0 and the message, with HTTP 400.
        replyJson(response, base::Dictionary { { "status", 0 }, { "message", message } }, 400);
    });
    server.Post("/cn/deal_subscibe", [](httplib::Request const& request, httplib::Response& response) {
        auto const date = parameter(request, "date");
        // date must be exactly eight digits, and its value is not otherwise checked; dealId is
        // echoed unchecked.
        if (date.size() != 8 || date.find_first_not_of("0123456789") != std::string::npos)
            return replyJson(response, base::Dictionary { { "status", 0 }, { "message", "日期不对" } }, 400);
        replyJson(response, base::Dictionary { { "status", 1 }, { "dealId", parameter(request, "dealId") }, { "date", date } });
    });
}

// The buy API host: the phone-recharge records.
void addRechargeRecordRoutes(Server& server, Context& context)
{
    server.Get("/orders/get_order_list", [&context](httplib::Request const&, httplib::Response& response) {
        // The records come straight from the data with hasNext 0, whatever the request asks.
        replyJson(response, base::Dictionary { { "data", wireless(context)["rechargeRecords"] }, { "hasNext", 0 } });
    });
}

// The single-sign-on host: the sign-in test by ticket.
void addSignOnTestRoutes(Server& server, Context&)
{
    server.Get("/m/login", [](httplib::Request const& request, httplib::Response& response) {
        // Any non-empty ticket signs in; its value is not checked.
        if (parameter(request, "ticket").empty())
            return replyJson(response, base::Dictionary { { "status", 0 }, { "message", "缺少票据" } }, 401);
        replyJson(response, base::Dictionary { { "status", 1 }, { "message", "登录成功" } });
    });
}

} // namespace standin
