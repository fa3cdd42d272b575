#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <optional>
#include <string>

namespace app {

// The common part of an order of the user's trade list. Text fields hold what the server sent,
// numbers in their printed form. Never archived.
struct VelmoOrderVo : base::Object {
    BASE_CLASS(VelmoOrderVo)
public:
    std::optional<std::string> orderId;
    std::optional<std::string> dealId;
    std::optional<std::string> title;
    // Filled by no reading.
    std::optional<std::string> description;
    int originPrice = 0;
    int price = 0;
    std::optional<std::string> discount;
    std::optional<std::string> imgUrl;
    std::optional<std::string> createTime;
};
BASE_PROPERTIES(VelmoOrderVo, base::Object, orderId, dealId, title, description, originPrice, price, discount, imgUrl,
    createTime);

} // namespace app
