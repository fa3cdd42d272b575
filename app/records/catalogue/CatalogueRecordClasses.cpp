/*
 * Registers the catalogue record classes with the class registry, each paired with its base class:
 * fifteen under base::Object and the favourite-shop row under kd::KDTableItem.
 */
#include "app/records/catalogue/CatalogueRecordClasses.h"

#include "app/records/catalogue/QNBrandVo.h"
#include "app/records/catalogue/VelmoActivityVo.h"
#include "app/records/catalogue/VelmoAdvertVo.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/catalogue/VelmoBrandSectionVo.h"
#include "app/records/catalogue/VelmoCategoryVo.h"
#include "app/records/catalogue/VelmoDailyTenVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoFavoriteShopsItem.h"
#include "app/records/catalogue/VelmoHomeOperationVo.h"
#include "app/records/catalogue/VelmoPromotionEntranceVo.h"
#include "app/records/catalogue/VelmoSKURecords.h"
#include "app/records/catalogue/VelmoSaunterVo.h"
#include "app/records/catalogue/VelmoSearchSuggestionVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerCatalogueRecordClasses()
{
    // VelmoDealVo holds a VelmoShopVo and a VelmoActivityVo, and both are registered below as
    // well.
    base::registerClass<VelmoDealVo, base::Object>();
    base::registerClass<VelmoShopVo, base::Object>();
    base::registerClass<VelmoCategoryVo, base::Object>();
    base::registerClass<VelmoSearchSuggestionVo, base::Object>();
    base::registerClass<QNBrandVo, base::Object>();
    base::registerClass<VelmoBrandSectionVo, base::Object>();
    // Unlike the rest, this one is registered under kd::KDTableItem, the class its header derives
    // it from; the pair must match that declaration.
    base::registerClass<VelmoFavoriteShopsItem, kd::KDTableItem>();
    base::registerClass<VelmoAdvertVo, base::Object>();
    base::registerClass<VelmoBannerVo, base::Object>();
    base::registerClass<VelmoActivityVo, base::Object>();
    base::registerClass<VelmoDailyTenVo, base::Object>();
    base::registerClass<VelmoPromotionEntranceVo, base::Object>();
    base::registerClass<VelmoSaunterVo, base::Object>();
    base::registerClass<VelmoHomeOperationVo, base::Object>();
    // Both SKU records come from the one SKU records header, so each class in it needs its own
    // line here.
    base::registerClass<VelmoSKUPropertyVo, base::Object>();
    base::registerClass<VelmoSKUCombinationVo, base::Object>();
}

} // namespace app
