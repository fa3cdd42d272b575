/*
 * Holds the deal-list look of the drawing rule and the favourite check that the tiles use.
 */
#include "app/deallists/QNDealListBaseCell.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/deallists/QNDealItemViewParts.h"

namespace app {

void QNDealListBaseCell::resetItemView(QNDealItemViewParts& view, std::shared_ptr<VelmoDealVo> const& deal)
{
    resetDealItemView(view, deal, QNDealItemLook::DealList);
}

bool isFavoriteDeal(int dealId)
{
    auto const& ids = VelmoDataModelSingleton::sharedInstance()->favorites().favoriteDealIds;
    // Favourite ids that are not an array mean no favourites; otherwise each is read as a 64-bit
    // integer and compared.
    if (!ids.isArray())
        return false;
    for (auto const& id : ids.array()) {
        if (id.toInt64() == dealId)
            return true;
    }
    return false;
}

} // namespace app
