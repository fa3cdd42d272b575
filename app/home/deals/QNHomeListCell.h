#pragma once

#include "app/deallists/QNTwoDealRowCell.h"
#include "app/envelopes/shake/QNHomeDealListItem.h"
#include "app/home/deals/QNHomeDealListItemView.h"

namespace app {

// A two-deal row for the home screen's deal list (nothing shows one yet): a QNHomeDealListItem's
// deals as two home tiles, the second hidden for the empty filler, with favourite marks that
// follow VelmoFavoriteDealDidChangeNotification. Unlike the brand deal rows it tags no tap
// target, shows only the hd5 picture, hides the sold count and the shop badge, and marks every
// deal it shows as an own-shop deal (sourceType 1) in the record itself. 252 points high; main
// thread only.
class QNHomeListCell : public QNTwoDealRowCellOf<QNHomeDealListItemView, QNHomeDealListItem> {
    BASE_CLASS(QNHomeListCell)
protected:
    void showDeal(QNHomeDealListItemView& tile, int place, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image) override;
};

} // namespace app
