#include "app/home/deals/QNBrandBaseCell.h"

#include "app/home/deals/QNDealItemViewParts.h"

namespace app {

void QNBrandBaseCell::resetItemView(QNDealItemViewParts& view, std::shared_ptr<VelmoDealVo> const& deal)
{
    resetDealItemView(view, deal, QNDealItemLook::Brand);
}

} // namespace app
