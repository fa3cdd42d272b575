/*
 * Registers every startup record type with the platform's class registry, naming each type's base
 * class. The favorite goods item is the only one whose base is not base::Object.
 */
#include "app/startup/records/StartupRecordClasses.h"

#include "app/startup/records/KDGpsAddressVo.h"
#include "app/startup/records/KDLogVo.h"
#include "app/startup/records/VelmoAppVo.h"
#include "app/startup/records/VelmoCheckConfigTaoBaoSwitchBVO.h"
#include "app/startup/records/VelmoConfigBVO.h"
#include "app/startup/records/VelmoConfigTipBVO.h"
#include "app/startup/records/VelmoFavoriteGoodsItem.h"
#include "app/startup/records/VelmoFavoriteModel.h"
#include "app/startup/records/VelmoInfoPlistVo.h"
#include "app/startup/records/VelmoSoftVo.h"
#include "app/startup/records/VelmoStartInfoVo.h"
#include "app/startup/records/VelmoStartLogVo.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerStartupRecordClasses()
{
    base::registerClass<KDLogVo, base::Object>();
    base::registerClass<KDGpsAddressVo, base::Object>();
    base::registerClass<VelmoCheckConfigTaoBaoSwitchBVO, base::Object>();
    // The cookie record comes from the switch record's header; it has no header of its own among
    // the includes.
    base::registerClass<VelmoCheckConfigTaoBaoSwitchCookieBVO, base::Object>();
    base::registerClass<VelmoConfigBVO, base::Object>();
    base::registerClass<VelmoConfigTipBVO, base::Object>();
    base::registerClass<VelmoFavoriteModel, base::Object>();
    base::registerClass<VelmoInfoPlistVo, base::Object>();
    base::registerClass<VelmoSoftVo, base::Object>();
    base::registerClass<VelmoStartLogVo, base::Object>();
    base::registerClass<VelmoAppVo, base::Object>();
    base::registerClass<VelmoStartInfoVo, base::Object>();
    // The second argument names the base class, which for this record is kd::KDTableItem.
    base::registerClass<VelmoFavoriteGoodsItem, kd::KDTableItem>();
}

} // namespace app
