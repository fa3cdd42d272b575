#pragma once

#include "app/views/list/VelmoBaseCell.h"

#include <memory>

namespace ui {
class Label;
}

namespace app {

// A row of the my-envelopes list: the day won, the expiry line, "+amount" at the right and the
// state ("已使用", "使用中", "已过期" or nothing) just left of the amount. Made in code; 51 high.
class QNMyFendraCell : public VelmoBaseCell {
    BASE_CLASS(QNMyFendraCell)
public:
    static constexpr double rowHeight = 51;
    static constexpr long hairlineHex = 0xD3D3D3;

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void setObject(base::Value const& object) override;
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> overdueDateLabel() const { return m_overdueDateLabel.lock(); }
    std::shared_ptr<ui::Label> canUseDateLabel() const { return m_canUseDateLabel.lock(); }
    std::shared_ptr<ui::Label> addScoreLabel() const { return m_addScoreLabel.lock(); }
    std::shared_ptr<ui::Label> fendraTypeLabel() const { return m_fendraTypeLabel.lock(); }

private:
    std::weak_ptr<ui::Label> m_overdueDateLabel;
    std::weak_ptr<ui::Label> m_canUseDateLabel;
    std::weak_ptr<ui::Label> m_addScoreLabel;
    std::weak_ptr<ui::Label> m_fendraTypeLabel;
};

} // namespace app
