#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Color.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace app {

struct VelmoPaymentProductVo;

// The row items of the order screen, built by the order model each time its rows are rebuilt;
// VelmoPaymentCreateOrderDataSource picks each one's cell by its class. Main thread only.
struct VelmoPaymentCreateOrderBaseItem : base::Object {
    BASE_CLASS(VelmoPaymentCreateOrderBaseItem)
public:
    std::string text;
};

// The product with its picture, name and style.
struct VelmoPaymentCreateOrderDealItem : VelmoPaymentCreateOrderBaseItem {
    BASE_CLASS(VelmoPaymentCreateOrderDealItem)
public:
    std::string title;
    std::string styleText;
    std::shared_ptr<VelmoPaymentProductVo> productVo;
};

// The quantity stepper; a `limitCount` below 1 sets no limit of the product's own.
struct VelmoPaymentCreateOrderDealCountItem : VelmoPaymentCreateOrderBaseItem {
    BASE_CLASS(VelmoPaymentCreateOrderDealCountItem)
public:
    // The most pieces an order carries whatever the product: the largest quantity the order's
    // 32-bit count holds. One more would wrap the count, the totals and the count sent round to
    // negative numbers.
    static constexpr std::int32_t mostCount = std::numeric_limits<std::int32_t>::max();
    // The highest quantity the stepper and the field go to: the limit when there is one, else
    // mostCount.
    static constexpr std::int32_t highestCount(std::int32_t limit) { return limit >= 1 ? limit : mostCount; }

    std::int32_t productCount = 0;
    std::int32_t limitCount = 0;
};

// The heading of the receiver card; the edit button shows once there is a receiver.
struct VelmoPaymentCreateOrderReceiverTitleItem : VelmoPaymentCreateOrderBaseItem {
    BASE_CLASS(VelmoPaymentCreateOrderReceiverTitleItem)
public:
    bool editButtonEnabled = false;
};

// One line of the receiver card: a title ("收货人：") and its text.
struct VelmoPaymentCreateOrderReceiverItem : VelmoPaymentCreateOrderBaseItem {
    BASE_CLASS(VelmoPaymentCreateOrderReceiverItem)
public:
    std::string title;
};

// The prompt to set a receiver, when the user has none.
struct VelmoPaymentCreateOrderReceiverSetItem : VelmoPaymentCreateOrderBaseItem {
    BASE_CLASS(VelmoPaymentCreateOrderReceiverSetItem)
};

// In place of the prompt after the addresses failed to load.
struct VelmoPaymentCreateOrderReceiverErrorItem : VelmoPaymentCreateOrderBaseItem {
    BASE_CLASS(VelmoPaymentCreateOrderReceiverErrorItem)
};

// The bottom edge of the receiver card.
struct VelmoPaymentCreateOrderReceiverBottomItem : base::Object {
    BASE_CLASS(VelmoPaymentCreateOrderReceiverBottomItem)
};

// A section heading on its own background (none: the cell's).
struct VelmoPaymentCreateOrderTitleItem : VelmoPaymentCreateOrderBaseItem {
    BASE_CLASS(VelmoPaymentCreateOrderTitleItem)
public:
    std::optional<ui::Color> bgColor;
};

// The postage: free ("包邮") or the amount in yuan.
struct VelmoPaymentCreateOrderCarriageItem : VelmoPaymentCreateOrderBaseItem {
    BASE_CLASS(VelmoPaymentCreateOrderCarriageItem)
public:
    bool postFree = false;
};

// The note under the postage; `top` is extra space above it.
struct VelmoPaymentCreateOrderCarriageDescriptionItem : VelmoPaymentCreateOrderBaseItem {
    BASE_CLASS(VelmoPaymentCreateOrderCarriageDescriptionItem)
public:
    std::int32_t top = 0;
};

// The pay method with its picture.
struct VelmoPaymentCreateOrderPayMethodItem : VelmoPaymentCreateOrderBaseItem {
    BASE_CLASS(VelmoPaymentCreateOrderPayMethodItem)
public:
    std::string title;
    std::string subTitle;
    std::string imageUrl;
};

} // namespace app
