/*
 * Builds credit-order records from list and detail replies by copying raw values through
 * member-pointer tables. wrapperOrderBVOList applies only the list table to each entry.
 * wrapperOrderDetail applies both tables, then calls kd::resetNullProperty, then builds
 * VelmoOrderSkuDescBVO records from "skuDesc".
 */
#include "app/records/orders/VelmoOrderBVO.h"

#include "framework/Core/Additions/KDObjectExtend.h"

#include <array>
#include <string_view>
#include <utility>

namespace app {

namespace {

using Field = std::pair<std::string_view, base::Value VelmoOrderBVO::*>;

// The fields a list entry carries, each under its own name.
constexpr std::array<Field, 12> listFields { {
    { "orderId", &VelmoOrderBVO::orderId },
    { "createTime", &VelmoOrderBVO::createTime },
    { "cancelTime", &VelmoOrderBVO::cancelTime },
    { "orderState", &VelmoOrderBVO::orderState },
    { "stateDesc", &VelmoOrderBVO::stateDesc },
    { "amount", &VelmoOrderBVO::amount },
    { "score", &VelmoOrderBVO::score },
    { "count", &VelmoOrderBVO::count },
    { "curPrice", &VelmoOrderBVO::curPrice },
    { "curScore", &VelmoOrderBVO::curScore },
    { "productName", &VelmoOrderBVO::productName },
    { "imagesUrl", &VelmoOrderBVO::imagesUrl },
} };

// The fields a detail reply adds, but the variant descriptions.
constexpr std::array<Field, 9> detailFields { {
    { "receiverName", &VelmoOrderBVO::receiverName },
    { "receiverMobile", &VelmoOrderBVO::receiverMobile },
    { "receiverAddress", &VelmoOrderBVO::receiverAddress },
    { "postage", &VelmoOrderBVO::postage },
    { "sellerQq", &VelmoOrderBVO::sellerQq },
    { "expressId", &VelmoOrderBVO::expressId },
    { "expressName", &VelmoOrderBVO::expressName },
    { "expressNo", &VelmoOrderBVO::expressNo },
    { "productId", &VelmoOrderBVO::productId },
} };

// Copies each key's value into its member unchanged, overwriting what the member held before.
template<std::size_t N>
void fill(VelmoOrderBVO& order, base::Value const& entry, std::array<Field, N> const& fields)
{
    for (auto const& [key, member] : fields)
        order.*member = entry[key];
}

} // namespace

base::Array VelmoOrderBVO::wrapperOrderBVOList(base::Value const& list)
{
    base::Array orders;
    if (!list.isArray())
        return orders;
    for (auto const& entry : list.array()) {
        auto order = std::make_shared<VelmoOrderBVO>();
        // A non-dictionary entry still yields an order with its fields left nil, so the result has
        // one element per input entry, in input order.
        if (entry.isDictionary())
            fill(*order, entry, listFields);
        orders.push_back(base::Value(std::static_pointer_cast<base::Object>(order)));
    }
    return orders;
}

std::shared_ptr<VelmoOrderBVO> VelmoOrderBVO::wrapperOrderDetail(base::Value const& detail)
{
    auto order = std::make_shared<VelmoOrderBVO>();
    // A detail that is not a dictionary gives an order with every field empty, never a null
    // pointer.
    if (!detail.isDictionary())
        return order;
    fill(*order, detail, listFields);
    fill(*order, detail, detailFields);
    // Runs once both tables are copied; skuDesc is set only after it.
    kd::resetNullProperty(*order);
    base::Array descriptions;
    if (detail["skuDesc"].isArray()) {
        for (auto const& entry : detail["skuDesc"].array()) {
            auto description = std::make_shared<VelmoOrderSkuDescBVO>();
            // As in the list, a non-dictionary description entry still adds an empty record,
            // keeping positions aligned with the reply.
            if (entry.isDictionary()) {
                description->skuDescName = entry["name"];
                description->skuDescValue = entry["value"];
                kd::resetNullProperty(*description);
            }
            descriptions.push_back(base::Value(std::static_pointer_cast<base::Object>(description)));
        }
    }
    // skuDesc stays nil for a missing, non-array or empty "skuDesc", so an empty list is never
    // stored.
    if (!descriptions.empty())
        order->skuDesc = base::Value(std::move(descriptions));
    return order;
}

} // namespace app
