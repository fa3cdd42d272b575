#pragma once

#include "app/catalogue/services/VelmoDealService.h"

namespace app {

struct QNBrandVo;

// The deal lists of the envelope server: the brand sale sections, the deals of one brand and
// the deals bought with red envelopes. Every list asks for all image sizes as WebP, over the
// caller's own "image_type" and "image_model". The other operations are the deal service's.
class QNDealService : public VelmoDealService {
    BASE_CLASS(QNDealService)
public:
    // params "tag", "page", "per_page", "counts"; completes with {"items": one array of deal
    // records per section, "sections": the section objects as they came, "meta"}.
    void getBrand(base::Value const& params, Completion completion, Failure failure) override;
    // params "brand_id", "page", "per_page"; a deal list.
    void getBrandDeals(base::Value const& params, Completion completion, Failure failure) override;
    // params "page", "per_page"; a deal list.
    void getFendraDeals(base::Value const& params, Completion completion, Failure failure);

    // The brand card of one section of getBrand's reply and that section's deal records: the
    // first two deals' pictures, yuan prices and discounts ("" for a missing second deal), the
    // section's logo, name, lowest discount, deal count, end of sale and whether it is new today.
    static std::shared_ptr<QNBrandVo> brandVoFromSection(base::Value const& section, base::Array const& deals);

private:
    void getList(std::string path, base::Value const& params, Reading reading, Completion completion, Failure failure);
};

} // namespace app
