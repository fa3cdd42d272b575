/*
 * Registers the share feature's classes with the base class registry so they can be looked up by
 * class. Each call pairs a class with the type it derives from, as shown by the second type
 * argument. The pairs cover the social-network URL handlers, the share picker and editor pages,
 * the share model, and the account binding page with its model, data source, rows, cells and
 * confirmation sheet. The calls are independent of each other, and registerShareClasses must run
 * before any of these classes is looked up through the registry.
 */
#include "app/share/AppShareClasses.h"

#include "app/share/bind/VelmoShareBindAlertVCL.h"
#include "app/share/bind/VelmoShareBindCell.h"
#include "app/share/bind/VelmoShareBindDataSource.h"
#include "app/share/bind/VelmoShareBindItem.h"
#include "app/share/bind/VelmoShareBindModel.h"
#include "app/share/bind/VelmoShareBindQQCell.h"
#include "app/share/bind/VelmoShareBindVCL.h"
#include "app/share/edit/VelmoShareVCL.h"
#include "app/share/handlers/VelmoAppHandler.h"
#include "app/share/handlers/VelmoAppHandlerBase.h"
#include "app/share/handlers/VelmoAppHandlerQQ.h"
#include "app/share/handlers/VelmoAppHandlerRenRen.h"
#include "app/share/handlers/VelmoAppHandlerSelf.h"
#include "app/share/handlers/VelmoAppHandlerSina.h"
#include "app/share/handlers/VelmoAppHandlerWeixin.h"
#include "app/share/picker/VelmoHomeShareSelectVCL.h"
#include "app/share/picker/VelmoShareSelectVCL.h"
#include "app/sharing/VelmoShareModel.h"
#include "platform/base/ClassRegistry.h"

namespace app {

// The order of the calls does not follow the class tree: VelmoAppHandler is registered before its
// parent VelmoAppHandlerBase. Each call stands alone.
void registerShareClasses()
{
    base::registerClass<VelmoAppHandler, VelmoAppHandlerBase>();
    base::registerClass<VelmoAppHandlerBase, base::Object>();
    base::registerClass<VelmoHomeShareSelectVCL, VelmoShareSelectVCL>();
    base::registerClass<VelmoAppHandlerQQ, VelmoAppHandlerBase>();
    base::registerClass<VelmoAppHandlerRenRen, VelmoAppHandlerBase>();
    base::registerClass<VelmoAppHandlerSelf, VelmoAppHandlerBase>();
    base::registerClass<VelmoAppHandlerSina, VelmoAppHandlerBase>();
    base::registerClass<VelmoAppHandlerWeixin, VelmoAppHandlerBase>();
    base::registerClass<VelmoShareModel, kd::KDModel>();
    base::registerClass<VelmoShareSelectVCL, QNBaseVCL>();
    base::registerClass<VelmoShareVCL, QNBaseVCL>();
    base::registerClass<VelmoShareBindVCL, QNTableVCL>();
    base::registerClass<VelmoShareBindModel, kd::KDModel>();
    base::registerClass<VelmoShareBindDataSource, kd::KDSectionedDataSource>();
    base::registerClass<VelmoShareBindBaseItem, VelmoBorderItem>();
    base::registerClass<VelmoShareBindItem, VelmoShareBindBaseItem>();
    base::registerClass<VelmoShareBindQQItem, VelmoShareBindBaseItem>();
    base::registerClass<VelmoShareBindCell, VelmoBorderCell>();
    base::registerClass<VelmoShareBindQQCell, VelmoBorderCell>();
    base::registerClass<VelmoShareBindAlertVCL, QNBaseVCL>();
}

} // namespace app
