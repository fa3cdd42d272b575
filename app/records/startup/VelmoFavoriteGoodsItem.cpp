/*
 * Archives a favourite row as its deal alone, under the key "dealVo".
 */
#include "app/records/startup/VelmoFavoriteGoodsItem.h"

#include "app/records/catalogue/VelmoDealVo.h"
#include "platform/base/KeyedArchiver.h"

namespace app {

void VelmoFavoriteGoodsItem::encode(base::KeyedArchiver& archiver) const
{
    // The deal is wrapped in a value so it goes through the object archiver.
    archiver.encodeObject(base::Value(m_dealVo), "dealVo");
}

void VelmoFavoriteGoodsItem::decode(base::KeyedUnarchiver& unarchiver)
{
    // Read back under the same key and cast to the deal type.
    m_dealVo = unarchiver.decodeObject("dealVo").objectAs<VelmoDealVo>();
}

} // namespace app
