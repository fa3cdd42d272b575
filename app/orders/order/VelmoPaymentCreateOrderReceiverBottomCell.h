#pragma once

#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"

namespace app {

// The foot of the receiver card: 20 points of F9F9F9 inside the card's left, right and bottom
// edges.
class VelmoPaymentCreateOrderReceiverBottomCell : public VelmoPaymentCreateOrderBaseCell {
    BASE_CLASS(VelmoPaymentCreateOrderReceiverBottomCell)
public:
    static constexpr double rowHeight = 20;

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initView() override;
};

} // namespace app
