#pragma once

#include "app/deallists/QNTwoDealRowCell.h"
#include "app/deallists/VelmoDealListGridItemView.h"
#include "app/deallists/VelmoDealListItem.h"

namespace app {

// The grid row of one or two deals (a VelmoDealListGridItem): two item views side by side on
// 0xF0F0F0, the second hidden for a single deal; a missing deal shows as an empty item. Each
// item's mask button is tagged with its deal's position in the model's deals (the row's sortId,
// + 1 for the second); its favourite button carries the deal and is redrawn on every favourite
// change. Deals are drawn with the deal-list look and the hd5 picture (else hd2). The page wires
// both buttons when the cell is about to show. 242 points high. Made in code by the deal-list
// data sources; main thread only.
class VelmoDealListGridCell : public QNTwoDealRowCellOf<VelmoDealListGridItemView, VelmoDealListGridItem> {
    BASE_CLASS(VelmoDealListGridCell)
public:
    static constexpr double rowHeight = 242;
    static constexpr char const* favoriteImage = "bundle://favorite_grid@2x.png";
    static constexpr char const* favoriteSelectImage = "bundle://favorite_grid_select@2x.png";
    static constexpr char const* notFavoriteImage = "bundle://favorite_grid_never@2x.png";
    static constexpr char const* notFavoriteSelectImage = "bundle://favorite_grid_never_select@2x.png";

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

protected:
    double cellHeight() const override { return rowHeight; }
    ui::Rect tileFrame(std::size_t index) const override;
    bool followsFavoriteChanges(Made made) const override { return made == Made::InCode; }
    bool stopsAtEmptyDeal() const override { return false; }
    void showDeal(VelmoDealListGridItemView& tile, int place, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image) override;
};

} // namespace app
