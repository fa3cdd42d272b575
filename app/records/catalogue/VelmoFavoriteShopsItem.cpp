/*
 * Archives a favourite-shop row as its one deal under "dealVo".
 */
#include "app/records/catalogue/VelmoFavoriteShopsItem.h"

#include "app/records/catalogue/VelmoDealVo.h"

namespace app {

void VelmoFavoriteShopsItem::encode(base::KeyedArchiver& coder) const
{
    coder.encodeObject(dealVo, "dealVo");
}

void VelmoFavoriteShopsItem::decode(base::KeyedUnarchiver& coder)
{
    // Must read the key encode writes, or stored rows lose their deal.
    dealVo = coder.decodeObject("dealVo").objectAs<VelmoDealVo>();
}

} // namespace app
