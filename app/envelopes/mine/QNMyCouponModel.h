#pragma once

#include "app/deallists/VelmoDealListModel.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

class QNFendraService;

// The model of the my-coupons screen, a deal-list model whose rows it builds itself: one request
// to the envelope server's "mycoupon", whose "prizelist" becomes the rows (QNMyCouponItem, in the
// reply's order). A failed load changes nothing. Main thread only.
class QNMyCouponModel : public VelmoDealListModel {
    BASE_CLASS(QNMyCouponModel)
public:
    static std::shared_ptr<QNMyCouponModel> create() { return make<QNMyCouponModel>(); }

    void init() override;
    // The parameters are not read; the completion receives nil, the failure the service's error.
    void loadItems(base::Value const& params, Completion completion, Failure failure) override;

    void wrapperEachItems(base::Value const& records);
    static std::string getFdidString();
    // "yyyy-MM-dd HH:mm:ss" to "yyyy.MM.dd" in the device's time zone; nil when the text is no
    // such time.
    static std::optional<std::string> getEndTimeString(std::string const& time);

    std::shared_ptr<QNFendraService> const& fendraService() const { return m_fendraService; }
    void setFendraService(std::shared_ptr<QNFendraService> service) { m_fendraService = std::move(service); }

private:
    std::shared_ptr<QNFendraService> m_fendraService;
};

} // namespace app
