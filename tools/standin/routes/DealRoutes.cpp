/*
 * Serves the main API host's deal list, recommended tags, client id and home settings, the
 * envelope host's deal list, and the user host's favourite deals and shops, all drawn from the
 * "deals" catalogue. Deal ids go through dealsReply, which looks each one up with sampleDeal and
 * shapes it with dealReply, whose pictures and links come from the Context's base URLs; pageOf
 * then slices the result by the request's page parameters. Favourites sit in kept state keyed by
 * favouritesUser and are read or changed only inside withFavourites. The last three functions
 * expose dealReply, dealsReply and pagedDeals to other route groups.
 */
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/KeptState.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/DealReplies.h"
#include "tools/standin/routes/PassportUsers.h"
#include "tools/standin/routes/Routes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <httplib.h>
#include <string>
#include <vector>

namespace standin {

namespace {

// The catalogue of data/deals.json.
base::Value const& catalogue(Context& context)
{
    return context.data("deals");
}

// The numbers of a comma-separated list, in order; pieces that are not numbers are left out.
std::vector<long long> idList(std::string const& text)
{
    std::vector<long long> ids;
    // For example "1,a,,3" gives [1, 3]; duplicates are kept, in order.
    for (auto const& piece : base::split(text, ",")) {
        if (!piece.empty() && piece.find_first_not_of("0123456789") == std::string::npos)
            ids.push_back(std::stoll(piece));
    }
    return ids;
}

int intParameter(httplib::Request const& request, char const* name, int fallback)
{
    auto text = parameter(request, name);
    // An empty value, a non-digit value or one longer than 6 digits gives the fallback; "0" is
    // raised to 1 by the max, so page and per_page are never below 1.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6)
        return fallback;
    return std::max(1, std::stoi(text));
}

// One page of a list, by "page" (from 1) and "per_page" (or "pageset"), with its "meta".
struct Page {
    base::Array items;
    base::Value meta;
};

Page pageOf(base::Array const& all, httplib::Request const& request)
{
    int page = intParameter(request, "page", 1);
    // per_page wins over pageset, and pageset over the default of 20.
    int perPage = intParameter(request, "per_page", intParameter(request, "pageset", 20));
    // With 45 items, page 3 and 20 per page: first = min(45, 40) = 40 and last = min(45, 60) = 45,
    // so 5 items and has_next 0. A page past the end clamps first to the size and gives no items.
    std::size_t first = std::min(all.size(), static_cast<std::size_t>(page - 1) * perPage);
    std::size_t last = std::min(all.size(), first + perPage);
    Page result;
    result.items.assign(all.begin() + static_cast<std::ptrdiff_t>(first), all.begin() + static_cast<std::ptrdiff_t>(last));
    // "total" counts the whole list, not just this page.
    result.meta = base::Dictionary {
        { "has_next", last < all.size() ? 1 : 0 },
        { "page", page },
        { "per_page", perPage },
        { "total", static_cast<long long>(all.size()) },
    };
    return result;
}

// The shop of a deal as the API sends it.
base::Value shopReply(base::Value const& shop, Context& context)
{
    auto id = shop["id"].toInt64();
    // The shop's page and 80x80 logo are built from its id, on the mobile web and static hosts.
    return base::Dictionary {
        { "id", id },
        { "click_url", base::format("%s/shop/%lld", context.baseUrl("mobileWeb").c_str(), id) },
        { "items_count", shop["items_count"] },
        { "name", shop["name"] },
        { "pic_path", base::format("%s/shop/%lld/logo_80x80.png", context.baseUrl("static").c_str(), id) },
        { "rate", shop["rate"] },
        { "credibility", shop["credibility"] },
    };
}

// A deal as the API sends it: pictures on the static host, every size when the request says
// "image_type=all" (else the list picture alone), WebP names when it says "image_model=webp".
base::Value dealReply(base::Value const& deal, Context& context, httplib::Request const& request)
{
    auto id = deal["id"].toInt64();
    // The deal's "picture" value is a folder on the static host; each size is a file inside it.
    auto picture = context.baseUrl("static") + "/" + deal["picture"].toText();
    // Any image_model other than "webp" gives JPEG names.
    std::string extension = parameter(request, "image_model") == "webp" ? "webp" : "jpg";
    auto size = [&](char const* name, int pixels) {
        return base::format("%s/%s_%dx%d.%s", picture.c_str(), name, pixels, pixels, extension.c_str());
    };
    // By default image_url is one string, e.g. <static>/<picture>/normal_310x310.jpg; with
    // image_type=all it becomes a dictionary of six sizes.
    base::Value image = size("normal", 310);
    if (parameter(request, "image_type") == "all") {
        image = base::Dictionary {
            { "big", size("big", 640) },
            { "normal", size("normal", 310) },
            { "small", size("small", 160) },
            { "hd1", size("hd1", 480) },
            { "hd2", size("hd2", 640) },
            { "hd3", size("hd3", 800) },
        };
    }
    auto mobile = context.baseUrl("mobileWeb");
    // Most fields are copied from the catalogue as they are; the URLs, url_name and zid are
    // derived from the id.
    base::Dictionary reply {
        { "id", id },
        { "title", deal["title"] },
        { "short_title", deal["short_title"] },
        { "image_url", image },
        { "price", deal["price"] },
        { "list_price", deal["list_price"] },
        { "begin_time", deal["begin_time"] },
        { "expire_time", deal["expire_time"] },
        { "recommender_id", deal["recommender_id"] },
        { "recommend_reason", deal["recommend_reason"] },
        { "hot_label", deal["hot_label"] },
        { "oos", deal["oos"] },
        { "product_type", deal["product_type"] },
        { "vip", deal["vip"] },
        { "baoyou", deal["baoyou"] },
        { "fanjifen", deal["fanjifen"] },
        { "huiyuangou", deal["huiyuangou"] },
        { "zhuanxiang", deal["zhuanxiang"] },
        { "promotion", deal["promotion"] },
        { "today", deal["today"] },
        { "dealDescTopTip", deal["dealDescTopTip"] },
        { "scores", deal["scores"] },
        { "deal_url", deal["source_type"].toInt64() == 1 ? base::format("%s/product/%lld", context.baseUrl("h5Order").c_str(), id) : base::format("%s?id=%lld", context.baseUrl("dealOutLink").c_str(), id) },
        { "wap_url", base::format("%s/deal/%lld", mobile.c_str(), id) },
        { "detail_url", base::format("%s/deal/%lld/detail", mobile.c_str(), id) },
        { "share_url", base::format("%s/s/%lld", mobile.c_str(), id) },
        { "image_share", base::format("%s/share_310x310.jpg", picture.c_str()) },
        { "url_name", base::format("deal-%lld", id) },
        { "pic_width", 310 },
        { "pic_height", 310 },
        { "tao_tag_id", deal["tao_tag_id"] },
        { "sales_count", deal["sales_count"] },
        { "shop_type", deal["shop_type"] },
        { "shop", shopReply(deal["shop"], context) },
        { "source_type", deal["source_type"].toInt64() },
        { "zid", base::format("z%lld", id) },
    };
    return reply;
}

// Ids the catalogue lacks are skipped, the rest keep the given order, and a repeated id yields a
// repeated deal.
base::Array dealsReply(std::vector<long long> const& ids, Context& context, httplib::Request const& request)
{
    base::Array deals;
    for (auto id : ids) {
        if (auto const* deal = context.sampleDeal(id))
            deals.push_back(dealReply(*deal, context, request));
    }
    return deals;
}

// Every catalogue deal's id, in catalogue order; used by /v3/deals when no "ids" parameter is
// given.
std::vector<long long> allDealIds(Context& context)
{
    std::vector<long long> ids;
    for (auto const& deal : catalogue(context)["deals"].array())
        ids.push_back(deal["id"].toInt64());
    return ids;
}

// Converts a JSON array of ids to numbers; numberList below converts them back for record and
// replies.
std::vector<long long> numbers(base::Value const& list)
{
    std::vector<long long> ids;
    for (auto const& id : list.array())
        ids.push_back(id.toInt64());
    return ids;
}

base::Array numberList(std::vector<long long> const& ids)
{
    base::Array list;
    for (auto id : ids)
        list.emplace_back(id);
    return list;
}

void pagedDeals(httplib::Response& response, base::Array const& deals, httplib::Request const& request)
{
    auto page = pageOf(deals, request);
    replyJson(response, base::Dictionary { { "meta", page.meta }, { "objects", page.items } });
}

// The device the app's User-Agent names: "kdbz|<app>|<device id>|<platform>|<version>|<partner>".
std::string deviceOfUserAgent(httplib::Request const& request)
{
    // For "kdbz|app|D1|ios|5.0|x" the device is "D1"; fewer than three fields, or a first field
    // other than "kdbz", gives an empty string.
    auto const fields = base::split(request.get_header_value("User-Agent"), "|");
    return fields.size() >= 3 && fields[0] == "kdbz" ? fields[2] : std::string();
}

// The user a favourites request speaks for. The app's favourites requests name no user: they
// carry the phone's cookies (the passport's session cookie reaches only HTTPS hosts) and the
// User-Agent with the device id. So: the account of the passport session the request names (its
// session cookie, else an "access_token"), else the account signed in on the User-Agent's device;
// else the token as given, else that device, else one shared guest.
std::string favouritesUser(Context& context, httplib::Request const& request)
{
    // The session cookie wins over an access_token parameter; a known account in either gives
    // "user:<id>".
    auto token = passportSessionCookie(request);
    if (token.empty())
        token = parameter(request, "access_token");
    if (auto account = passportUserByToken(context, token))
        return "user:" + (*account)["id"].toText();
    auto const device = deviceOfUserAgent(request);
    if (auto account = passportUserSignedInOn(context, device))
        return "user:" + std::to_string(*account);
    // An unknown token is used as the key as it stands, with no prefix, so it only matches later
    // requests carrying the same token.
    if (!token.empty())
        return token;
    return device.empty() ? "guest" : "device:" + device;
}

// A user's favourite deals and shops, kept by the servers (the store's "favourites").
struct Favourites {
    std::vector<long long> deals;
    std::vector<long long> shops;

