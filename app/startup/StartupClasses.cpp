/*
 * Registers the startup services, network calls, stores and views with the class registry, each
 * under the base class given as the second template argument. Two singleton classes also pass a
 * factory built on their own allocWithZone; the rest pass none.
 */
#include "app/startup/StartupClasses.h"

#include "app/startup/VelmoStartupLaunch.h"
#include "app/startup/advert/VelmoStartSingleton.h"
#include "app/startup/crash/KDErrorLog.h"
#include "app/startup/location/KDGpsManager.h"
#include "app/startup/location/KDGpsManagerV2.h"
#include "app/startup/push/QNPushManage.h"
#include "app/startup/push/VelmoPushManage.h"
#include "app/startup/reminders/VelmoStartSellSingleton.h"
#include "app/startup/services/KDApnsApi.h"
#include "app/startup/services/KDLbsV2Api.h"
#include "app/startup/services/KDUserLogApi.h"
#include "app/startup/services/VelmoBackgroundServiceManage.h"
#include "app/startup/services/VelmoExposureService.h"
#include "app/startup/services/VelmoStartManage.h"
#include "app/startup/update/KDAppUpdateApi.h"
#include "app/startup/update/KDUserManualService.h"
#include "app/startup/update/KarvoUpdateUtil.h"
#include "app/startup/usagelog/KDLogDao.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "app/startup/usagelog/UsageLogFront.h"
#include "app/startup/usagelog/VelmoAnalysisManager.h"
#include "app/startup/usagelog/VelmoUGCSingleton.h"
#include "platform/base/ClassRegistry.h"

namespace app {

// Each call pairs a class with its registered base. Several network calls share
// kd::KDBaseNetworkApi, and two usage-log singletons name UsageLogFront, which is itself
// registered here under base::Object.
void registerStartupClasses()
{
    base::registerClass<KDApnsApi, kd::KDBaseNetworkApi>();
    base::registerClass<KDLogDao, kd::KDBaseDao>();
    base::registerClass<KDUserLogApi, kd::KDBaseNetworkApi>();
    base::registerClass<QNPushManage, base::Object>();
    base::registerClass<QNUGCSingleton, UsageLogFront>();
    base::registerClass<UsageLogFront, base::Object>();
    base::registerClass<VelmoUGCSingleton, UsageLogFront>();
    base::registerClass<KDErrorLog, kd::KDBaseNetworkApi>();
    base::registerClass<KDGpsManager, base::Object>();
    base::registerClass<KDGpsManagerV2, base::Object>();
    base::registerClass<KDLbsV2Api, kd::KDBaseNetworkApi>();
    base::registerClass<VelmoAnalysisManager, base::Object>();
    base::registerClass<VelmoExposureService, kd::KDBaseNetworkApi>();
    // This class and VelmoStartSellSingleton register with a factory that calls allocWithZone and
    // upcasts the result to base::Object.
    base::registerClass<VelmoOpenGroupRemindSingleton, base::Object>([] { return std::static_pointer_cast<base::Object>(VelmoOpenGroupRemindSingleton::allocWithZone()); });
    base::registerClass<VelmoPushManage, base::Object>();
    base::registerClass<VelmoStartSellSingleton, base::Object>([] { return std::static_pointer_cast<base::Object>(VelmoStartSellSingleton::allocWithZone()); });
    base::registerClass<VelmoStartupLaunch, base::Object>();
    base::registerClass<VelmoStartManage, base::Object>();
    // Registered under base::Operation rather than base::Object, just as the two start views below
    // are registered under the view and button bases.
    base::registerClass<VelmoBackServiceOperation, base::Operation>();
    base::registerClass<VelmoBackgroundServiceManage, base::Object>();
    base::registerClass<KDAppUpdateApi, kd::KDBaseNetworkApi>();
    base::registerClass<KDUserManualService, KDWirelessBaseService>();
    base::registerClass<KarvoUpdateUtil, base::Object>();
    base::registerClass<VelmoStartNewsView, ui::View>();
    base::registerClass<VelmoStartButtonView, ui::Button>();
    base::registerClass<VelmoStartSingleton, base::Object>();
}

} // namespace app
