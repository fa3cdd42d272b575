#include "app/startup/StartupClasses.h"

#include "app/startup/crash/KDErrorLog.h"
#include "app/startup/location/KDGpsManager.h"
#include "app/startup/location/KDGpsManagerV2.h"
#include "app/startup/push/QNPushManage.h"
#include "app/startup/push/VelmoPushManage.h"
#include "app/startup/reminders/VelmoStartSellSingleton.h"
#include "app/startup/services/KDApnsApi.h"
#include "app/startup/services/KDLbsV2Api.h"
#include "app/startup/services/KDUserLogApi.h"
#include "app/startup/services/VelmoExposureService.h"
#include "app/startup/usagelog/KDLogDao.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "app/startup/usagelog/UsageLogFront.h"
#include "app/startup/usagelog/VelmoAnalysisManager.h"
#include "app/startup/usagelog/VelmoUGCSingleton.h"
#include "platform/base/ClassRegistry.h"

namespace app {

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
    base::registerClass<VelmoOpenGroupRemindSingleton, base::Object>();
    base::registerClass<VelmoPushManage, base::Object>();
    base::registerClass<VelmoStartSellSingleton, base::Object>();
}

} // namespace app
