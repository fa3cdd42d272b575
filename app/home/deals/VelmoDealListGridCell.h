#pragma once

#include "app/views/list/VelmoBaseCell.h"

#include <memory>
#include <vector>

namespace app {

class VelmoDealListGridItemView;

// The grid row of one or two deals (a VelmoDealListGridItem): two item views side by side on
// 0xF0F0F0, the second hidden for a single deal. Each item's mask button is tagged with its
// deal's position in the model's deals (the row's sortId, + 1 for the second); its favourite
// button carries the deal and is redrawn on every favourite change. The page wires both buttons
// when the cell is about to show. 242 points high. Made in code by the deal-list data sources;
// main thread only.
class VelmoDealListGridCell : public VelmoBaseCell {
    BASE_CLASS(VelmoDealListGridCell)
public:
    static constexpr double rowHeight = 242;
    static constexpr long backgroundHex = 0xF0F0F0;
    static constexpr char const* favoriteImage = "bundle://favorite_grid@2x.png";
    static constexpr char const* favoriteSelectImage = "bundle://favorite_grid_select@2x.png";
    static constexpr char const* notFavoriteImage = "bundle://favorite_grid_never@2x.png";
    static constexpr char const* notFavoriteSelectImage = "bundle://favorite_grid_never_select@2x.png";

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    ~VelmoDealListGridCell() override;
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void setObject(base::Value const& object) override;
    // Every item view's favourite images, from the current favourites.
    void resetFavoriteButton();
    void layoutSubviews() override;
    void prepareForReuse() override;

    std::vector<std::shared_ptr<VelmoDealListGridItemView>> const& itemViews() const { return m_itemViews; }

private:
    std::vector<std::shared_ptr<VelmoDealListGridItemView>> m_itemViews;
};

} // namespace app
