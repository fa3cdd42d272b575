#include "app/startup/StartupClasses.h"

#include "app/startup/KDApnsApi.h"
#include "app/startup/KDLogDao.h"
#include "app/startup/KDLogVo.h"
#include "app/startup/KDUserLogApi.h"
#include "app/startup/QNPushManage.h"
#include "app/startup/QNUGCSingleton.h"
#include "app/startup/UsageLogFront.h"
#include "app/startup/VelmoUGCSingleton.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerStartupClasses()
{
    base::registerClass<KDApnsApi, kd::KDBaseNetworkApi>();
    base::registerClass<KDLogDao, kd::KDBaseDao>();
    base::registerClass<KDLogVo, base::Object>();
    base::registerClass<KDUserLogApi, kd::KDBaseNetworkApi>();
    base::registerClass<QNPushManage, base::Object>();
    base::registerClass<QNUGCSingleton, UsageLogFront>();
    base::registerClass<UsageLogFront, base::Object>();
    base::registerClass<VelmoUGCSingleton, UsageLogFront>();
}

} // namespace app
