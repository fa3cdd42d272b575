#pragma once

#include "framework/KDUI/KDTableViewCell.h"

namespace kd {

class KDUICellBackgroundView;

// A list cell drawn as a row of a grouped list: its background view is a KDUICellBackgroundView
// to which it passes its position in the section (set by the sectioned data sources). Always
// laid out in the subtitle style, whatever style it is made with.
class KDTableViewBorderCell : public KDTableViewCell {
    BASE_CLASS(KDTableViewBorderCell)
public:
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void initWithCoder(std::optional<std::string> reuseIdentifier) override;

    void setPosition(int position);
    // The background view when it is still the bordered one.
    std::shared_ptr<KDUICellBackgroundView> cellBackgroundView() const;

private:
    void addCellBackground();
};

} // namespace kd
