#pragma once

#include "app/deallists/QNTwoDealRowCell.h"
#include "app/home/areas/QNBrandDealListItemView.h"
#include "app/home/areas/QNBrandItem.h"

namespace app {

// The row of a brand's deal list: a QNBrandDealListItem's two deals as two brand tiles, the
// second hidden when the row holds one real deal, each with its favourite mark, which follows
// VelmoFavoriteDealDidChangeNotification while the cell exists. A tile's tap target is tagged
// with its deal's place in the reply page (sortId, + 1 for the second); its picture is the hd5
// one, else hd2. 252 points high. Made with its two tiles by the brand lists' data source; main
// thread only.
class QNBrandListCell : public QNTwoDealRowCellOf<QNBrandDealListItemView, QNBrandDealListItem> {
    BASE_CLASS(QNBrandListCell)
protected:
    void showDeal(QNBrandDealListItemView& tile, int place, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image) override;
};

} // namespace app
