#pragma once

#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"

namespace app {

class VelmoRightArrowButton;
class VelmoPaymentCreateOrderReceiverTitleCell;

// What a receiver title cell's edit button calls on its delegate.
class VelmoPaymentCreateOrderReceiverTitleCellDelegate {
public:
    virtual ~VelmoPaymentCreateOrderReceiverTitleCellDelegate() = default;
    virtual void gotoAdressFromTitle(VelmoPaymentCreateOrderReceiverTitleCell& cell) = 0;
};

// The heading "收货人信息" of the receiver card on F9F9F9. With a receiver the heading moves to
// x 17 inside the card's left, right and top edges (the bottom hairline turns D3D3D3) and the
// edit button shows at the right; without one the heading stands at x 10 alone. 30 high.
class VelmoPaymentCreateOrderReceiverTitleCell : public VelmoPaymentCreateOrderBaseCell {
    BASE_CLASS(VelmoPaymentCreateOrderReceiverTitleCell)
public:
    static constexpr double rowHeight = 30;
    static constexpr char const* titleText = "收货人信息";
    static constexpr char const* editTitle = "修改";
    static constexpr long editTitleHex = 0xE63955;

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initView() override;
    void setObject(base::Value const& object) override;
    void layoutSubviews() override;

    // Held weakly; told only when it is a VelmoPaymentCreateOrderReceiverTitleCellDelegate.
    void setDelegate(std::weak_ptr<base::Object> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<base::Object> delegate() const { return m_delegate.lock(); }

    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    std::shared_ptr<VelmoRightArrowButton> editButton() const { return m_editButton.lock(); }

private:
    void editAction();

    std::weak_ptr<base::Object> m_delegate;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<VelmoRightArrowButton> m_editButton;
};

} // namespace app
