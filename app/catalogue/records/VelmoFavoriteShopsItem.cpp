/*
 * Archives a favourites item's deal record under "dealVo". Decode reads that object back as a
 * VelmoDealVo.
 */
#include "app/catalogue/records/VelmoFavoriteShopsItem.h"

#include "app/catalogue/records/VelmoDealVo.h"

namespace app {

void VelmoFavoriteShopsItem::encode(base::KeyedArchiver& coder) const
{
    coder.encodeObject(dealVo, "dealVo");
}

void VelmoFavoriteShopsItem::decode(base::KeyedUnarchiver& coder)
{
    dealVo = coder.decodeObject("dealVo").objectAs<VelmoDealVo>();
}

} // namespace app
