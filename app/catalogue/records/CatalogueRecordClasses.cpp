/*
 * Registers each catalogue record class with the class registry, together with its base class.
 * Every record is registered under base::Object except VelmoFavoriteShopsItem, which is registered
 * under kd::KDTableItem. The SKU property and combination records both come from the single
 * VelmoSKURecords header. A new catalogue record type is added by including its header and adding
 * its registerClass line here.
 */
#include "app/catalogue/records/CatalogueRecordClasses.h"

#include "app/catalogue/records/QNBrandVo.h"
#include "app/catalogue/records/VelmoActivityVo.h"
#include "app/catalogue/records/VelmoAdvertVo.h"
#include "app/catalogue/records/VelmoBannerVo.h"
#include "app/catalogue/records/VelmoBrandSectionVo.h"
#include "app/catalogue/records/VelmoCategoryVo.h"
#include "app/catalogue/records/VelmoDailyTenVo.h"
#include "app/catalogue/records/VelmoDealVo.h"
#include "app/catalogue/records/VelmoFavoriteShopsItem.h"
#include "app/catalogue/records/VelmoHomeOperationVo.h"
#include "app/catalogue/records/VelmoPromotionEntranceVo.h"
#include "app/catalogue/records/VelmoSKURecords.h"
#include "app/catalogue/records/VelmoSaunterVo.h"
#include "app/catalogue/records/VelmoSearchSuggestionVo.h"
#include "app/catalogue/records/VelmoShopVo.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerCatalogueRecordClasses()
{
    base::registerClass<VelmoDealVo, base::Object>();
    base::registerClass<VelmoShopVo, base::Object>();
    base::registerClass<VelmoCategoryVo, base::Object>();
    base::registerClass<VelmoSearchSuggestionVo, base::Object>();
    base::registerClass<QNBrandVo, base::Object>();
    base::registerClass<VelmoBrandSectionVo, base::Object>();
    // The favourites item is the one table item among these records. It wraps a deal record, which
    // it archives under "dealVo".
    base::registerClass<VelmoFavoriteShopsItem, kd::KDTableItem>();
    base::registerClass<VelmoAdvertVo, base::Object>();
    base::registerClass<VelmoBannerVo, base::Object>();
    base::registerClass<VelmoActivityVo, base::Object>();
    base::registerClass<VelmoDailyTenVo, base::Object>();
    base::registerClass<VelmoPromotionEntranceVo, base::Object>();
    base::registerClass<VelmoSaunterVo, base::Object>();
    base::registerClass<VelmoHomeOperationVo, base::Object>();
    base::registerClass<VelmoSKUPropertyVo, base::Object>();
    base::registerClass<VelmoSKUCombinationVo, base::Object>();
}

} // namespace app
