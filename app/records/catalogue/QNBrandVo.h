#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// One brand card of the brand sale pages: the brand's logo, name, best discount, number of
// deals and end of sale, with its first two deals' pictures, prices and discounts. The brand
// list fills it from one section of the brand reply. A copy and the archive keep the ten
// card texts; isNewDeal and deadline start empty in both. Main thread only.
struct QNBrandVo : base::Object {
    BASE_CLASS(QNBrandVo)
public:
    std::optional<std::string> dealImageURL1;
    std::optional<std::string> dealImageURL2;
    // Yuan texts ("19.9"); price2 is "" when the brand has one deal.
    std::optional<std::string> price1;
    std::optional<std::string> price2;
    // Tenths of the list price ("5"); discount2 is "" when the brand has one deal.
    std::optional<std::string> discount1;
    std::optional<std::string> discount2;
    // A brand new today.
    bool isNewDeal = false;
    std::optional<std::string> iconImageURL;
    std::optional<std::string> title;
    // The brand's lowest discount, shown as "%@折起".
    std::optional<std::string> discountLeft;
    // The number of deals, shown as "共%@款".
    std::optional<std::string> limit;
    // The end of the sale, "yyyy-MM-dd HH:mm:ss".
    std::optional<std::string> deadline;

    std::shared_ptr<QNBrandVo> copy() const;
};
BASE_PROPERTIES(QNBrandVo, base::Object, dealImageURL1, dealImageURL2, price1, price2, discount1, discount2, isNewDeal,
    iconImageURL, title, discountLeft, limit, deadline);
BASE_PROPERTY_RULES(QNBrandVo, { .notArchived = { "isNewDeal", "deadline" }, .notCopied = { "isNewDeal", "deadline" }, .archiveKeys = { { "dealImageURL1", "self.dealImageURL1" }, { "dealImageURL2", "self.dealImageURL2" }, { "price1", "self.price1" }, { "price2", "self.price2" }, { "discount1", "self.discount1" }, { "discount2", "self.discount2" }, { "iconImageURL", "self.iconImageURL" }, { "title", "self.title" }, { "discountLeft", "self.discountLeft" }, { "limit", "self.limit" } } });

} // namespace app
