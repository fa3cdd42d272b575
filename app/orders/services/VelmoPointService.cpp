/*
 * Implements the points shop: listing, detail and ordering of exchange, raffle and auction deals,
 * plus score-feedback orders, rule notices and the user's own orders. Each request method builds a
 * URL from the userApi or api host and percent-encoded parameters, or a POST form through field.
 * It hands these, with a reading lambda, to call, which packs them into a points_call::Call with
 * no service-method code. On a 2xx reply the reading lambda turns the reply, through the static
 * convert functions and record fill methods, into the dictionary the completion receives, mostly
 * {"items": [...]} or {"deal": record}. Order POSTs pass no reading, so their completion gets the
 * reply as parsed.
 */
#include "app/orders/services/VelmoPointService.h"

#include "app/orders/services/PointsCall.h"
#include "app/records/orders/PointsReading.h"
#include "app/records/orders/VelmoPointDetailDealVo.h"
#include "app/records/orders/VelmoPointOrderVo.h"
#include "app/records/orders/VelmoScoreFeedbackOrderVo.h"
#include "platform/base/Clock.h"

#include <cmath>

namespace app {

using points_call::host;
using points_call::part;
using points_reading::integer;

namespace {

std::string userApi()
{
    // The host table is read on each request, so a changed table takes effect on the next call.
    return host("userApi");
}

std::string mainApi()
{
    return host("api");
}

base::Value orDefault(base::Value const& value, char const* fallback)
{
    // A nil or null value becomes the fallback text; any other value, even an empty string, passes
    // through as it is.
    return value.isNilOrNull() ? base::Value(fallback) : value;
}

std::string number(base::Value const& value)
{
    // The value goes through integer, so the text holds only decimal digits and a sign and needs
    // no percent-encoding.
    return std::to_string(integer(value));
}

template<typename Record, typename Fill>
base::Array listOf(base::Value const& list, Fill fill)
{
    base::Array items;
    // A reply that is not an array gives an empty list rather than a failure.
    if (!list.isArray())
        return items;
    for (auto const& element : list.array()) {
        // Each element gets a new record filled by the given member function, such as
        // fillExchange, and is stored as a Value holding the shared record.
        auto record = std::make_shared<Record>();
        (record.get()->*fill)(element);
        items.push_back(base::Value(record));
    }
    return items;
}

base::Value items(base::Array list)
{
    // Wraps a list as the {"items": list} dictionary the list completions receive.
    return base::Dictionary { { "items", std::move(list) } };
}

// Sets one form field, from a parameter that is there.
void field(base::Dictionary& form, char const* name, base::Dictionary const& params, char const* key)
{
    auto const& value = params.get(key);
    if (!value.isNilOrNull())
        form.set(name, value);
}

} // namespace

std::shared_ptr<VelmoPointService> VelmoPointService::create()
{
    return std::shared_ptr<VelmoPointService>(new VelmoPointService);
}

std::string VelmoPointService::timeSp()
{
    // Whole seconds of the clock as decimal text, with the fraction dropped: 12.9 s gives "12". It
    // is used as the "time" query value on auction requests.
    return std::to_string(static_cast<long long>(std::floor(base::Clock::nowSeconds())));
}

base::Array VelmoPointService::convertToScoreFeedbackOrderList(base::Value const& reply)
{
    return VelmoScoreFeedbackOrderVo::listOf(reply);
}

base::Array VelmoPointService::convertToExchangeDealList(base::Value const& reply)
{
    return listOf<VelmoPointDetailExchangeDealVo>(reply, &VelmoPointDetailExchangeDealVo::fillExchange);
}

base::Array VelmoPointService::convertToRewardDealList(base::Value const& reply)
{
    return listOf<VelmoPointDetailRewardDealVo>(reply, &VelmoPointDetailRewardDealVo::fillReward);
}

base::Array VelmoPointService::convertToAuctionDealList(base::Value const& reply)
{
    // Auction deals sit under the reply's "deals" key, not at its top level.
    return listOf<VelmoPointDetailAuctionVo>(reply["deals"], &VelmoPointDetailAuctionVo::fillAuction);
}

base::Array VelmoPointService::convertToAuctionBidersList(base::Value const&)
{
    return {};
}

// The int argument is not read, here or in convertJsonToAuction.
base::Array VelmoPointService::convertJsonToPresent(base::Value const& reply, int)
{
    return VelmoRewardOrderVo::listOf(reply);
}

base::Array VelmoPointService::convertJsonToAuction(base::Value const& reply, int)
{
    return VelmoAuctionOrderVo::listOf(reply);
}

void VelmoPointService::call(std::string method, std::string url, base::Dictionary form,
    std::function<base::Value(base::Value const&)> reading, Completion completion, Failure failure)
{
    // No code is set, so failures of these requests carry no service-method flag.
    points_call::Call request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.form = std::move(form);
    request.reading = std::move(reading);
    points_call::send(*this, std::move(request), std::move(completion), std::move(failure));
}

void VelmoPointService::getScoreFeedbackOrderList(base::Dictionary const& params, Completion completion,
    Failure failure)
{
    // limit and offset are sent as their own text, percent-encoded; missing ones become empty
    // values.
    call(
        "GET", userApi() + "/trade/list?limit=" + part(params.get("limit")) + "&offset=" + part(params.get("offset")),
        {}, [](base::Value const& reply) { return items(convertToScoreFeedbackOrderList(reply)); },
        std::move(completion), std::move(failure));
}

void VelmoPointService::getZeroExchangeDeals(base::Dictionary const& params, Completion completion, Failure failure)
{
    // A missing or null dealStatus lists "all". The status is a single encoded path segment, so a
    // '/' in it is sent as %2F.
    call(
        "GET",
        userApi() + "/welfare/" + part(orDefault(params.get("dealStatus"), "all")) + "?limit="
            + part(params.get("limit")) + "&offset=" + part(params.get("offset"))
            + "&grade=1&virtual=false&score_cash=1",
        {}, [](base::Value const& reply) { return items(convertToExchangeDealList(reply)); }, std::move(completion),
        std::move(failure));
}

void VelmoPointService::getZeroExchangeDealDetail(base::Dictionary const& params, Completion completion,
    Failure failure)
{
    call(
        "GET", mainApi() + "/welfare/" + part(params.get("urlName")), {},
        [](base::Value const& reply) {
            auto deal = std::make_shared<VelmoPointDetailExchangeDealVo>();
            deal->fillExchange(reply);
            // pageType 2 marks an exchange deal, as in getScoreCashDealDetail; raffle details use
            // 1.
            return base::Value(base::Dictionary { { "deal", base::Value(deal) }, { "pageType", 2 } });
        },
        std::move(completion), std::move(failure));
}

void VelmoPointService::getRewardDeals(base::Dictionary const& params, Completion completion, Failure failure)
{
    call(
        "GET",
        mainApi() + "/raffle/" + part(orDefault(params.get("dealStatus"), "all")) + "?limit="
            + part(params.get("limit")) + "&offset=" + part(params.get("offset")) + "&grade=1",
        {}, [](base::Value const& reply) { return items(convertToRewardDealList(reply)); }, std::move(completion),
        std::move(failure));
}

void VelmoPointService::getRewardDealDetail(base::Dictionary const& params, Completion completion, Failure failure)
{
    call(
        "GET", mainApi() + "/raffle/" + part(params.get("urlName")), {},
        [](base::Value const& reply) {
            auto deal = std::make_shared<VelmoPointDetailRewardDealVo>();
            deal->fillReward(reply);
            return base::Value(base::Dictionary { { "deal", base::Value(deal) }, { "pageType", 1 } });
        },
        std::move(completion), std::move(failure));
}

void VelmoPointService::getAuctionDeals(base::Dictionary const& params, Completion completion, Failure failure)
{
    // A limit below 1 would divide by zero (or count pages backwards): the first page then.
    int const limit = integer(params.get("limit"));
    // The offset becomes a 1-based page by integer division: limit 20 with offset 40 or 45 gives
    // page 3, and offset 0 gives page 1.
    int const page = limit > 0 ? integer(params.get("offset")) / limit + 1 : 1;
    call(
        "GET",
        mainApi() + "/auction?start=0&rank=0&tag=0&page=" + std::to_string(page) + "&per_page="
            + part(params.get("limit")) + "&time=" + timeSp(),
        {}, [](base::Value const& reply) { return items(convertToAuctionDealList(reply)); }, std::move(completion),
        std::move(failure));
}

void VelmoPointService::getAuctionDealDetail(base::Dictionary const& params, Completion completion, Failure failure)
{
    auto const& urlName = params.get("urlName");
    auto segment = urlName.isNilOrNull() ? std::string() : urlName.toText();
    auto const& id = params.get("id");
    // A urlName that already holds '_' is sent as it is. Otherwise the id is appended, so urlName
    // "abc" with id 7 becomes "abc_7", and a nil urlName with id 7 becomes "_7".
    if (segment.find('_') == std::string::npos && !id.isNilOrNull())
        segment += "_" + id.toText();
    call(
        "GET", mainApi() + "/auction/" + part(segment) + "?time=" + timeSp(), {},
        [](base::Value const& reply) {
            auto deal = std::make_shared<VelmoPointDetailAuctionVo>();
            deal->fillAuction(reply);
            // Auction details carry no pageType.
            return base::Value(base::Dictionary { { "deal", base::Value(deal) } });
        },
        std::move(completion), std::move(failure));
}

void VelmoPointService::getBidersList(base::Dictionary const& params, Completion completion, Failure failure)
{
    // pageSize and pageNumber are sent as encoded text, with no conversion from an offset.
    call(
        "GET",
        userApi() + "/cn/tao_record_deals/auction?per_page=" + part(params.get("pageSize"))
            + "&page=" + part(params.get("pageNumber")) + "&deal_id=" + part(params.get("dealId"))
            + "&time=" + timeSp(),
        {},
        [](base::Value const& reply) {
            // total is read through integer from the reply's "total" key.
            return base::Value(base::Dictionary {
                { "items", convertToAuctionBidersList(reply) }, { "total", integer(reply["total"]) } });
        },
        std::move(completion), std::move(failure));
}

void VelmoPointService::startReward(base::Dictionary const& params, Completion completion, Failure failure)
{
    base::Dictionary form;
    // The caller's dealId is sent as "id"; nil or null parameters are left out of the form.
    field(form, "id", params, "dealId");
    field(form, "addr_id", params, "addr_id");
    call("POST", userApi() + "/v2/raffle/exchange", std::move(form), nullptr, std::move(completion), std::move(failure));
}

void VelmoPointService::startExchange(base::Dictionary const& params, Completion completion, Failure failure)
{
    base::Dictionary form;
    field(form, "id", params, "dealId");
    field(form, "memo", params, "memo");
    field(form, "addr_id", params, "addr_id");
    auto const& join = params.get("join_id");
    // join_id is sent only when its text is non-empty, so an empty string is dropped like a
    // missing one.
    if (!join.isNilOrNull() && !join.toText().empty())
        form.set("join_id", join);
    call("POST", userApi() + "/v2/welfare/exchange", std::move(form), nullptr, std::move(completion),
        std::move(failure));
}

void VelmoPointService::startAuctionPrice(base::Dictionary const& params, Completion completion, Failure failure)
{
    base::Dictionary form;
    // The form names differ from the parameter names: id becomes deal_id and bidPrice becomes bid.
    field(form, "deal_id", params, "id");
    field(form, "bid", params, "bidPrice");
    field(form, "channel", params, "channel");
    field(form, "addr_id", params, "addr_id");
    // The time goes in the query string even though this is a POST.
    call("POST", userApi() + "/v2/auction/chujia?time=" + timeSp(), std::move(form), nullptr, std::move(completion),
        std::move(failure));
}

void VelmoPointService::getScoreCashDealDetail(base::Dictionary const& params, Completion completion,
    Failure failure)
{
    // A true isZId asks by zid; any other value asks by id.
    auto const key = params.get("isZId").toBool() ? "?zid=" : "?id=";
    call(
        "GET", mainApi() + "/v3/jifendeal" + key + part(params.get("dealId")), {},
        [](base::Value const& reply) {
            auto deal = std::make_shared<VelmoPointDetailExchangeDealVo>();
            deal->fillScoreCash(reply);
            base::Dictionary result { { "deal", base::Value(deal) }, { "pageType", 2 } };
            // skuInfo is added only when the reply has "stock_sku", so the completion must allow
            // for it being absent.
            if (reply.contains("stock_sku"))
                result.set("skuInfo", reply["stock_sku"]);
            return base::Value(std::move(result));
        },
        std::move(completion), std::move(failure));
}

void VelmoPointService::getNotice(base::Dictionary const& params, Completion completion, Failure failure)
{
    call(
        "GET", mainApi() + "/velmo/ruledesc.json?ruletype=" + part(params.get("ruletype")), {},
        [](base::Value const& reply) {
            // A reply that is not an array, such as an object, passes through unchanged.
            if (!reply.isArray())
                return reply;
            // An array gives its first element and an empty array gives an empty dictionary, so
            // the completion never receives nil here.
            return reply.count() ? reply.at(0) : base::Value::emptyDictionary();
        },
        std::move(completion), std::move(failure));
}

void VelmoPointService::getMyPresentList(base::Dictionary const& params, Completion completion, Failure failure)
{
    // Unlike the deal lists, limit and offset go through number, so they are sent as integer's
    // decimal text rather than as encoded raw text.
    call(
        "GET",
        userApi() + "/profile/orders/raffle?limit=" + number(params.get("limit")) + "&offset="
            + number(params.get("offset")),
        {}, [](base::Value const& reply) { return items(convertJsonToPresent(reply, 0)); }, std::move(completion),
        std::move(failure));
}

void VelmoPointService::getExchangeDealList(base::Dictionary const& params, Completion completion, Failure failure)
{
    // Exchange orders are also read by convertJsonToPresent into VelmoRewardOrderVo records, and
    // the request asks for cash_order=1.
    call(
        "GET",
        userApi() + "/profile/orders/welfare?limit=" + number(params.get("limit")) + "&offset="
            + number(params.get("offset")) + "&cash_order=1",
        {}, [](base::Value const& reply) { return items(convertJsonToPresent(reply, 0)); }, std::move(completion),
        std::move(failure));
}

void VelmoPointService::getMyPresentAuctinList(base::Dictionary const& params, Completion completion,
    Failure failure)
{
    // Auction orders are read by convertJsonToAuction into VelmoAuctionOrderVo records.
    call(
        "GET",
        userApi() + "/profile/orders/auction?limit=" + number(params.get("limit")) + "&offset="
            + number(params.get("offset")),
        {}, [](base::Value const& reply) { return items(convertJsonToAuction(reply, 0)); }, std::move(completion),
        std::move(failure));
}

} // namespace app
