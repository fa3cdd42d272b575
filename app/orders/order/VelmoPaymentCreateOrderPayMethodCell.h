#pragma once

#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"

namespace kd {
class KDImageView;
}

namespace ui {
class ImageView;
}

namespace app {

// The pay method: its picture at the left, the title (15 points, 333333) over the subtitle
// (848484), and the tick at the right. Selecting the row highlights it grey. 68 high.
class VelmoPaymentCreateOrderPayMethodCell : public VelmoPaymentCreateOrderBaseCell {
    BASE_CLASS(VelmoPaymentCreateOrderPayMethodCell)
public:
    static constexpr double rowHeight = 68;
    static constexpr long subTitleHex = 0x848484;
    static constexpr char const* checkPicture = "bundle://payment_check_yes@2x.png";

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initView() override;
    void setObject(base::Value const& object) override;
    void layoutSubviews() override;

    std::shared_ptr<kd::KDImageView> iconView() const { return m_iconView.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    std::shared_ptr<ui::Label> subTitleLabel() const { return m_subTitleLabel.lock(); }
    std::shared_ptr<ui::ImageView> checkView() const { return m_checkView.lock(); }

private:
    std::weak_ptr<kd::KDImageView> m_iconView;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<ui::Label> m_subTitleLabel;
    std::weak_ptr<ui::ImageView> m_checkView;
};

} // namespace app
