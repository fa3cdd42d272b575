/*
 * Sends the favourite requests and a few small reads of the deal API, each by filling a Call with
 * a host key, a path and its query or form and handing it to perform with the caller's callbacks.
 * The four favourite writes share favoriteChange, which adds the platform header, the background
 * setting and completion on a conflict reply. The four favourite reads share favoriteList for the
 * request and one of two readers for the reply. Where a Call gets a reading, the lambda turns the
 * parsed reply into the value the completion receives; without one, the reply goes through as it
 * came.
 */
#include "app/catalogue/services/VelmoDealService.h"

#include "framework/Core/Additions/KDDictionaryAdditions.h"
#include "platform/base/PercentEncoding.h"

namespace app {

namespace {

constexpr char const* mainApi = "api";
constexpr char const* userApi = "userApi";

// The ids of a favourite delete, as one path segment: commas stay, anything that could end
// the segment or start a query is escaped.
std::string idsSegment(base::Value const& ids)
{
    // Built once and kept. Everything outside the unreserved set and the comma is percent-encoded:
    // "1,2" stays "1,2", while a "/" or "?" inside an id becomes "%2F" or "%3F".
    static base::UrlKeepSet const keep = base::UrlKeepSet::unreserved().with(",");
    // A number has no text, so its description is encoded instead, e.g. 7 gives "7".
    return base::percentEncode(ids.isText() ? ids.text() : ids.description(), keep);
}

} // namespace

void VelmoDealService::getDealDetails(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v3/deals");
    // Params go into the query exactly as given, without withFixed, so the caller supplies every
    // query entry.
    call.query = params;
    // The reply is moved into the reading, so its texts move into the records instead of being
    // copied.
    call.reading = [](base::Value& reply) { return standardListReading(std::move(reply)); };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::favoriteChange(std::string const& path, base::Value form, Completion completion, Failure failure)
{
    Call call(userApi, path, "POST");
    call.form = std::move(form);
    call.platformHeader = true;
    // Read when the Call is built, so changing the setting affects only requests made afterwards.
    call.continuesInBackground = m_enableExecuteInBackground;
    // With this set, a 409 reply reaches the completion with its body and "status" 409 instead of
    // going to the failure.
    call.conflictCompletes = true;
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::addFavoriteDeal(base::Value const& params, Completion completion, Failure failure)
{
    // Every entry of params is posted as the form, e.g. {"dealId": "1,2"}.
    favoriteChange("/cn/favorites", params, std::move(completion), std::move(failure));
}

void VelmoDealService::deleteFavoriteDeal(base::Value const& params, Completion completion, Failure failure)
{
    // An empty form; the ids travel only in the path, e.g. {"dealids": "1,2"} posts to
    // "/cn/favorites/1,2".
    favoriteChange("/cn/favorites/" + idsSegment(params["dealids"]), {}, std::move(completion), std::move(failure));
}

void VelmoDealService::addFavoriteShop(base::Value const& params, Completion completion, Failure failure)
{
    favoriteChange("/cn/shop_concerns", params, std::move(completion), std::move(failure));
}

void VelmoDealService::deleteFavoriteShop(base::Value const& params, Completion completion, Failure failure)
{
    favoriteChange("/cn/shop_concerns/" + idsSegment(params["id"]), {}, std::move(completion), std::move(failure));
}

namespace {

// The GET shared by the four favourite reads; unlike the writes it sets no background or conflict
// handling.
VelmoDealService::Call favoriteList(std::string path, base::Value query)
{
    VelmoDealService::Call call(userApi, std::move(path));
    call.query = std::move(query);
    call.platformHeader = true;
    return call;
}

base::Value favoriteListReading(base::Value const& reply, char const* key, base::Array (*read)(base::Value const&))
{
    // The third argument makes JSON null read as absent, so a null or missing "has_next" becomes
    // false.
    auto hasNext = kd::objectForKey(reply, "has_next", true);
    return base::Dictionary {
        { "items", read(reply[key]) },
        { "meta", base::Dictionary { { "has_next", hasNext.isNil() ? base::Value(false) : hasNext } } },
    };
}

base::Value idListReading(base::Value const& reply, char const* key)
{
    auto ids = kd::objectForKey(reply, key, true);
    // The ids are passed on as the server sent them; a null or missing key gives an empty array.
    return base::Dictionary { { "items", ids.isNil() ? base::Value::emptyArray() : ids } };
}

} // namespace

void VelmoDealService::getFavoriteDeals(base::Value const& params, Completion completion, Failure failure)
{
    auto call = favoriteList("/cn/favorites", withFixed(params, {}));
    call.reading = [](base::Value& reply) { return favoriteListReading(reply, "deals", wrapperDeals); };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getFavoriteShops(base::Value const& params, Completion completion, Failure failure)
{
    auto call = favoriteList("/cn/shop_concerns", withFixed(params, {}));
    call.reading = [](base::Value& reply) { return favoriteListReading(reply, "shops", wrapperShops); };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getFavoriteDealIds(base::Value const& params, Completion completion, Failure failure)
{
    // The fixed "resultMode" entry asks the same path for ids instead of full records, which is
    // why idListReading reads this reply.
    auto call = favoriteList("/cn/favorites", withFixed(params, { { "resultMode", "ids" } }));
    call.reading = [](base::Value& reply) { return idListReading(reply, "deals"); };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getFavoriteShopIds(base::Value const& params, Completion completion, Failure failure)
{
    auto call = favoriteList("/cn/shop_concerns", withFixed(params, { { "resultMode", "ids" } }));
    call.reading = [](base::Value& reply) { return idListReading(reply, "shops"); };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getTagsOfRecommend(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v3/tags/recommend");
    call.query = withFixed(params, {});
    call.reading = [](base::Value& reply) {
        // A reply that is not an array gives empty items without calling wrapperTags.
        return base::Value(base::Dictionary { { "items", reply.isArray() ? wrapperTags(reply) : base::Array() } });
    };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getCid(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v1/cn/get_cid");
    call.query = withFixed(params, {});
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getHomePageOperationInfo(base::Value const&, Completion completion, Failure failure)
{
    // Params are ignored and no reading is set, so the completion receives the parsed reply
    // itself.
    perform(Call(mainApi, "/v3/homesetting"), std::move(completion), std::move(failure));
}

} // namespace app
