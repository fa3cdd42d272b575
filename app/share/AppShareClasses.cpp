#include "app/share/AppShareClasses.h"

#include "app/share/VelmoAppHandler.h"
#include "app/share/VelmoAppHandlerBase.h"
#include "app/share/VelmoAppHandlerQQ.h"
#include "app/share/VelmoAppHandlerRenRen.h"
#include "app/share/VelmoAppHandlerSelf.h"
#include "app/share/VelmoAppHandlerSina.h"
#include "app/share/VelmoAppHandlerWeixin.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerShareClasses()
{
    base::registerClass<VelmoAppHandler, VelmoAppHandlerBase>();
    base::registerClass<VelmoAppHandlerBase, base::Object>();
    base::registerClass<VelmoAppHandlerQQ, VelmoAppHandlerBase>();
    base::registerClass<VelmoAppHandlerRenRen, VelmoAppHandlerBase>();
    base::registerClass<VelmoAppHandlerSelf, VelmoAppHandlerBase>();
    base::registerClass<VelmoAppHandlerSina, VelmoAppHandlerBase>();
    base::registerClass<VelmoAppHandlerWeixin, VelmoAppHandlerBase>();
}

} // namespace app
