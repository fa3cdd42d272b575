#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// One value of one variant dimension of a product (a colour, a size). Values are compared and
// sorted by vId. selectState: 0 can be chosen, 1 cannot be chosen, 2 chosen. Main thread only.
struct VelmoSKUPropertyVo : base::Object {
    BASE_CLASS(VelmoSKUPropertyVo)
public:
    static constexpr std::int32_t selectable = 0;
    static constexpr std::int32_t unavailable = 1;
    static constexpr std::int32_t selected = 2;

    std::optional<std::string> pId;
    std::optional<std::string> pName;
    std::optional<std::string> vId;
    std::optional<std::string> vName;
    std::int32_t selectState = unavailable;
};
BASE_PROPERTIES(VelmoSKUPropertyVo, base::Object, pId, pName, vId, vName, selectState);

// One combination of values as it is sold: its stock and its prices as the server wrote them.
struct VelmoSKUCombinationVo : base::Object {
    BASE_CLASS(VelmoSKUCombinationVo)
public:
    std::int32_t availableCount = 0;
    std::optional<std::string> curPrice;
    std::optional<std::string> orgPrice;
};
BASE_PROPERTIES(VelmoSKUCombinationVo, base::Object, availableCount, curPrice, orgPrice);

} // namespace app
