#pragma once

#include "app/views/list/VelmoMenuCell.h"

#include <memory>

namespace app {

class QNDealItemViewParts;
struct VelmoDealVo;

// The class that holds the brand look of the deal drawing rule, used by the area, brand and
// home cells on their item views. Its instances are plain swipe-menu cells.
class QNBrandBaseCell : public VelmoMenuCell {
    BASE_CLASS(QNBrandBaseCell)
public:
    // Draws the deal in the item view (see resetDealItemView): discounts read " N折", the sold
    // count is light grey and the mobile-only text is left as the item view has it.
    static void resetItemView(QNDealItemViewParts& view, std::shared_ptr<VelmoDealVo> const& deal);
};

} // namespace app
