#include "app/orders/services/ScoreClasses.h"

#include "app/orders/services/KDScoreApi.h"
#include "app/orders/services/KDWirelessPointService.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerScoreClasses()
{
    base::registerClass<KDScoreApi, kd::KDBaseNetworkApi>();
    base::registerClass<KDWirelessPointService, KDWirelessBaseService>();
}

} // namespace app
