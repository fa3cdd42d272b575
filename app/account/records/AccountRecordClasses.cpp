/*
 * Registers the four account record types with the base class registry, each with base::Object as
 * its parent, in one call that does nothing else.
 */
#include "app/account/records/AccountRecordClasses.h"

#include "app/account/records/KDUserVo.h"
#include "app/account/records/VelmoMyGradeVo.h"
#include "app/account/records/VelmoSinaWeiboVo.h"
#include "app/account/records/VelmoTaobaoVo.h"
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
