#include "app/startup/StartupClasses.h"

#include "app/startup/push/QNPushManage.h"
#include "app/startup/services/KDApnsApi.h"
#include "app/startup/services/KDUserLogApi.h"
#include "app/startup/usagelog/KDLogDao.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "app/startup/usagelog/UsageLogFront.h"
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
}

} // namespace app
