#pragma once

#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"

namespace app {

// A section heading (15 points, 333333) at x 10, standing 4 points above the row's bottom, on
// the item's background; the bottom hairline starts at x 10. 25 high.
class VelmoPaymentCreateOrderTitleCell : public VelmoPaymentCreateOrderBaseCell {
    BASE_CLASS(VelmoPaymentCreateOrderTitleCell)
public:
    static constexpr double rowHeight = 25;

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initView() override;
    void setObject(base::Value const& object) override;
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> textLabelView() const { return m_label.lock(); }

private:
    std::weak_ptr<ui::Label> m_label;
};

} // namespace app
