/*
 * Draws a deal into an item view using the shared deal drawing rule in its brand look.
 */
#include "app/home/deals/QNBrandBaseCell.h"

#include "app/deallists/QNDealItemViewParts.h"

namespace app {

void QNBrandBaseCell::resetItemView(QNDealItemViewParts& view, std::shared_ptr<VelmoDealVo> const& deal)
{
    resetDealItemView(view, deal, QNDealItemLook::Brand);
}

} // namespace app
