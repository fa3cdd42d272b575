#pragma once

#include "framework/KDUI/KDTableViewDataSource.h"

namespace app {

// The order screen's rows: each row item of VelmoPaymentCreateOrderItems.h shows in its own cell
// class; anything else goes to the base mapping. Made afresh each time the rows are rebuilt.
class VelmoPaymentCreateOrderDataSource : public kd::KDTableViewDataSource {
    BASE_CLASS(VelmoPaymentCreateOrderDataSource)
public:
    static std::shared_ptr<VelmoPaymentCreateOrderDataSource> create(base::Array items)
    {
        return make<VelmoPaymentCreateOrderDataSource>(std::move(items));
    }

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

} // namespace app
