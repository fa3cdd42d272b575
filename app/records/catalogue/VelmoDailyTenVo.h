#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// One deal of the daily ten-deal list: a short form of the deal with its recommendation text and
// the related recommendations (texts). Read by VelmoDealService::wrapperTenDeals; archived under
// the property names. A plain value, used on the main thread.
struct VelmoDailyTenVo : base::Object {
    BASE_CLASS(VelmoDailyTenVo)
public:
    std::int32_t dealId = 0;
    std::optional<std::string> title;
    // 1 when sold out.
    std::int32_t oos = 0;
    // In cents.
    std::int32_t price = 0;
    std::optional<std::string> beginTime;
    std::optional<std::string> expireTime;
    std::optional<std::string> wapUrl;
    // Free shipping.
    bool isBaoyou = false;
    // As the server sent it: one URL, or the object of sizes.
    base::Value imageUrl;
    std::optional<std::string> recommendReason;
    // An array of texts; nil when the deal has no related recommendation of kind 0.
    base::Value relatedRecommend;
    // The kind of the related recommendation taken; only kind 0 is read.
    std::int32_t type = 0;
};
BASE_PROPERTIES(VelmoDailyTenVo, base::Object, dealId, title, oos, price, beginTime, expireTime, wapUrl, isBaoyou,
    imageUrl, recommendReason, relatedRecommend, type);

} // namespace app
