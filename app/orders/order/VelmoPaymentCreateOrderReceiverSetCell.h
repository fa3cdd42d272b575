#pragma once

#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"

namespace ui {
class Button;
}

namespace app {

class VelmoPaymentCreateOrderReceiverSetCell;

// What a receiver set cell's button calls on its delegate.
class VelmoPaymentCreateOrderReceiverSetCellDelegate {
public:
    virtual ~VelmoPaymentCreateOrderReceiverSetCellDelegate() = default;
    virtual void gotoAdressFromSetting(VelmoPaymentCreateOrderReceiverSetCell& cell) = 0;
};

// The prompt to set a receiver: a red button "设置收货人信息" on F9F9F9, its picture stretched with 6-point caps on every side; no bottom hairline. 74 high.
class VelmoPaymentCreateOrderReceiverSetCell : public VelmoPaymentCreateOrderBaseCell {
    BASE_CLASS(VelmoPaymentCreateOrderReceiverSetCell)
public:
    static constexpr double rowHeight = 74;
    static constexpr char const* buttonTitle = "设置收货人信息";

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initView() override;
    void layoutSubviews() override;

    // Held weakly; told only when it is a VelmoPaymentCreateOrderReceiverSetCellDelegate.
    void setDelegate(std::weak_ptr<base::Object> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<base::Object> delegate() const { return m_delegate.lock(); }

    std::shared_ptr<ui::Button> button() const { return m_button.lock(); }

private:
    void buttonAction();

    std::weak_ptr<base::Object> m_delegate;
    std::weak_ptr<ui::Button> m_button;
};

} // namespace app
