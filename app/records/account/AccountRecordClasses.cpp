/*
 * Registers the four account record classes with the class registry, each under base::Object as
 * its registered base.
 */
#include "app/records/account/AccountRecordClasses.h"

#include "app/records/account/KDUserVo.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "app/records/account/VelmoSinaWeiboVo.h"
#include "app/records/account/VelmoTaobaoVo.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerAccountRecordClasses()
{
    base::registerClass<KDUserVo, base::Object>();
    base::registerClass<VelmoMyGradeVo, base::Object>();
    base::registerClass<VelmoSinaWeiboVo, base::Object>();
    base::registerClass<VelmoTaobaoVo, base::Object>();
}

} // namespace app
