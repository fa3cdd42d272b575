/*
 * Sends the delivery-address API requests and reads the region list file. Each API method hands
 * request its path, HTTP method, whether to add the user's credentials and how to read the reply;
 * request copies the parameters into the query or the form and gives the call to the base class's
 * perform, and readReply turns the reply into a failure (non-zero "ret") or the result its Reading
 * asks for. The region helpers are static: readRegions loads and checks the file, parseRegions
 * turns its JSON into VelmoAddressCityVo records, and locationProvince maps a located name to its
 * province, falling back to Beijing. getCitiesList and getLocationProvince run them on the global
 * queue and answer on the main thread.
 */
#include "app/orders/addresses/VelmoAddressManageService.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/orders/addresses/VelmoAddressBVO.h"
#include "app/orders/addresses/VelmoAddressCityVo.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Dispatch.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"

namespace app {

namespace {

constexpr char const* beijingId = "110000";
constexpr char const* beijingName = "北京";
// Every province, city and district of the country is a few hundred kilobytes.
constexpr std::uint64_t regionFileLimit = 4 * 1024 * 1024;

// A fresh record on each call, so a caller that changes it touches no other caller's copy.
std::shared_ptr<VelmoAddressCityVo> beijing()
{
    auto region = std::make_shared<VelmoAddressCityVo>();
    region->cityId = beijingId;
    region->name = beijingName;
    return region;
}

// Wraps each region as a value, keeping file order.
base::Value regionsValue(VelmoAddressManageService::Regions const& regions)
{
    base::Array items;
    items.reserve(regions.size());
    for (auto const& region : regions)
        items.push_back(region);
    return items;
}

} // namespace

std::shared_ptr<VelmoAddressManageService> VelmoAddressManageService::create()
{
    // The constructor is private, so make_shared cannot reach it and plain new is used.
    return std::shared_ptr<VelmoAddressManageService>(new VelmoAddressManageService);
}

void VelmoAddressManageService::getAddressList(base::Value const& params, Completion completion, Failure failure)
{
    // The list is the only call that adds no user info: the caller supplies the credentials.
    request("/address", Method::Get, false, Reading::List, params, std::move(completion), std::move(failure));
}

void VelmoAddressManageService::getAddressDetail(base::Value const& params, Completion completion, Failure failure)
{
    request("/address/queryAddressById", Method::Get, true, Reading::Detail, params, std::move(completion), std::move(failure));
}

void VelmoAddressManageService::addAddress(base::Value const& params, Completion completion, Failure failure)
{
    request("/address/add", Method::Post, true, Reading::Reply, params, std::move(completion), std::move(failure));
}

void VelmoAddressManageService::editAddress(base::Value const& params, Completion completion, Failure failure)
{
    request("/address/edit", Method::Post, true, Reading::Reply, params, std::move(completion), std::move(failure));
}

void VelmoAddressManageService::getDefaultAddress(base::Value const& params, Completion completion, Failure failure)
{
    request("/address/default", Method::Get, true, Reading::Reply, params, std::move(completion), std::move(failure));
}

void VelmoAddressManageService::getDeleteAddress(base::Value const& params, Completion completion, Failure failure)
{
    request("/address/delete", Method::Get, true, Reading::Reply, params, std::move(completion), std::move(failure));
}

void VelmoAddressManageService::request(char const* path, Method method, bool withUser, Reading reading,
    base::Value const& params, Completion completion, Failure failure)
{
    // Parameters that are no dictionary are dropped and an empty field set is sent.
    base::Dictionary fields = params.isDictionary() ? params.dictionary() : base::Dictionary();
    if (withUser)
        VelmoAddressBVO::addUserInfo(fields);
    Call call(hostRole, path, method == Method::Post ? "POST" : "GET");
    (method == Method::Post ? call.form : call.query) = base::Value(std::move(fields));
    call.secureHost = "address";
    perform(
        std::move(call),
        [reading, completion, failure](base::Value const& reply) { readReply(reading, reply, completion, failure); }, failure);
}

void VelmoAddressManageService::readReply(Reading reading, base::Value const& reply, Completion const& completion,
    Failure const& failure)
{
    base::Value ret;
    base::Value data;
    // A reply that is no dictionary leaves "ret" nil, which counts as 0, so it passes as a
    // success: a list reading then yields {"items": []}.
    if (reply.isDictionary()) {
        ret = reply["ret"];
        data = reply["data"];
    }
    if (int const code = ret.toInt(); code != 0) {
        kd::KDErrorDescription error;
        error.errorCode = code;
        if (auto const& message = reply["msg"]; message.isText())
            error.errorMessage = message.text();
        error.tag = refusedTag;
        if (failure)
            failure(error);
        return;
    }
    switch (reading) {
    case Reading::List: {
        base::Array items;
        if (data.isArray()) {
            // A "data" that is no array gives an empty "items" rather than a failure.
            for (auto const& address : VelmoAddressBVO::wrapperAddressList(data.array()))
                items.push_back(address);
        }
        base::Dictionary result;
        result.set("items", std::move(items));
        // "ret" is copied only when the reply has one, so callers may find "items" alone.
        if (!ret.isNil())
            result.set("ret", ret);
        if (completion)
            completion(std::move(result));
        return;
    }
    case Reading::Detail:
        // A detail reply without an address object ends on neither callback.
        if (!data.isDictionary())
            return;
        if (completion)
            completion(base::Dictionary { { "items", VelmoAddressBVO::wrapperAddressVo(data) } });
        return;
    case Reading::Reply:
        // Add, edit, default and delete get the whole reply unchanged.
        if (completion)
            completion(reply);
        return;
    }
}

VelmoAddressManageService::Regions VelmoAddressManageService::parseRegions(std::string_view text)
{
    Regions regions;
    auto parsed = base::parseJson(text);
    // Text that fails to parse, or parses to anything but an array, gives no regions.
    if (!parsed || !parsed->isArray())
        return regions;
    regions.reserve(parsed->count());
    for (auto const& record : parsed->array()) {
        auto region = std::make_shared<VelmoAddressCityVo>();
        region->cityId = record["id"].toText();
        region->name = record["name"].toText();
        region->parentId = record["parentid"].toText();
        region->pinyin = record["pinyin"].toText();
        regions.push_back(std::move(region));
    }
    return regions;
}

VelmoAddressManageService::Regions VelmoAddressManageService::readRegions()
{
    // Without a database path there is nothing to read and the list is empty.
    auto path = kd::KDFileUtil::getDbFilePath(regionFileName);
    if (!path)
        return {};
    // The copy of the shipped list: anything else at its path is set aside, and the next start
    // copies the list again.
    auto bytes = base::FileManager::readKeptFile(*path, regionFileLimit);
    if (!bytes)
        return {};
    std::string text(bytes->begin(), bytes->end());
    // Bytes that are no valid UTF-8 give an empty list before JSON parsing is tried.
    if (!base::isValidUtf8(text))
        return {};
    return parseRegions(text);
}

std::shared_ptr<VelmoAddressCityVo> VelmoAddressManageService::locationProvince(Regions const& regions,
    std::string const& locatedName)
{
    std::shared_ptr<VelmoAddressCityVo> match;
    std::vector<std::shared_ptr<VelmoAddressCityVo>> provinces;
    // One pass finds the first matching region and collects every province; a matched region is
    // not added to the provinces.
    for (auto const& region : regions) {
        // An empty name is contained in every name but matches no region.
        if (!match && !locatedName.empty() && base::contains(region->name, locatedName)) {
            match = region;
            continue;
        }
        if (region->parentId == VelmoAddressCityVo::provinceParentId)
            provinces.push_back(region);
    }
    // No region's name contains the located name, so Beijing is the answer.
    if (!match)
        return beijing();
    // The match is itself a province. Otherwise, for a city X whose parentId is P, the province
    // whose cityId is P is returned.
    if (match->parentId == VelmoAddressCityVo::provinceParentId)
        return match;
    // One level up only: a district's parent is a city, which is no province.
    for (auto const& province : provinces) {
        if (province->cityId == match->parentId)
            return province;
    }
    return beijing();
}

void VelmoAddressManageService::getCitiesList(Completion callback)
{
    // The file is read off the main thread; the callback is posted back to the main thread with
    // the list.
    base::dispatchGlobal([callback = std::move(callback)] {
        auto regions = readRegions();
        base::dispatchMain([callback, regions = std::move(regions)] {
            if (callback)
                callback(base::Dictionary { { "items", regionsValue(regions) } });
        });
    },
        base::DispatchPriority::High);
}

void VelmoAddressManageService::getLocationProvince(Completion callback)
{
    std::optional<std::string> located;
    // Without a location model, or without a located city name, the answer is Beijing, given
    // synchronously.
    if (auto const& lbs = VelmoDataModelSingleton::sharedInstance()->place().lbsModel)
        located = lbs->gpsAddressCityName();
    if (!located) {
        if (callback)
            callback(base::Dictionary { { "locationProvince", beijing() } });
        return;
    }
    base::dispatchGlobal([callback = std::move(callback), name = *located] {
        // Reading the file and matching both run on the global queue; only the answer returns to
        // the main thread.
        auto province = locationProvince(readRegions(), name);
        base::dispatchMain([callback, province] {
            if (callback)
                callback(base::Dictionary { { "locationProvince", province } });
        });
    },
        base::DispatchPriority::High);
}

} // namespace app
