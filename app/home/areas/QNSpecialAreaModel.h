#pragma once

#include "app/deallists/VelmoDealListModel.h"

#include <memory>

namespace app {

class QNDealService;

// The model of the envelope deal area: the deals bought with red envelopes, from the envelope
// host, twenty to a page and two to a row (QNSpecialAreaItem), then a load-more row while
// there is a next page. Unlike the other deal lists it keeps every deal it is sent, repeats
// included. Owned by its page; main thread only.
class QNSpecialAreaModel : public VelmoDealListModel {
    BASE_CLASS(QNSpecialAreaModel)
public:
    static std::shared_ptr<QNSpecialAreaModel> create() { return make<QNSpecialAreaModel>(); }
    void init() override;

    // Asks for the page pageNumber (the parameters are ignored), builds its rows and calls the
    // completion with nil; a failure hands on the service's error description.
    void loadItems(base::Value const& params, Completion completion, Failure failure) override;
    // The rows of one reply {"items", "meta"}: page 1 replaces every row, later pages append.
    void wrapperItems(base::Value const& reply) override;

    std::shared_ptr<QNDealService> const& dealService() const { return m_dealService; }
    void setDealService(std::shared_ptr<QNDealService> service) { m_dealService = std::move(service); }

private:
    std::shared_ptr<QNDealService> m_dealService;
};

} // namespace app
