#pragma once

#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"

namespace ui {
class Button;
}

namespace app {

class VelmoPaymentCreateOrderReceiverErrorCell;

// What a receiver error cell's button calls on its delegate.
class VelmoPaymentCreateOrderReceiverErrorCellDelegate {
public:
    virtual ~VelmoPaymentCreateOrderReceiverErrorCellDelegate() = default;
    virtual void gotoAdressFromError(VelmoPaymentCreateOrderReceiverErrorCell& cell) = 0;
};

// In place of the prompt after the addresses failed to load: the button "收货地址加载失败，点此选择地址" inside the card's left, right and top edges on F9F9F9. 68 high.
class VelmoPaymentCreateOrderReceiverErrorCell : public VelmoPaymentCreateOrderBaseCell {
    BASE_CLASS(VelmoPaymentCreateOrderReceiverErrorCell)
public:
    static constexpr double rowHeight = 68;
    static constexpr char const* buttonTitle = "收货地址加载失败，点此选择地址";

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initView() override;
    void layoutSubviews() override;

    // Held weakly; told only when it is a VelmoPaymentCreateOrderReceiverErrorCellDelegate.
    void setDelegate(std::weak_ptr<base::Object> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<base::Object> delegate() const { return m_delegate.lock(); }

    std::shared_ptr<ui::Button> button() const { return m_button.lock(); }

private:
    void buttonAction();

    std::weak_ptr<base::Object> m_delegate;
    std::weak_ptr<ui::Button> m_button;
};

} // namespace app
