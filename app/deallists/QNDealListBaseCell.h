#pragma once

#include "app/views/list/VelmoMenuCell.h"

#include <memory>

namespace app {

class QNDealItemViewParts;
struct VelmoDealVo;

// Posted when a deal was added to or removed from the favourites, or the signed-in user changed;
// userInfo {"deal"} after a favourite change. Every deal cell with favourite marks redraws them.
inline constexpr char const* VelmoFavoriteDealDidChangeNotification = "VelmoFavoriteDealDidChangeNotification";

// The class that holds the deal-list look of the deal drawing rule, used by the deal-list cells
// on their item views. Its instances are plain swipe-menu cells.
class QNDealListBaseCell : public VelmoMenuCell {
    BASE_CLASS(QNDealListBaseCell)
public:
    static constexpr char const* privilegeText = "手机专享";

    // Draws the deal in the item view (see resetDealItemView): discounts read "N折" and the
    // mobile-only text is written each time.
    static void resetItemView(QNDealItemViewParts& view, std::shared_ptr<VelmoDealVo> const& deal);
};

// Whether the signed-in user's favourite deal ids hold this dealId (ids compare as integers).
bool isFavoriteDeal(int dealId);

} // namespace app
