#pragma once

#include "framework/KDUI/KDTableFlushViewCell.h"

namespace kd {

// A flush view cell inside the background of a grouped-list row; laid out in the subtitle style
// whatever style it is made with.
class KDTableFlushViewBorderCell : public KDTableFlushViewCell {
    BASE_CLASS(KDTableFlushViewBorderCell)
public:
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    // Passed to the background view.
    void setPosition(int position);
};

} // namespace kd
