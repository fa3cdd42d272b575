/*
 * Registers the share record classes with the class registry, each with the base class named
 * beside it.
 */
#include "app/records/share/ShareRecordClasses.h"

#include "app/records/share/VelmoShareVo.h"
#include "app/records/share/VelmoTencentVo.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerShareRecordClasses()
{
    base::registerClass<VelmoTencentVo, base::Object>();
    base::registerClass<VelmoShareVo, kd::KDShareVo>();
}

} // namespace app
