#include "app/home/deals/QNHomeListCell.h"

#include "app/home/deals/QNBrandBaseCell.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/ui/Label.h"

namespace app {

void QNHomeListCell::showDeal(QNHomeDealListItemView& tile, int, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image)
{
    QNBrandBaseCell::resetItemView(tile, deal);
    // NOTE: the record itself is changed: a deal shown here opens as an own-shop deal.
    deal->sourceType = 1;
    image.setUrlPath(deal->hd5ImageUrl);
    if (auto sold = tile.soldCountLabel())
        sold->setHidden(true);
    if (auto badge = tile.tianMaoImageView())
        badge->setHidden(true);
}

} // namespace app
