#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <string>

namespace app {

// One delivery address of the signed-in user, as the address API sends it (read by
// VelmoAddressBVO) or as a screen makes it (a new address, or one that carries only the id to
// mark in the list). Ids are the server's texts, or their decimal form when it sends numbers.
// An empty text is an absent value. Kept in memory only; main thread.
struct VelmoAddressListVo : base::Object {
    BASE_CLASS(VelmoAddressListVo)
public:
    std::string idStr;
    std::string userId;
    std::string receiverName;
    std::string mobile;
    std::string telCode;
    std::string tel;
    std::string telExtNumber;
    std::string postCode;
    std::string provinceName;
    std::string provinceId;
    std::string cityName;
    std::string cityId;
    std::string countyName;
    std::string countyId;
    std::string address;
    std::string status;
    // 1 for the user's default address, else 0.
    std::int32_t isDefault = 0;
    // The address the caller of the address list asked to mark.
    bool isSelected = false;
    // The server's remote-region flag ("isFar"); shown nowhere.
    bool isRemote = false;

    // Whether the record names an address the server keeps: an id that is neither empty nor a
    // placeholder ("-1" for an order without an address yet, "0" for an address that is gone).
    bool hasServerId() const { return !idStr.empty() && idStr != "-1" && idStr != "0"; }
};

BASE_PROPERTIES(VelmoAddressListVo, base::Object, idStr, userId, receiverName, mobile, telCode, tel, telExtNumber, postCode,
    provinceName, provinceId, cityName, cityId, countyName, countyId, address, status, isDefault, isSelected, isRemote);

} // namespace app
