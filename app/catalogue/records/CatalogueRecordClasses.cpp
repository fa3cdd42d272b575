#include "app/catalogue/records/CatalogueRecordClasses.h"

#include "app/catalogue/records/VelmoDealVo.h"
#include "app/catalogue/records/VelmoShopVo.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerCatalogueRecordClasses()
{
    base::registerClass<VelmoDealVo, base::Object>();
    base::registerClass<VelmoShopVo, base::Object>();
}

} // namespace app
