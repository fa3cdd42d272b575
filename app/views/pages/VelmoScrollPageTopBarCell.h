#pragma once

#include "framework/KDUI/KDScrollPageTopBarCell.h"

#include <memory>

namespace app {

// A title of the scroll-page bar: its text centred in its column (14-point system font), red
// when selected, with a red line 1.5 points thick along the bottom of the selected column. The
// cell lies turned in the bar, so its own width is the bar's height and its height the column's
// width. Owned by the bar; main thread only.
class VelmoScrollPageTopBarCell : public kd::KDScrollPageTopBarCell {
    BASE_CLASS(VelmoScrollPageTopBarCell)
public:
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void layoutSubviews() override;
    void setObject(base::Value const& object) override;
    void prepareForReuse() override;
    // The text's width in the 14-point system font (at most 300 by 20) plus 40.
    static double pageTopBarColumnWidthForObject(ui::TableView& bar, base::Value const& object);

    std::shared_ptr<ui::View> const& bottomLineView() const { return m_bottomLineView; }

private:
    std::shared_ptr<ui::View> m_bottomLineView;
};

} // namespace app
