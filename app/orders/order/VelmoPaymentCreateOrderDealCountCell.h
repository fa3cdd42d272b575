#pragma once

#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"

namespace ui {
class Button;
class TextField;
}

namespace app {

// What the quantity row's stepper buttons call on its delegate.
class VelmoPaymentCreateOrderDealCountCellDelegate {
public:
    virtual ~VelmoPaymentCreateOrderDealCountCellDelegate() = default;
    virtual void handleMinusBtnAction() = 0;
    virtual void handlePlusBtnAction() = 0;
};

// The quantity row on F9F9F9: the label "购买数量", then minus, the quantity and plus. Minus is
// enabled above 1; with a limit of 1 or more, plus is enabled below it. The quantity field shows
// the count and is not edited by touch. No bottom hairline; 54 high.
class VelmoPaymentCreateOrderDealCountCell : public VelmoPaymentCreateOrderBaseCell {
    BASE_CLASS(VelmoPaymentCreateOrderDealCountCell)
public:
    static constexpr double rowHeight = 54;
    static constexpr char const* countTitle = "购买数量";
    static constexpr char const* minusPicture = "bundle://payment_minus_btn@2x.png";
    static constexpr char const* plusPicture = "bundle://payment_plus_btn@2x.png";
    static constexpr char const* minusDisabledPicture = "bundle://payment_minus_disable_btn@2x.png";
    static constexpr char const* plusDisabledPicture = "bundle://payment_plus_disable_btn@2x.png";

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initView() override;
    void setObject(base::Value const& object) override;

    // Held weakly; told only when it is a VelmoPaymentCreateOrderDealCountCellDelegate.
    void setDelegate(std::weak_ptr<base::Object> delegate) { m_delegate = std::move(delegate); }

    std::shared_ptr<ui::TextField> countField() const { return m_countField.lock(); }
    std::shared_ptr<ui::Label> countLabel() const { return m_countLabel.lock(); }
    std::shared_ptr<ui::Button> minusButton() const { return m_minusButton.lock(); }
    std::shared_ptr<ui::Button> plusButton() const { return m_plusButton.lock(); }

private:
    void minusAction();
    void plusAction();

    std::weak_ptr<base::Object> m_delegate;
    std::weak_ptr<ui::TextField> m_countField;
    std::weak_ptr<ui::Label> m_countLabel;
    std::weak_ptr<ui::Button> m_minusButton;
    std::weak_ptr<ui::Button> m_plusButton;
};

} // namespace app
