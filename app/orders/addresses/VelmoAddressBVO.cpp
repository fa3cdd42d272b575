/*
 * Converts address records from the address API into VelmoAddressListVo objects and adds the
 * signed-in user's credentials to request parameters. wrapperAddressList runs each array element
 * through wrapperAddressVo, which reads every text member through textOf, so a missing, null or
 * non-scalar member becomes "" instead of failing. addUserInfo reads the session user from the
 * shared data model on each call.
 */
#include "app/orders/addresses/VelmoAddressBVO.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/records/account/KDUserVo.h"

namespace app {

namespace {

// A member as text: texts as they stand, numbers in decimal, anything else (null included) "".
std::string textOf(base::Value const& record, char const* key)
{
    auto const& value = record[key];
    // Only text, integer and double values convert; booleans, arrays, objects and null give "",
    // while an integer "postCode" of 100000 becomes "100000".
    return value.isText() || value.isInt() || value.isDouble() ? value.toText() : std::string();
}

} // namespace

std::vector<std::shared_ptr<VelmoAddressListVo>> VelmoAddressBVO::wrapperAddressList(base::Array const& records)
{
    std::vector<std::shared_ptr<VelmoAddressListVo>> list;
    // Every element yields one address, even a non-object, so the result has exactly
    // records.size() entries.
    list.reserve(records.size());
    for (auto const& record : records)
        list.push_back(wrapperAddressVo(record));
    return list;
}

std::shared_ptr<VelmoAddressListVo> VelmoAddressBVO::wrapperAddressVo(base::Value const& record)
{
    auto address = std::make_shared<VelmoAddressListVo>();
    address->idStr = textOf(record, "id");
    address->userId = textOf(record, "userId");
    address->receiverName = textOf(record, "receiverName");
    address->mobile = textOf(record, "mobile");
    address->telCode = textOf(record, "telCode");
    address->tel = textOf(record, "tel");
    address->telExtNumber = textOf(record, "telExtNumber");
    address->postCode = textOf(record, "postCode");
    address->provinceName = textOf(record, "provinceName");
    address->provinceId = textOf(record, "provinceId");
    address->cityName = textOf(record, "cityName");
    address->cityId = textOf(record, "cityId");
    address->countyName = textOf(record, "countyName");
    address->countyId = textOf(record, "countyId");
    address->address = textOf(record, "address");
    // Kept as the int 1 or 0 because the list cell shows the default mark only when isDefault
    // equals 1.
    address->isDefault = record["isDefault"].toBool() ? 1 : 0;
    address->isRemote = record["isFar"].toBool();
    return address;
}

void VelmoAddressBVO::addUserInfo(base::Dictionary& params)
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    // A missing user, or a user without an id or token, sends "" for that key instead of leaving
    // the key out.
    params.set("user_id", user && user->userId ? *user->userId : std::string());
    params.set("access_token", user && user->token ? *user->token : std::string());
}

} // namespace app
