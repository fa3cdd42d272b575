/*
 * Registers each points client with the class registry together with its base class: KDScoreApi
 * under KDBaseNetworkApi, KDWirelessPointService under KDWirelessBaseService, and the three Velmo
 * services under VelmoBaseService. It must run before the registry is asked for any of these
 * classes.
 */
#include "app/orders/services/ScoreClasses.h"

#include "app/orders/services/KDScoreApi.h"
#include "app/orders/services/KDWirelessPointService.h"
#include "app/orders/services/VelmoBusinessDataService.h"
#include "app/orders/services/VelmoMypresentService.h"
#include "app/orders/services/VelmoPointService.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerScoreClasses()
{
    base::registerClass<KDScoreApi, kd::KDBaseNetworkApi>();
    base::registerClass<KDWirelessPointService, KDWirelessBaseService>();
    base::registerClass<VelmoPointService, VelmoBaseService>();
    base::registerClass<VelmoMypresentService, VelmoBaseService>();
    base::registerClass<VelmoBusinessDataService, VelmoBaseService>();
}

} // namespace app
