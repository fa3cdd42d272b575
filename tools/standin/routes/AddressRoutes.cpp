/*
 * Adds the address routes to a server and offers two lookups that other route groups use. Each
 * route passes through `route`, which turns the request's token and user id into a user. It then
 * runs the handler inside withAddresses, which hands over that user's AddressState, and the
 * handler's Value is sent back as JSON. The default address is an "isDefault" of 1 or 0;
 * settleDefault and delete leave at most one address with 1.
 */
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/KeptState.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/AddressBook.h"
#include "tools/standin/routes/PassportUsers.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

#include <algorithm>
#include <optional>
#include <vector>

// The delivery-address API: each signed-in user's addresses, from the sample data of
// data/addresses.json until they change, then as the servers keep them (the store's
// "addresses", by user id). Every request names the user ("user_id") and carries the
// passport session token ("access_token"); a pair that doesn't match a session is refused with
// "ret" 401. Replies are {"ret", "data", "msg"}; the detail of an unknown id is {"id": "0"}.

namespace standin {

namespace {

// The values of "ret" this API answers with, besides 0 for success.
constexpr int refusedSignIn = 401;
constexpr int badField = 2;
constexpr int unknownAddress = 3;
// Ids are the user's own: each user's first address is 20101.
constexpr long long firstId = 20100;

// nextId is the last id handed out, and it is increased before each use. A user with two sample
// addresses gets 20101 and 20102, and the next added address gets 20103.
struct AddressState {
    long long nextId = firstId;
    std::vector<base::Value> addresses;

