/*
 * Registers thirteen start-up record types with the class registry, each paired with its base
 * class. Twelve derive from the plain object base. The favourite goods row derives from the
 * table-item base.
 */
#include "app/records/startup/StartupRecordClasses.h"

#include "app/records/startup/KDGpsAddressVo.h"
#include "app/records/startup/KDLogVo.h"
#include "app/records/startup/VelmoAppVo.h"
#include "app/records/startup/VelmoCheckConfigTaoBaoSwitchBVO.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoConfigTipBVO.h"
#include "app/records/startup/VelmoFavoriteGoodsItem.h"
#include "app/records/startup/VelmoFavoriteModel.h"
#include "app/records/startup/VelmoInfoPlistVo.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "app/records/startup/VelmoStartInfoVo.h"
#include "app/records/startup/VelmoStartLogVo.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerStartupRecordClasses()
{
    base::registerClass<KDLogVo, base::Object>();
    base::registerClass<KDGpsAddressVo, base::Object>();
    base::registerClass<VelmoCheckConfigTaoBaoSwitchBVO, base::Object>();
    // The cookie entry type is registered apart from the switch record that holds a list of them.
    base::registerClass<VelmoCheckConfigTaoBaoSwitchCookieBVO, base::Object>();
    base::registerClass<VelmoConfigBVO, base::Object>();
    base::registerClass<VelmoConfigTipBVO, base::Object>();
    base::registerClass<VelmoFavoriteModel, base::Object>();
    base::registerClass<VelmoInfoPlistVo, base::Object>();
    base::registerClass<VelmoSoftVo, base::Object>();
    base::registerClass<VelmoStartLogVo, base::Object>();
    base::registerClass<VelmoAppVo, base::Object>();
    base::registerClass<VelmoStartInfoVo, base::Object>();
    // Paired with the table-item base, not the object base, because VelmoFavoriteGoodsItem derives
    // from kd::KDTableItem. Each pair here matches the class's declared base.
    base::registerClass<VelmoFavoriteGoodsItem, kd::KDTableItem>();
}

} // namespace app
