#pragma once

#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"

namespace app {

// The note under the postage on F9F9F9: its text (14 points, 666666) on as many lines as it
// needs across the screen less 10 points each side, below the item's extra space (`top`).
class VelmoPaymentCreateOrderCarriageDescriptionCell : public VelmoPaymentCreateOrderBaseCell {
    BASE_CLASS(VelmoPaymentCreateOrderCarriageDescriptionCell)
public:
    static constexpr long textHex = 0x666666;

    static double tableViewRowHeightForObject(ui::TableView& table, base::Value const& object);

    void initView() override;
    void setObject(base::Value const& object) override;
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> contentLabel() const { return m_contentLabel.lock(); }

private:
    std::weak_ptr<ui::Label> m_contentLabel;
};

} // namespace app
