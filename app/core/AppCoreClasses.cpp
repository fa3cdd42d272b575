/*
 * Registers each core class in base::ClassRegistry together with its base type.
 * VelmoDataModelSingleton alone gets a factory, which builds it through allocWithZone and hands it
 * back as a base::Object.
 */
#include "app/core/AppCoreClasses.h"

#include "app/core/QNUtils.h"
#include "app/core/VelmoBaseService.h"
#include "app/core/VelmoConfigDao.h"
#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoCoreDataSingleton.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoDealDao.h"
#include "app/core/VelmoDealFavoriteDao.h"
#include "app/core/VelmoNetworkManager.h"
#include "app/core/VelmoShopDao.h"
#include "app/core/VelmoShopFavoriteDao.h"
#include "app/core/VelmoStartLogDao.h"
#include "app/core/VelmoUserModel.h"
#include "app/core/VelmoUtil.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerCoreClasses()
{
    base::registerClass<QNUtils, base::Object>();
    base::registerClass<VelmoBaseService, kd::KDBaseNetworkApi>();
    base::registerClass<VelmoConfigDao, base::Object>();
    base::registerClass<VelmoConfigManage, base::Object>();
    base::registerClass<VelmoCoreDataSingleton, base::Object>();
    // The factory goes through allocWithZone instead of the registry's default creation, and the
    // result is cast up to base::Object.
    base::registerClass<VelmoDataModelSingleton, base::Object>([] { return std::static_pointer_cast<base::Object>(VelmoDataModelSingleton::allocWithZone()); });
    base::registerClass<VelmoDealDao, base::Object>();
    base::registerClass<VelmoDealFavoriteDao, base::Object>();
    base::registerClass<VelmoNetworkManager, base::Object>();
    base::registerClass<VelmoShopDao, base::Object>();
    base::registerClass<VelmoShopFavoriteDao, base::Object>();
    base::registerClass<VelmoStartLogDao, kd::KDBaseDao>();
    base::registerClass<VelmoUserModel, kd::KDModel>();
    base::registerClass<VelmoUtil, base::Object>();
}

} // namespace app
