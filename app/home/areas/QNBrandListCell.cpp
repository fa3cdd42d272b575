/*
 * Fills one tile of a brand deal row: resets the tile with its deal, tags its tap target with the
 * deal's place for numbering on tap, and loads the tile's picture.
 */
#include "app/home/areas/QNBrandListCell.h"

#include "app/deallists/DealTileRows.h"
#include "app/home/deals/QNBrandBaseCell.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/ui/Button.h"

namespace app {

void QNBrandListCell::showDeal(QNBrandDealListItemView& tile, int place, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image)
{
    QNBrandBaseCell::resetItemView(tile, deal);
    if (auto mask = tile.maskButton())
        mask->setTag(place);
    image.setUrlPath(dealtiles::tilePictureUrl(*deal));
}

} // namespace app