    // Called when the kept state is loaded; record is its inverse for saving.
    void restore(Context&, std::string const&, base::Value const& kept)
    {
        deals = numbers(kept["deals"]);
        shops = numbers(kept["shops"]);
    }
    base::Value record() const { return base::Dictionary { { "deals", numberList(deals) }, { "shops", numberList(shops) } }; }
};

template<class Use>
auto withFavourites(Context& context, httplib::Request const& request, Use&& use)
{
    // The user key is worked out again on every call, so the same phone can land on different
    // lists before and after signing in.
    return withKeptUser<Favourites>(context, "favourites", favouritesUser(context, request), std::forward<Use>(use));
}

enum class Kind { Deals,
    Shops };

// Returns a reference, so changes made inside withFavourites act on the kept list itself.
std::vector<long long>& listOf(Favourites& favourites, Kind kind)
{
    return kind == Kind::Deals ? favourites.deals : favourites.shops;
}

// The shops of the sample deals, each once.
base::Array shopsReply(std::vector<long long> const& ids, Context& context)
{
    // Ids that sampleShop does not find are left out; order and repeats follow the ids.
    base::Array shops;
    for (auto id : ids) {
        if (auto const* shop = context.sampleShop(id))
            shops.push_back(shopReply(*shop, context));
    }
    return shops;
}

// Adds (or removes) ids; 201 when the list changed, 409 when everything was done already.
void changeFavourites(Context& context, httplib::Request const& request, httplib::Response& response, Kind kind,
    std::vector<long long> const& ids, bool add)
{
    // An empty list, including an id path or parameter with no numeric pieces, is refused with 400
    // before any state is touched.
    if (ids.empty()) {
        replyJson(response, base::Dictionary { { "status", 400 }, { "message", "缺少收藏的编号" } }, 400);
        return;
    }
    bool changed = withFavourites(context, request, [&](Favourites& favourites) {
        auto& list = listOf(favourites, kind);
        bool any = false;
        for (auto id : ids) {
            auto at = std::find(list.begin(), list.end(), id);
            if (add && at == list.end()) {
                // New ids go to the front, so the list runs newest first. With [5], adding [5, 7]
                // gives [7, 5] and 201; adding [5] again gives 409.
                list.insert(list.begin(), id);
                any = true;
            } else if (!add && at != list.end()) {
                // Removes one occurrence only; the add path never inserts duplicates, so one is
                // enough.
                list.erase(at);
                any = true;
            }
        }
        return any;
    });
    if (changed)
        replyJson(response, base::Dictionary { { "status", 201 }, { "message", add ? "收藏成功" : "已取消收藏" } }, 201);
    else
        replyJson(response, base::Dictionary { { "status", 409 }, { "message", add ? "已经收藏过了" : "没有这些收藏" } }, 409);
}

void listFavourites(Context& context, httplib::Request const& request, httplib::Response& response, Kind kind)
{
    // Copies the list out of the lock before building the reply.
    auto ids = withFavourites(context, request, [&](Favourites& favourites) { return listOf(favourites, kind); });
    char const* key = kind == Kind::Deals ? "deals" : "shops";
    // resultMode=ids returns every stored id, unpaged, including ids the catalogue lacks.
    if (parameter(request, "resultMode") == "ids") {
        replyJson(response, base::Dictionary { { key, numberList(ids) }, { "total", static_cast<long long>(ids.size()) } });
        return;
    }
    auto all = kind == Kind::Deals ? dealsReply(ids, context, request) : shopsReply(ids, context);
    auto page = pageOf(all, request);
    // Here "total" counts only the ids that resolved to catalogue entries, so it can be smaller
    // than the stored list.
    replyJson(response, base::Dictionary { { key, page.items }, { "has_next", page.meta["has_next"] }, { "total", static_cast<long long>(all.size()) } });
}

} // namespace

// The deal API of the main API host: deal lists and details, recommended tags, the client id
// and the home settings.
void addDealRoutes(Server& server, Context& context)
{
    server.Get("/v3/deals", [&context](httplib::Request const& request, httplib::Response& response) {
        // An "ids" parameter that is present but empty gives an empty list, not the whole
        // catalogue.
        auto ids = request.has_param("ids") ? idList(parameter(request, "ids")) : allDealIds(context);
        pagedDeals(response, dealsReply(ids, context, request), request);
    });
    server.Get("/v3/tags/recommend", [&context](httplib::Request const&, httplib::Response& response) {
        replyJson(response, catalogue(context)["tags"]);
    });
    server.Get("/v1/cn/get_cid", [](httplib::Request const& request, httplib::Response& response) {
        // 32-bit FNV-1a over the device_id bytes, so a device always gets the same cid; an empty
        // device_id gives "mr811c9dc5".
        std::uint32_t hash = 2166136261u;
        for (unsigned char c : parameter(request, "device_id"))
            hash = (hash ^ c) * 16777619u;
        replyJson(response, base::Dictionary { { "status", 200 }, { "cid", base::format("mr%08x", hash) } });
    });
    server.Get("/v3/homesetting", [&context](httplib::Request const&, httplib::Response& response) {
        replyJson(response, catalogue(context)["homesetting"]);
    });
}

// The envelope host's deal list of the deals bought with red envelopes (the brand sales are in
// routes/BrandRoutes.cpp); with MIRELLE_STANDIN_ODD_DEALS=1 it begins with the sample's broken rows.
void addEnvelopeDealRoutes(Server& server, Context& context)
{
    server.Get("/api/v2/deals", [&context](httplib::Request const& request, httplib::Response& response) {
        auto deals = dealsReply(numbers(catalogue(context)["envelopeDeals"]), context, request);
        // MIRELLE_STANDIN_ODD_DEALS=1 puts the sample's broken rows first, as they stand.
        if (char const* odd = std::getenv("MIRELLE_STANDIN_ODD_DEALS"); odd && std::string(odd) == "1") {
            // The odd rows are inserted raw, not shaped by dealReply, and count toward paging and
            // "total".
            auto const& rows = catalogue(context)["oddDeals"].array();
            deals.insert(deals.begin(), rows.begin(), rows.end());
        }
        pagedDeals(response, deals, request);
    });
}

// The favourite deals and shops on the user API host, kept per account (favouritesUser).
void addFavoriteRoutes(Server& server, Context& context)
{
    // Refusals on these routes answer status 400 with the message, matching changeFavourites' own
    // 400 reply.
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const& message) {
        replyJson(response, base::Dictionary { { "status", 400 }, { "message", message } }, 400);
    });
    server.Post("/cn/favorites", [&context](httplib::Request const& request, httplib::Response& response) {
        changeFavourites(context, request, response, Kind::Deals, idList(parameter(request, "dealId")), true);
    });
    server.Post(R"(/cn/favorites/([^/]+))", [&context](httplib::Request const& request, httplib::Response& response) {
        // Removal is a POST with the ids in the path; the segment may be a comma list such as
        // "3,8".
        changeFavourites(context, request, response, Kind::Deals, idList(request.matches[1]), false);
    });
    server.Get("/cn/favorites", [&context](httplib::Request const& request, httplib::Response& response) {
        listFavourites(context, request, response, Kind::Deals);
    });
    server.Post("/cn/shop_concerns", [&context](httplib::Request const& request, httplib::Response& response) {
        changeFavourites(context, request, response, Kind::Shops, idList(parameter(request, "shopId")), true);
    });
    server.Post(R"(/cn/shop_concerns/([^/]+))", [&context](httplib::Request const& request, httplib::Response& response) {
        changeFavourites(context, request, response, Kind::Shops, idList(request.matches[1]), false);
    });
    server.Get("/cn/shop_concerns", [&context](httplib::Request const& request, httplib::Response& response) {
        listFavourites(context, request, response, Kind::Shops);
    });
}

} // namespace standin

namespace standin {

// A thin wrapper so other route groups get the same deal shape without reaching the anonymous
// namespace.
base::Value apiDealReply(base::Value const& deal, Context& context, httplib::Request const& request)
{
    return dealReply(deal, context, request);
}

base::Array apiDealsReply(std::vector<long long> const& ids, Context& context, httplib::Request const& request)
{
    return dealsReply(ids, context, request);
}

void replyPage(httplib::Response& response, base::Array const& all, httplib::Request const& request)
{
    // Any array can be paged this way, not just deals, with the same {"meta", "objects"} shape.
    pagedDeals(response, all, request);
}

} // namespace standin
