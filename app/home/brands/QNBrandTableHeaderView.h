#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Label;
}
namespace kd {
class KDImageView;
}

namespace app {

struct QNBrandItem;

// A brand's header for its deal list: logo, name and lowest discount ("%@折起") on white. The
// deal list keeps one but shows the brand in its navigation bar instead. Main thread only.
class QNBrandTableHeaderView : public ui::View {
    BASE_CLASS(QNBrandTableHeaderView)
public:
    static constexpr long titleHex = 0x333333;
    static constexpr long discountHex = 0xE63955;

    static std::shared_ptr<QNBrandTableHeaderView> create(ui::Rect frame = { 0, 0, 320, 60 }) { return make<QNBrandTableHeaderView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    void setStyle();
    void setItem(std::shared_ptr<QNBrandItem> const& item);
    void layoutSubviews() override { }

    std::shared_ptr<kd::KDImageView> iconImageView() const { return m_iconImageView.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    std::shared_ptr<ui::Label> discountLabel() const { return m_discountLabel.lock(); }

private:
    std::weak_ptr<kd::KDImageView> m_iconImageView;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<ui::Label> m_discountLabel;
};

} // namespace app
