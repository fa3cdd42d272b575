#include "platform/base/BaseClasses.h"

#include "platform/base/ClassRegistry.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Object.h"
#include "platform/base/OperationQueue.h"
#include "platform/base/Timer.h"

namespace base {

void registerBaseClasses()
{
    // The root: every chain of parents ends here.
    ClassRegistry::shared().registerClass("Object", "", [] { return std::make_shared<Object>(); });
    registerClass<Carrier, Object>();
    registerClass<Operation, Object>();
    registerClass<Timer, Object>();
}

} // namespace base
