/*
 * Serves the older deal API, the banners, the hot-deal lists and the update check from the sample
 * data Context holds ("older" and "deals"), with every address built from the host roles' base
 * URLs. Each sample deal is reshaped by olderDeal into the older API's form, split into today's
 * and coming deals by its "today" flag, and then paged or sliced per request. The list handlers
 * rebuild their lists from the data on every request. offeredSoft feeds the check-config, update
 * and download-page routes, so all of them report the same version and download address.
 */
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/Routes.h"

#include <cstdlib>

#include <algorithm>
#include <httplib.h>
#include <map>
#include <string>

namespace standin {

namespace {

base::Value const& older(Context& context)
{
    return context.data("older");
}

// The deals array inside the "deals" sample data; its order is the order every list below keeps.
base::Array const& allDeals(Context& context)
{
    return context.data("deals")["deals"].array();
}

// A number parameter of at most six digits, else the fallback.
long long number(httplib::Request const& request, char const* name, long long fallback)
{
    auto text = parameter(request, name);
    // Empty text, more than six characters, or any non-digit (a sign, a space, a decimal point)
    // gives the fallback. At most six digits keeps std::stoll in range, so "007" gives 7 and "-5"
    // gives the fallback.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return fallback;
    return std::stoll(text);
}

// A deal as the older API sends it: every picture size on the static host, the shop with its
// credit symbol, links on the mobile site.
base::Value olderDeal(base::Value const& deal, Context& context)
{
    auto const id = deal["id"].toInt64();
    // The deal's picture folder on the static host. size() adds "<name>_<px>x<px>.jpg", so a
    // picture "p1" gives ".../p1/normal_310x310.jpg", the same address the marketplace page uses.
    auto const picture = context.baseUrl("static") + "/" + deal["picture"].toText();
    auto const mobile = context.baseUrl("mobileWeb");
    auto size = [&](char const* name, int pixels) {
        return base::format("%s/%s_%dx%d.jpg", picture.c_str(), name, pixels, pixels);
    };
    auto const& shop = deal["shop"];
    auto const shopId = shop["id"].toInt64();
    // Most fields are passed on as the sample data has them. The deal and shop ids are read as
    // integers, and the deal, mobile and shop addresses are built from them. deal_url leads to the
    // out link, which redirects to the marketplace page of the same id.
    return base::Dictionary {
        { "id", id },
        { "title", deal["title"] },
        { "image_url",
            base::Dictionary {
                { "big", size("big", 640) },
                { "normal", size("normal", 310) },
                { "small", size("small", 160) },
                { "hd1", size("hd1", 480) },
                { "hd2", size("hd2", 640) },
                { "hd3", size("hd3", 800) },
                { "hd4", size("hd4", 960) },
                { "hd5", size("hd5", 1080) },
            } },
        { "recommender_id", deal["recommender_id"] },
        { "recommend_reason", deal["recommend_reason"] },
        { "begin_time", deal["begin_time"] },
        { "expire_time", deal["expire_time"] },
        { "deal_url", base::format("%s?id=%lld", context.baseUrl("dealOutLink").c_str(), id) },
        { "wap_url", base::format("%s/deal/%lld", mobile.c_str(), id) },
        { "share_url", base::format("%s/s/%lld", mobile.c_str(), id) },
        { "url_name", base::format("deal-%lld", id) },
        { "hot_label", deal["hot_label"] },
        { "list_price", deal["list_price"] },
        { "price", deal["price"] },
        { "oos", deal["oos"] },
        { "product_type", deal["product_type"] },
        { "vip", deal["vip"] },
        { "baoyou", deal["baoyou"] },
        { "fanjifen", deal["fanjifen"] },
        { "huiyuangou", deal["huiyuangou"] },
        { "zhuanxiang", deal["zhuanxiang"] },
        { "dealDescTopTip", deal["dealDescTopTip"] },
        { "shop",
            base::Dictionary {
                { "id", shopId },
                { "click_url", base::format("%s/shop/%lld", mobile.c_str(), shopId) },
                { "items_count", shop["items_count"] },
                { "name", shop["name"] },
                { "pic_path", base::format("%s/shop/%lld/logo_80x80.png", context.baseUrl("static").c_str(), shopId) },
                { "rate", shop["rate"] },
                { "credibility", shop["credibility"] },
            } },
    };
}

// The deals on sale today, or those still to come.
base::Array dealsOfDay(Context& context, bool today)
{
    base::Array deals;
    for (auto const& deal : allDeals(context)) {
        // Only deals whose "today" flag equals `today` are kept, in data order, each already in
        // the older API's form.
        if (deal["today"].toBool() == today)
            deals.push_back(olderDeal(deal, context));
    }
    return deals;
}

base::Array slice(base::Array const& all, long long first, long long count)
{
    // Clamps both ends to the list: a negative first or count counts as 0, and a first past the
    // end gives an empty list. With 5 deals, first 3 and count 20, begin is 3 and end is 5, so two
    // deals come back.
    auto const begin = std::min<std::size_t>(all.size(), static_cast<std::size_t>(std::max(0LL, first)));
    auto const end = std::min<std::size_t>(all.size(), begin + static_cast<std::size_t>(std::max(0LL, count)));
    return base::Array(all.begin() + static_cast<std::ptrdiff_t>(begin), all.begin() + static_cast<std::ptrdiff_t>(end));
}

// One page of a list by "page" (from 1) and the page-size parameter.
base::Array page(base::Array const& all, httplib::Request const& request, char const* sizeName)
{
    // The page size defaults to 20 and is at least 1, and page 0 counts as page 1. Page 3 of size
    // 20 slices from index 40, taking 20. Both values are at most 999999, so the product fits in a
    // long long.
    auto const size = std::max(1LL, number(request, sizeName, 20));
    auto const index = std::max(1LL, number(request, "page", 1));
    return slice(all, (index - 1) * size, size);
}

base::Value banners(Context& context)
{
    // Each banner of the "older" data gets its picture in seven fixed sizes. wap_url joins the
    // mobile base and the banner's "page" exactly as written, with no slash added, and is "" when
    // "page" is not text.
    auto const pictures = context.baseUrl("static");
    auto const mobile = context.baseUrl("mobileWeb");
    base::Array list;
    for (auto const& banner : older(context)["banners"].array()) {
        auto const picture = pictures + "/" + banner["picture"].toText();
        base::Array children;
        // Child topics carry only their type, title, value and a 300x300 picture.
        for (auto const& child : banner["child_topics"].array()) {
            children.push_back(base::Dictionary {
                { "banner_type", child["banner_type"] },
                { "title", child["title"] },
                { "value", child["value"] },
                { "image_ios_url", pictures + "/" + child["picture"].toText() + "_300x300.jpg" },
            });
        }
        list.push_back(base::Dictionary {
            { "id", banner["id"] },
            { "banner_type", banner["banner_type"] },
            { "title", banner["title"] },
            { "value", banner["value"] },
            { "deal_url", "" },
            { "wap_url", banner["page"].isText() ? mobile + banner["page"].text() : std::string() },
            { "image_largest_ios_url", picture + "_640x240.jpg" },
            { "image_middle_ios_url", picture + "_480x180.jpg" },
            { "image_little_ios_url", picture + "_320x120.jpg" },
            { "image_big_ios_url", picture + "_1024x384.jpg" },
            { "image_largest_ios_url2", picture + "_640x320.jpg" },
            { "image_middle_ios_url2", picture + "_480x240.jpg" },
            { "image_little_ios_url2", picture + "_320x160.jpg" },
            { "status", 1 },
            { "ext", "" },
            { "url_name", base::format("banner-%lld", banner["id"].toInt64()) },
            { "show_model", banner["show_model"] },
            { "detail", banner["detail"] },
            { "child_topics", std::move(children) },
        });
    }
    return list;
}

// The hot-deal lists: today's deals on sale, the others coming, by "limit" and "offset".
void hotDeals(httplib::Request const& request, httplib::Response& response, Context& context, bool selling)
{
    // Both lists are always built, because the reply gives both counts whichever list it carries.
    // These lists are cut by "offset" and "limit" rather than by page.
    auto const onSale = dealsOfDay(context, true);
    auto const coming = dealsOfDay(context, false);
    auto const& list = selling ? onSale : coming;
    replyJson(response,
        base::Dictionary {
            { "sellingCount", static_cast<long long>(onSale.size()) },
            { "toSellCount", static_cast<long long>(coming.size()) },
            { "deals", slice(list, number(request, "offset", 0), number(request, "limit", 20)) },
        });
}

} // namespace

// The app-update record. MIRELLE_STANDIN_OFFER_VERSION (e.g. "1.2.0") offers that version
// instead of the data's, so the update prompt can be seen. Its download address is the page on
// the maker's site over HTTPS (the single sign-on host's server), as the app opens no other.
static base::Value offeredSoft(Context& context)
{
    // The download address always becomes the page that addDownloadPageRoutes serves on the sso
    // host. The data's version is kept unless the variable is set and non-empty.
    auto soft = older(context)["checkconfig"]["soft"];
    soft.set("url", context.baseUrl("sso") + "/download/mirelle.html");
    if (char const* offered = std::getenv("MIRELLE_STANDIN_OFFER_VERSION"); offered && *offered)
        soft.set("version", std::string(offered));
    return soft;
}

// The update check of the company API host: the update record, and the latest version as the
// update checker reads it.
void addUpdateRoutes(Server& server, Context& context)
{
    server.Get("/api/checkconfig/v3/soft", [&context](httplib::Request const&, httplib::Response& response) {
        replyJson(response, base::Dictionary { { "soft", offeredSoft(context) } });
    });
    // Only four fields of the update record go into this reply.
    server.Get("/update/latest.json", [&context](httplib::Request const&, httplib::Response& response) {
        auto soft = offeredSoft(context);
        replyJson(response,
            base::Dictionary { { "version", soft["version"] }, { "min_version", soft["min_version"] },
                { "description", soft["description"] }, { "url", soft["url"] } });
    });
}

// The page the update record's download address names, which the phone's browser opens after
// "立即升级": the version offered, what is new in it, and the store's link.
void addDownloadPageRoutes(Server& server, Context& context)
{
    server.Get("/download/mirelle.html", [&context](httplib::Request const&, httplib::Response& response) {
        auto const soft = offeredSoft(context);
        auto const description = soft["description"].toText();
        std::string notes;
        // One list item per non-empty line of the description, each escaped; blank lines, such as
        // one from a trailing newline, add nothing.
        for (auto const& note : base::split(description, "\n"))
            if (!note.empty())
                notes += "<li>" + base::escapeMarkup(note) + "</li>";
        auto const body = "<h1 id=\"version\">米瑞乐 " + base::escapeMarkup(soft["version"].toText()) + "</h1><ul id=\"notes\">" + notes
            + "</ul><p><a id=\"store\" href=\"" + base::escapeMarkup(context.baseUrl("appStore")) + "\">前往 App Store 下载</a></p>";
        replyHtml(response, htmlPage("下载米瑞乐", body));
    });
}

// The older deal API of the main API host: the check-config reply, the day's and tomorrow's
// deal files, deals by id, the category file and the banners.
void addOlderDealRoutes(Server& server, Context& context)
{
    server.Get("/api/checkconfig/v3", [&context](httplib::Request const&, httplib::Response& response) {
        // The data's check-config reply, with its "soft" replaced by the offered record and its
        // tips taken from the context.
        auto reply = older(context)["checkconfig"];
        reply.set("soft", offeredSoft(context));
        reply.set("tips", context.configurationTips());
        replyJson(response, reply);
    });
    server.Get("/velmo/prdofcategory.json", [&context](httplib::Request const& request, httplib::Response& response) {
        // Today's deals, paged by "page" and "per_page_count"; the two routes below page the
        // coming deals, the second by "per_page".
        replyJson(response, page(dealsOfDay(context, true), request, "per_page_count"));
    });
    server.Get("/velmo/prdoftomorrow.json", [&context](httplib::Request const& request, httplib::Response& response) {
        replyJson(response, page(dealsOfDay(context, false), request, "per_page_count"));
    });
    server.Get("/v1/deals/tomorrow", [&context](httplib::Request const& request, httplib::Response& response) {
        replyJson(response, page(dealsOfDay(context, false), request, "per_page"));
    });
    server.Get("/v2/deals", [&context](httplib::Request const& request, httplib::Response& response) {
        base::Array deals;
        // The deals come in the order of the comma-separated ids, each matched against the decimal
        // form of every deal's id. An id given twice appears twice, and empty or unknown pieces
        // add nothing.
        for (auto const& piece : base::split(parameter(request, "ids"), ",")) {
            for (auto const& deal : allDeals(context)) {
                if (!piece.empty() && std::to_string(deal["id"].toInt64()) == piece)
                    deals.push_back(olderDeal(deal, context));
            }
        }
        // The total counts every matched deal before paging, so it can exceed the page's length.
        auto const all = deals.size();
        auto objects = page(deals, request, "per_page");
        replyJson(response,
            base::Dictionary {
                { "meta", base::Dictionary { { "total", static_cast<long long>(all) } } },
                { "objects", std::move(objects) },
            });
    });
    server.Get("/velmo/category.json", [&context](httplib::Request const&, httplib::Response& response) {
        base::Array categories;
        // The categories are the "tags" of the deals data, cut down to their id, name and
        // url_name.
        for (auto const& tag : context.data("deals")["tags"].array()) {
            categories.push_back(base::Dictionary {
                { "id", tag["id"] },
                { "category_name", tag["category_name"] },
                { "url_name", tag["url_name"] },
            });
        }
        replyJson(response, categories);
    });
    // Both banner paths answer with the same list.
    for (auto const* path : { "/velmo/bannerv2.json", "/velmo/hotbanner.json" }) {
        server.Get(path, [&context](httplib::Request const&, httplib::Response& response) {
            replyJson(response, banners(context));
        });
    }
}

// The older hot-deal lists of the user API host.
void addHotDealRoutes(Server& server, Context& context)
{
    // The list of deals on sale; the route below gives the coming ones, and both replies carry
    // both counts.
    server.Get("/deals/hot_deals", [&context](httplib::Request const& request, httplib::Response& response) {
        hotDeals(request, response, context, true);
    });
    server.Get("/deals/will_hot_deals", [&context](httplib::Request const& request, httplib::Response& response) {
        hotDeals(request, response, context, false);
    });
}

} // namespace standin
