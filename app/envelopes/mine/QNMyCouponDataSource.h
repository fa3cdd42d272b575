#pragma once

#include "framework/KDUI/KDTableViewDataSource.h"

namespace app {

// The my-coupons rows: a QNMyCouponItem shows in a QNMyCouponCell, a load-more row in a
// VelmoLoadMoreCell.
class QNMyCouponDataSource : public kd::KDTableViewDataSource {
    BASE_CLASS(QNMyCouponDataSource)
public:
    static std::shared_ptr<QNMyCouponDataSource> create(base::Array items) { return make<QNMyCouponDataSource>(std::move(items)); }

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

} // namespace app
