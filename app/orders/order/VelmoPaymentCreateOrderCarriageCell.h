#pragma once

#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"

namespace app {

// The postage on F9F9F9, in 666666: "包邮" alone when it is free, else "运费：" and the amount.
// No bottom hairline; 27 high.
class VelmoPaymentCreateOrderCarriageCell : public VelmoPaymentCreateOrderBaseCell {
    BASE_CLASS(VelmoPaymentCreateOrderCarriageCell)
public:
    static constexpr double rowHeight = 27;
    static constexpr long textHex = 0x666666;
    static constexpr char const* postageTitle = "运费：";

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initView() override;
    void setObject(base::Value const& object) override;

    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    std::shared_ptr<ui::Label> contentLabel() const { return m_contentLabel.lock(); }

private:
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<ui::Label> m_contentLabel;
};

} // namespace app
