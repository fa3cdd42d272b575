#pragma once

#include "framework/KDUI/KDTableViewBorderCell.h"

namespace app {

class VelmoBorderCellBackgroundView;

// The app's bordered row: a KDTableViewBorderCell (so in the subtitle style whatever style it is
// made with), drawn by a VelmoBorderCellBackgroundView, with a light grey selected background.
// A VelmoBorderItem as its object sets the row's fill and whether it can be selected. Owned by
// its table; main thread only.
class VelmoBorderCell : public kd::KDTableViewBorderCell {
    BASE_CLASS(VelmoBorderCell)
public:
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void initWithCoder(std::optional<std::string> reuseIdentifier) override;
    void initView();

    // A new object goes to the superclass; the item's colour and selectability are applied on
    // every call, the same object included.
    void setObject(base::Value const& object) override;

    std::shared_ptr<VelmoBorderCellBackgroundView> borderBackgroundView() const;
};

} // namespace app
