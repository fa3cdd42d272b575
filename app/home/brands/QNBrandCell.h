#pragma once

#include "app/views/list/VelmoBaseCell.h"

#include <memory>

namespace app {

class QNBrandView;

// One brand of the brand list: the brand card (QNBrandView) centred on a 0xF0F0F0 row, 7 points
// below the row's top and filling the rest of it, without a selection look or the base cell's
// hairline. 150 points high.
// The page wires the card's buttons as the cell shows. Made by QNBrandDataSource; main thread
// only.
class QNBrandCell : public VelmoBaseCell {
    BASE_CLASS(QNBrandCell)
public:
    static constexpr double rowHeight = 150;
    static constexpr double cardTop = 7;
    static constexpr long backgroundHex = 0xF0F0F0;

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void prepareForReuse() override;
    void layoutSubviews() override;
    void setObject(base::Value const& object) override;

    std::shared_ptr<QNBrandView> const& brandView() const { return m_brandView; }
    void setBrandView(std::shared_ptr<QNBrandView> view) { m_brandView = std::move(view); }

private:
    std::shared_ptr<QNBrandView> m_brandView;
};

} // namespace app
