#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The shop that sells a deal. Filled from a catalogue reply, archived inside its deal and on
// its own as a local favourite. A plain value, used on the main thread.
struct VelmoShopVo : base::Object {
    BASE_CLASS(VelmoShopVo)
public:
    std::optional<std::string> clickUrl;
    // The credit level: 0 red, 1 blue, 2 cap, 3 crown.
    std::int32_t shopCreditName = 0;
    // The number of credit symbols within the level.
    std::int32_t shopCreditOffset = 0;
    std::int32_t itemsCount = 0;
    std::optional<std::string> name;
    std::optional<std::string> picUrl;
    std::optional<std::string> rate;
    // As the server sent it (a number).
    base::Value shopId;
};
BASE_PROPERTIES(VelmoShopVo, base::Object, clickUrl, shopCreditName, shopCreditOffset, itemsCount, name, picUrl,
    rate, shopId);

} // namespace app
