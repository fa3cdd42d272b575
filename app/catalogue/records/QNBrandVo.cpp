/*
 * Copies and archives a brand card by walking one table of its ten optional texts and their
 * archive keys, so copy, encode and decode always cover the same fields. Fields outside the table,
 * such as isNewDeal and deadline, are neither copied nor archived.
 */
#include "app/catalogue/records/QNBrandVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

#include <array>

namespace app {

namespace {

// The card texts that copies and archives keep, with their archive keys.
using TextField = std::optional<std::string> QNBrandVo::*;
struct KeptText {
    TextField field;
    char const* key;
};
// A card text joins copies and archives only by getting a row here. Decode finds each text by its
// key, so renaming a key stops that text from being read out of archives written under the old
// one.
constexpr std::array<KeptText, 10> keptTexts { {
    { &QNBrandVo::dealImageURL1, "self.dealImageURL1" },
    { &QNBrandVo::dealImageURL2, "self.dealImageURL2" },
    { &QNBrandVo::price1, "self.price1" },
    { &QNBrandVo::price2, "self.price2" },
    { &QNBrandVo::discount1, "self.discount1" },
    { &QNBrandVo::discount2, "self.discount2" },
    { &QNBrandVo::iconImageURL, "self.iconImageURL" },
    { &QNBrandVo::title, "self.title" },
    { &QNBrandVo::discountLeft, "self.discountLeft" },
    { &QNBrandVo::limit, "self.limit" },
} };

} // namespace

std::shared_ptr<QNBrandVo> QNBrandVo::copy() const
{
    // The copy starts as a default record, so only the texts listed in keptTexts carry over.
    auto copy = std::make_shared<QNBrandVo>();
    for (auto const& kept : keptTexts)
        (*copy).*kept.field = this->*kept.field;
    return copy;
}

void QNBrandVo::encode(base::KeyedArchiver& coder) const
{
    for (auto const& kept : keptTexts)
        coder.encodeObject(kd::optionalValue(this->*kept.field), kept.key);
}

void QNBrandVo::decode(base::KeyedUnarchiver& coder)
{
    for (auto const& kept : keptTexts)
        this->*kept.field = kd::decodeOptionalText(coder, kept.key);
}

} // namespace app
