#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <optional>
#include <string>

namespace app {

// The product the native order screen sells: what the create request sends about it, what the
// screen shows, and the postage rule. Prices, points and postage are decimal texts in fen, read
// exactly (base::Decimal), never as binary floating point. Handed to the screen as its parameter
// "productVo"; never archived.
struct VelmoPaymentProductVo : base::Object {
    BASE_CLASS(VelmoPaymentProductVo)
public:
    std::optional<std::string> sellerId;
    std::optional<std::string> tradeCode;
    std::optional<std::string> productId;
    // The chosen variant's number.
    std::optional<std::string> skuNum;
    // The first variant text (the style) and the second, shown after it.
    std::optional<std::string> sku1;
    std::optional<std::string> sku2;
    // Points per piece.
    std::optional<std::string> score;
    // Price per piece in fen.
    std::optional<std::string> price;
    std::optional<std::string> title;
    std::optional<std::string> imageUrl;
    // Most pieces per order; 0 or less sets no limit of its own.
    int maxBuyLimit = 0;
    int stockCount = 0;
    // 0: no postage; anything else: postage by the rule of noFree, firstPostPrice and
    // addPostPrice.
    int postType = 0;
    // Comma-separated ids of the provinces that pay postage; empty: all of them pay.
    std::optional<std::string> noFree;
    std::optional<std::string> firstPostPrice;
    std::optional<std::string> addPostPrice;
};
BASE_PROPERTIES(VelmoPaymentProductVo, base::Object, sellerId, tradeCode, productId, skuNum, sku1, sku2, score, price,
    title, imageUrl, maxBuyLimit, stockCount, postType, noFree, firstPostPrice, addPostPrice);

} // namespace app
