#pragma once

#include "app/deallists/VelmoDealListModel.h"

#include <memory>

namespace app {

class QNDealService;

// The deals of one brand (the class name is spelt so where the app registers it): pages of
// twenty from the envelope host, two deals to a QNBrandDealListItem row numbered by the place of
// its first deal in its page, an odd last deal paired with an empty record, then a loading
// VelmoLoadMoreItem while a next page exists. Repeats across pages are kept. Owned by its page;
// main thread only.
class QNBrandDeaListModel : public VelmoDealListModel {
    BASE_CLASS(QNBrandDeaListModel)
public:
    static std::shared_ptr<QNBrandDeaListModel> create() { return make<QNBrandDeaListModel>(); }
    void init() override;

    // Asks for page pageNumber of the brand params["brand_id"]; the completion gets nil after
    // the rows are merged, a failure the request's error.
    void loadItems(base::Value const& params, Completion completion, Failure failure) override;
    // Page 1 replaces every row, later pages append.
    void wrapperItems(base::Value const& reply) override;

    std::shared_ptr<QNDealService> const& dealService() const { return m_dealService; }
    void setDealService(std::shared_ptr<QNDealService> service) { m_dealService = std::move(service); }

private:
    std::shared_ptr<QNDealService> m_dealService;
};

} // namespace app
