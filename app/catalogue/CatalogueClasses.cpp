/*
 * Registers each catalogue service class with the class registry, together with its base class.
 * QNDealService is registered under VelmoDealService, and KDWirelessBaseService under the
 * framework's kd::KDBaseService rather than VelmoBaseService.
 */
#include "app/catalogue/CatalogueClasses.h"

#include "app/catalogue/services/KDWirelessBaseService.h"
#include "app/catalogue/services/QNDealService.h"
#include "app/catalogue/services/VelmoDealService.h"
#include "app/catalogue/services/VelmoPostsService.h"
#include "app/catalogue/services/VelmoService.h"
#include "app/catalogue/services/VelmoWirelessService.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerCatalogueClasses()
{
    base::registerClass<VelmoDealService, VelmoBaseService>();
    base::registerClass<QNDealService, VelmoDealService>();
    base::registerClass<VelmoService, VelmoBaseService>();
    base::registerClass<VelmoPostsService, VelmoBaseService>();
    base::registerClass<KDWirelessBaseService, kd::KDBaseService>();
    base::registerClass<VelmoWirelessService, VelmoBaseService>();
}

} // namespace app
