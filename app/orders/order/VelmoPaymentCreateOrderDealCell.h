#pragma once

#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"

namespace kd {
class KDImageView;
}

namespace app {

// The product row: its picture (the list's default picture until it loads), its name on up to
// two lines and its style, "款式：" then the first variant, a blank and the second. With neither
// variant the style labels keep what they show. 93 high.
class VelmoPaymentCreateOrderDealCell : public VelmoPaymentCreateOrderBaseCell {
    BASE_CLASS(VelmoPaymentCreateOrderDealCell)
public:
    static constexpr double rowHeight = 93;
    static constexpr char const* styleTitle = "款式：";
    static constexpr char const* defaultPicture = "bundle://common_list_default@2x.png";

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initView() override;
    void setObject(base::Value const& object) override;
    void layoutSubviews() override;

    std::shared_ptr<kd::KDImageView> pictureView() const { return m_pictureView.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    std::shared_ptr<ui::Label> styleLabel() const { return m_styleLabel.lock(); }
    std::shared_ptr<ui::Label> styleValueLabel() const { return m_styleValueLabel.lock(); }

private:
    std::weak_ptr<kd::KDImageView> m_pictureView;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<ui::Label> m_styleLabel;
    std::weak_ptr<ui::Label> m_styleValueLabel;
};

} // namespace app
