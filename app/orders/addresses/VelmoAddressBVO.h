#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <vector>

namespace app {

struct VelmoAddressListVo;

// Reads the address objects of the address API into VelmoAddressListVo, and adds the signed-in
// user's id and token to a request's parameters. Class operations only; main thread.
class VelmoAddressBVO : public base::Object {
    BASE_CLASS(VelmoAddressBVO)
public:
    // One address per element, in order; an element that is no object gives an empty address.
    static std::vector<std::shared_ptr<VelmoAddressListVo>> wrapperAddressList(base::Array const& records);
    // Texts as they stand (numbers as their decimal text); "isDefault" and "isFar" by the truth
    // rule. JSON null reads as a missing key.
    static std::shared_ptr<VelmoAddressListVo> wrapperAddressVo(base::Value const& record);
    // "user_id" and "access_token" of the signed-in user from the app state, "" when absent.
    static void addUserInfo(base::Dictionary& params);
};

} // namespace app
