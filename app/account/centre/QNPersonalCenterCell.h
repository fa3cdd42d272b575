#pragma once

#include "app/views/list/VelmoBaseCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
}

namespace app {

// A row of the personal centre: the icon, the title and, at the right end, the row's sub-text
// (the cache size on the cache row). Made in code; 44 high, on white.
class QNPersonalCenterCell : public VelmoBaseCell {
    BASE_CLASS(QNPersonalCenterCell)
public:
    static constexpr double rowHeight = 44;

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void setObject(base::Value const& object) override;
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> itemImageView() const { return m_itemImageView.lock(); }
    std::shared_ptr<ui::Label> itemTitleLabel() const { return m_itemTitleLabel.lock(); }
    std::shared_ptr<ui::Label> itemRightLabel() const { return m_itemRightLabel.lock(); }

private:
    std::weak_ptr<ui::ImageView> m_itemImageView;
    std::weak_ptr<ui::Label> m_itemTitleLabel;
    std::weak_ptr<ui::Label> m_itemRightLabel;
};

} // namespace app
