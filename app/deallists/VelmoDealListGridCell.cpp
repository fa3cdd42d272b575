/*
 * Places the grid row's two tiles and draws a deal into a grid tile, tagging its mask button with
 * the deal's place.
 */
#include "app/deallists/VelmoDealListGridCell.h"

#include "app/deallists/DealTileRows.h"
#include "app/deallists/QNDealListBaseCell.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/ui/Button.h"

namespace app {

namespace {

constexpr double itemWidth = 152;
constexpr double itemGap = 5;

} // namespace

ui::Rect VelmoDealListGridCell::tileFrame(std::size_t index) const
{
    // Index 0 sits at x 5 and index 1 at x 5 + 157 = 162; both start 5 down and are 242 - 5 = 237
    // high.
    return { itemGap + static_cast<double>(index) * (itemWidth + itemGap), itemGap, itemWidth, rowHeight - itemGap };
}

void VelmoDealListGridCell::showDeal(VelmoDealListGridItemView& tile, int place, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image)
{
    // The tag is set even for a missing deal, so an empty tile still carries its place.
    if (auto mask = tile.maskButton())
        mask->setTag(place);
    if (!deal)
        return;
    QNDealListBaseCell::resetItemView(tile, deal);
    image.setUrlPath(dealtiles::tilePictureUrl(*deal));
}

} // namespace app
