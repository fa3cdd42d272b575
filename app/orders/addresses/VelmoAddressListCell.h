#pragma once

#include "app/views/list/VelmoBaseCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
}

namespace app {

// One row of the address list: the receiver's name (as wide as its text, at most 155 points),
// the mobile number 5 points after it, the region names and the street below, the default mark
// and the tick of the marked address. Made in code; 72 high.
class VelmoAddressListCell : public VelmoBaseCell {
    BASE_CLASS(VelmoAddressListCell)
public:
    static constexpr double rowHeight = 72;
    static constexpr double nameMaxWidth = 155;
    static constexpr double mobileGap = 5;
    // The tick's distance from the row's right edge; the space between the tick, the default
    // mark and the address lines.
    static constexpr double marksRightMargin = 12;
    static constexpr double marksGap = 6;

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void setObject(base::Value const& object) override;
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> name() const { return m_name.lock(); }
    std::shared_ptr<ui::Label> mobile() const { return m_mobile.lock(); }
    std::shared_ptr<ui::Label> addressArea() const { return m_addressArea.lock(); }
    std::shared_ptr<ui::Label> addressDetail() const { return m_addressDetail.lock(); }
    std::shared_ptr<ui::ImageView> isDefaultTip() const { return m_isDefaultTip.lock(); }
    std::shared_ptr<ui::ImageView> isSelectedTip() const { return m_isSelectedTip.lock(); }

private:
    std::weak_ptr<ui::Label> m_name;
    std::weak_ptr<ui::Label> m_mobile;
    std::weak_ptr<ui::Label> m_addressArea;
    std::weak_ptr<ui::Label> m_addressDetail;
    std::weak_ptr<ui::ImageView> m_isDefaultTip;
    std::weak_ptr<ui::ImageView> m_isSelectedTip;
};

} // namespace app