    // A kept record wins over the sample data. Its nextId is raised to at least firstId, and
    // entries without a text "id" are dropped. Without a record, the sample addresses are numbered
    // from firstId + 1 and tagged with the user.
    void restore(Context& context, std::string const& user, base::Value const& kept)
    {
        if (kept.isDictionary()) {
            nextId = std::max<long long>(firstId, kept["nextId"].toInt64());
            for (auto const& address : kept["addresses"].array()) {
                if (address.isDictionary() && address["id"].isText())
                    addresses.push_back(address);
            }
            return;
        }
        for (auto const& sample : context.data("addresses")["users"][user].array()) {
            auto address = sample;
            address.set("id", std::to_string(++nextId));
            address.set("userId", user);
            addresses.push_back(std::move(address));
        }
    }
    // The same shape that restore reads back.
    base::Value record() const { return base::Dictionary { { "nextId", nextId }, { "addresses", base::Array(addresses) } }; }
};

constexpr char const* addressesFile = "addresses";

template<class Use>
auto withAddresses(Context& context, std::string const& user, Use&& use)
{
    return withKeptUser<AddressState>(context, addressesFile, user, std::forward<Use>(use));
}

// "data" is left out when nil. "msg" falls back to a fixed success or failure text, chosen by
// whether ret is 0.
base::Value reply(int ret, base::Value data = {}, std::string const& message = {})
{
    base::Dictionary body;
    body.set("ret", ret);
    if (!data.isNil())
        body.set("data", std::move(data));
    body.set("msg", message.empty() ? std::string(ret == 0 ? "成功" : "失败") : message);
    return body;
}

// The signed-in user the request names, when its token is that user's session.
std::optional<std::string> userOf(Context& context, httplib::Request const& request)
{
    // A valid token alone is not enough: the session's user id must equal the request's "user_id",
    // and an empty id is refused.
    auto user = passportUserByToken(context, parameter(request, "access_token"));
    if (!user)
        return std::nullopt;
    auto id = (*user)["id"].toText();
    if (id.empty() || id != parameter(request, "user_id"))
        return std::nullopt;
    return id;
}

// Ids are compared as text. The result is end() when the user has no address with that id.
std::vector<base::Value>::iterator findAddress(AddressState& state, std::string const& id)
{
    return std::find_if(state.addresses.begin(), state.addresses.end(),
        [&](base::Value const& address) { return address["id"].text() == id; });
}

// The form's fields as an address record; a message for the first missing one.
std::optional<std::string> readForm(httplib::Request const& request, base::Value& address)
{
    // Values are trimmed. Only the county pair may be empty. On the first empty field the message
    // is a fixed prefix plus that form name, and the fields before it have already been set on
    // `address`.
    static constexpr std::pair<char const*, char const*> fields[] = {
        { "receiver_name", "receiverName" },
        { "mobile", "mobile" },
        { "post_code", "postCode" },
        { "province_id", "provinceId" },
        { "province_name", "provinceName" },
        { "city_id", "cityId" },
        { "city_name", "cityName" },
        { "county_id", "countyId" },
        { "county_name", "countyName" },
        { "address", "address" },
    };
    for (auto const& [form, key] : fields) {
        auto value = base::trim(parameter(request, form));
        if (value.empty() && std::string_view(form) != "county_id" && std::string_view(form) != "county_name")
            return std::string("缺少") + form;
        address.set(key, value);
    }
    auto const& province = address["provinceName"].text();
    // "isFar" is set when the province name contains any of these region names.
    bool const far = base::contains(province, "新疆") || base::contains(province, "西藏") || base::contains(province, "内蒙")
        || base::contains(province, "青海") || base::contains(province, "甘肃") || base::contains(province, "台湾")
        || base::contains(province, "香港") || base::contains(province, "澳门");
    address.set("isFar", far);
    return std::nullopt;
}

// Makes the address the only default; when it is gone, the first address left.
void settleDefault(AddressState& state, std::string const& id)
{
    // With ids 20101 and 20102 and the id 20102, only the second ends at 1. With an id that
    // matches none, all are set to 0 and then the first becomes 1.
    bool any = false;
    for (auto& address : state.addresses) {
        bool const chosen = address["id"].text() == id;
        address.set("isDefault", chosen ? 1 : 0);
        any = any || chosen;
    }
    if (!any && !state.addresses.empty())
        state.addresses.front().set("isDefault", 1);
}

using Handler = std::function<base::Value(AddressState&, httplib::Request const&)>;

} // namespace

void addAddressRoutes(Server& server, Context& context)
{
    // Refusals the server makes itself are answered in this API's shape, with ret 2 and the
    // server's message.
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const& message) {
        replyJson(response, reply(badField, {}, message));
    });
    // Wraps a handler so that it runs only for a signed-in user and only on that user's
    // AddressState.
    auto route = [&context](Handler handler) {
        return [&context, handler](httplib::Request const& request, httplib::Response& response) {
            auto user = userOf(context, request);
            if (!user) {
                replyJson(response, reply(refusedSignIn, {}, "请先登录"));
                return;
            }
            replyJson(response, withAddresses(context, *user, [&](AddressState& state) { return handler(state, request); }));
        };
    };

    // With "default=1" the list holds only the default address, or is empty when there is none.
    server.Get("/address", route([](AddressState& state, httplib::Request const& request) {
        bool const onlyDefault = parameter(request, "default") == "1";
        base::Array list;
        for (auto const& address : state.addresses) {
            if (!onlyDefault || address["isDefault"].toInt() == 1)
                list.push_back(address);
        }
        return reply(0, std::move(list));
    }));
    // An unknown id still answers ret 0, with {"id": "0"} as data.
    server.Get("/address/queryAddressById", route([](AddressState& state, httplib::Request const& request) {
        auto found = findAddress(state, parameter(request, "id"));
        if (found == state.addresses.end())
            return reply(0, base::Dictionary { { "id", "0" } });
        return reply(0, *found);
    }));
    // The first address a user adds, or one sent with isDefault=1, becomes the only default. The
    // reply looks the address up again because settleDefault changes the stored copy, not
    // `address`.
    server.Post("/address/add", route([](AddressState& state, httplib::Request const& request) {
        base::Value address = base::Value::emptyDictionary();
        if (auto missing = readForm(request, address))
            return reply(badField, {}, *missing);
        auto const id = std::to_string(++state.nextId);
        address.set("id", id);
        address.set("isDefault", 0);
        state.addresses.push_back(address);
        if (state.addresses.size() == 1 || parameter(request, "isDefault") == "1")
            settleDefault(state, id);
        return reply(0, *findAddress(state, id));
    }));
    server.Post("/address/edit", route([](AddressState& state, httplib::Request const& request) {
        // This route reads "Id" with a capital I. It edits a copy, so a missing field leaves the
        // stored address unchanged, and its id and isDefault stay because readForm sets only form
        // fields.
        auto found = findAddress(state, parameter(request, "Id"));
        if (found == state.addresses.end())
            return reply(unknownAddress, {}, "地址不存在或已删除");
        auto address = *found;
        if (auto missing = readForm(request, address))
            return reply(badField, {}, *missing);
        *found = address;
        return reply(0, address);
    }));
    server.Get("/address/default", route([](AddressState& state, httplib::Request const& request) {
        auto const id = parameter(request, "id");
        if (findAddress(state, id) == state.addresses.end())
            return reply(unknownAddress, {}, "地址不存在或已删除");
        // The reply carries no data, only ret 0 and the default message.
        settleDefault(state, id);
        return reply(0);
    }));
    server.Get("/address/delete", route([](AddressState& state, httplib::Request const& request) {
        auto found = findAddress(state, parameter(request, "id"));
        if (found == state.addresses.end())
            return reply(unknownAddress, {}, "地址不存在或已删除");
        // When the default address is deleted, the first address left becomes the default.
        bool const wasDefault = (*found)["isDefault"].toInt() == 1;
        state.addresses.erase(found);
        if (wasDefault && !state.addresses.empty())
            state.addresses.front().set("isDefault", 1);
        return reply(0);
    }));
}

} // namespace standin

namespace standin {

// Returns a copy of the stored address, so callers cannot change the user's book through it.
std::optional<base::Value> addressOfUser(Context& context, std::string const& user, std::string const& id)
{
    return withAddresses(context, user, [&](AddressState& state) -> std::optional<base::Value> {
        auto found = findAddress(state, id);
        if (found == state.addresses.end())
            return std::nullopt;
        return *found;
    });
}

// The default address comes first, then the first in the list; an empty book gives nothing.
std::optional<base::Value> receiverOfUser(Context& context, std::string const& user)
{
    return withAddresses(context, user, [&](AddressState& state) -> std::optional<base::Value> {
        auto chosen = std::find_if(state.addresses.begin(), state.addresses.end(),
            [](base::Value const& address) { return address["isDefault"].toInt() == 1; });
        if (chosen == state.addresses.end())
            chosen = state.addresses.begin();
        if (chosen == state.addresses.end())
            return std::nullopt;
        return *chosen;
    });
}

} // namespace standin
