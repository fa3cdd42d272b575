/*
 * Fetches the envelope server's deal lists and turns a brand section into a brand card. Each list
 * operation goes through getList, which adds the fixed image parameters and hands the path, query
 * and a reading to perform. The reading shapes the reply: sectioned for brands, standard for deal
 * lists. brandVoFromSection is static; it works on one section and that section's deal records,
 * which have already been read.
 */
#include "app/catalogue/services/QNDealService.h"

#include "app/core/VelmoFunctions.h"
#include "app/records/catalogue/QNBrandVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "framework/Core/Additions/KDDictionaryAdditions.h"

#include <string>

namespace app {

void QNDealService::getList(std::string path, base::Value const& params, Reading reading, Completion completion,
    Failure failure)
{
    Call call("envelope", std::move(path));
    // The fixed image_type and image_model are applied by withFixed, which the header describes as
    // taking precedence over the caller's own values.
    call.query = withFixed(params, { { "image_type", "all" }, { "image_model", "webp" } });
    call.reading = std::move(reading);
    perform(std::move(call), std::move(completion), std::move(failure));
}

void QNDealService::getBrand(base::Value const& params, Completion completion, Failure failure)
{
    // The lambda moves the reply into the && reading, so deal texts are moved out of it rather
    // than copied.
    getList(
        "/api/v1/brand/branddeals", params, [](base::Value& reply) { return sectionedListReading(std::move(reply)); }, std::move(completion), std::move(failure));
}

void QNDealService::getBrandDeals(base::Value const& params, Completion completion, Failure failure)
{
    getList(
        "/api/v1/brand/getdealsbyid", params, [](base::Value& reply) { return standardListReading(std::move(reply)); }, std::move(completion), std::move(failure));
}

void QNDealService::getFendraDeals(base::Value const& params, Completion completion, Failure failure)
{
    getList(
        "/api/v2/deals", params, [](base::Value& reply) { return standardListReading(std::move(reply)); }, std::move(completion), std::move(failure));
}

std::shared_ptr<QNBrandVo> QNDealService::brandVoFromSection(base::Value const& section, base::Array const& deals)
{
    auto brand = std::make_shared<QNBrandVo>();
    // An index past the end gives null, so a section with one deal or none still yields a card.
    auto dealAt = [&deals](std::size_t index) {
        return index < deals.size() ? deals[index].objectAs<VelmoDealVo>() : nullptr;
    };
    auto first = dealAt(0);
    auto second = dealAt(1);
    brand->dealImageURL1 = first ? first->normalImageUrl : std::nullopt;
    brand->dealImageURL2 = second ? second->normalImageUrl : std::nullopt;
    // Prices are in cents. A missing deal or a price below 0 gives an empty text instead of a
    // formatted price.
    auto priceOf = [](std::shared_ptr<VelmoDealVo> const& deal) { return deal && deal->price >= 0 ? centsToPriceText(deal->price) : ""; };
    auto discountOf = [](std::shared_ptr<VelmoDealVo> const& deal) {
        // The discount needs both prices to be 0 or above. It is computed from the list price and
        // the sale price as floats.
        return deal && deal->price >= 0 && deal->listPrice >= 0 ? discountText(static_cast<float>(deal->listPrice), static_cast<float>(deal->price)) : "";
    };
    brand->price1 = priceOf(first);
    brand->price2 = priceOf(second);
    brand->discount1 = discountOf(first);
    brand->discount2 = discountOf(second);
    brand->isNewDeal = kd::objectForKey(section, "today", true).toBool();
    brand->iconImageURL = kd::optionalText(kd::objectForKey(section, "logo_image", true));
    brand->title = kd::optionalText(kd::objectForKey(section, "name", true));
    // The section's discount is read as a number and formatted with the price formatter.
    brand->discountLeft = formatPriceText(static_cast<float>(kd::objectForKey(section, "discount", true).toDouble()));
    // deal_counts becomes a plain integer text; for example, 12 becomes "12".
    brand->limit = std::to_string(kd::objectForKey(section, "deal_counts", true).toInt64());
    brand->deadline = kd::optionalText(kd::objectForKey(section, "end_time", true));
    return brand;
}

} // namespace app
