#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/DealReplies.h"
#include "tools/standin/routes/Routes.h"

#include <algorithm>
#include <httplib.h>
#include <string>
#include <vector>

namespace standin {

namespace {

// The brand sales of data/brands.json.
base::Value const& brands(Context& context)
{
    return context.data("brands");
}

std::vector<long long> dealIds(base::Value const& brand)
{
    std::vector<long long> ids;
    for (auto const& id : brand["deals"].array())
        ids.push_back(id.toInt64());
    return ids;
}

// How many deals a section shows: "counts" when it is a small number, else 2.
std::size_t sectionDeals(httplib::Request const& request)
{
    auto text = parameter(request, "counts");
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
        return 2;
    return static_cast<std::size_t>(std::stoi(text));
}

// One brand as a section of the brand list: its card's texts, its logo on the static host and
// its first deals.
base::Value sectionReply(base::Value const& brand, Context& context, httplib::Request const& request)
{
    auto ids = dealIds(brand);
    ids.resize(std::min(ids.size(), sectionDeals(request)));
    return base::Dictionary {
        { "id", brand["id"] },
        { "name", brand["name"] },
        { "discount", brand["discount"] },
        { "logo_image", context.baseUrl("static") + "/" + brand["logo"].toText() + "/logo_120x60.png" },
        { "today", brand["today"] },
        { "deal_counts", static_cast<long long>(brand["deals"].count()) },
        { "end_time", brand["end_time"] },
        { "deals", apiDealsReply(ids, context, request) },
    };
}

} // namespace

// The envelope host's brand sales: the brands of a category ("tag", every brand when empty) a
// page at a time, and the deals of one brand ("brand_id").
void addBrandRoutes(Server& server, Context& context)
{
    server.Get("/api/v1/brand/branddeals", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const tag = parameter(request, "tag");
        base::Array sections;
        for (auto const& brand : brands(context)["brands"].array()) {
            if (tag.empty() || brand["tag"].toText() == tag)
                sections.push_back(sectionReply(brand, context, request));
        }
        replyPage(response, sections, request);
    });
    server.Get("/api/v1/brand/getdealsbyid", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const id = parameter(request, "brand_id");
        std::vector<long long> ids;
        for (auto const& brand : brands(context)["brands"].array()) {
            if (!id.empty() && brand["id"].toText() == id)
                ids = dealIds(brand);
        }
        replyPage(response, apiDealsReply(ids, context, request), request);
    });
}

} // namespace standin
