#pragma once

#include "app/deallists/QNTwoDealRowCell.h"
#include "app/home/areas/QNSpecialAreaDealListItemView.h"
#include "app/home/areas/QNSpecialAreaItem.h"

namespace app {

// The row of the envelope deal area: a QNSpecialAreaItem's two deals as two tiles side by side
// on 0xF0F0F0, the right one hidden when the row holds one real deal. A tile's tap target is
// tagged with its deal's place in the reply page (the row's sortId + 0 or 1); the page attaches
// its action when the row is about to show. A tile shows the hd5 picture, the discount in place
// of the sold count, the envelope price and the sold-out mark, and no shop badge; every deal it
// shows becomes an own-shop deal (sourceType 1) in the record itself. Tiles are made 100 points
// high and stretched to the row on layout, their tap target with them. Favourite marks follow
// the app state each time the row is filled and on VelmoFavoriteDealDidChangeNotification (a
// favourite changed on a deal page shows on the row at once). 252 points high. Made in code by
// QNSpecailAreaDataSource; main thread only.
class QNSpecialAreaListCell : public QNTwoDealRowCellOf<QNSpecialAreaDealListItemView, QNSpecialAreaItem> {
    BASE_CLASS(QNSpecialAreaListCell)
public:
    static constexpr char const* priceFormat = "红包价: ¥%@";

    void layoutSubviews() override;

protected:
    ui::Rect tileFrame(std::size_t index) const override;
    void showDeal(QNSpecialAreaDealListItemView& tile, int place, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image) override;
};

} // namespace app
