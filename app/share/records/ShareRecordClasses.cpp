/*
 * Registers the two share record classes with the class registry, each paired with its base class.
 */
#include "app/share/records/ShareRecordClasses.h"

#include "app/share/records/VelmoShareVo.h"
#include "app/share/records/VelmoTencentVo.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerShareRecordClasses()
{
    base::registerClass<VelmoTencentVo, base::Object>();
    base::registerClass<VelmoShareVo, kd::KDShareVo>();
}

} // namespace app
