#pragma once

#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"

namespace app {

// One line of the receiver card on F9F9F9 between the card's left and right edges: the title
// ("收货人：") and, after it, its text on as many lines as it needs. The row is 23 high, or as
// high as the text when that is more.
class VelmoPaymentCreateOrderReceiverCell : public VelmoPaymentCreateOrderBaseCell {
    BASE_CLASS(VelmoPaymentCreateOrderReceiverCell)
public:
    static constexpr double lineHeight = 23;
    static constexpr double titleX = 17;

    static double tableViewRowHeightForObject(ui::TableView& table, base::Value const& object);

    void initView() override;
    void setObject(base::Value const& object) override;
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    std::shared_ptr<ui::Label> contentLabel() const { return m_contentLabel.lock(); }

private:
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<ui::Label> m_contentLabel;
};

} // namespace app
