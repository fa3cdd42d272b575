/*
 * Registers the core library's record, holder and utility classes with the class registry. Each
 * call pairs a class with the class it derives from: the two table holders under KDCoreDao,
 * everything else under base::Object. Call it before anything looks these classes up by name.
 */
#include "framework/Core/CoreClasses.h"

#include "framework/Core/KDBaseDao.h"
#include "framework/Core/KDCityVo.h"
#include "framework/Core/KDCoreConfigDao.h"
#include "framework/Core/KDCoreDao.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreUtil.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/Core/Utilities/KDQueue.h"
#include "framework/Core/Utilities/KDStack.h"
#include "platform/base/ClassRegistry.h"

namespace kd {

void registerCoreClasses()
{
    // KDBaseDao is registered under KDCoreDao, matching its declared base.
    base::registerClass<KDBaseDao, KDCoreDao>();
    base::registerClass<KDCityVo, base::Object>();
    base::registerClass<KDCoreConfigDao, KDCoreDao>();
    base::registerClass<KDCoreDao, base::Object>();
    base::registerClass<KDLogAnalysisBaseHeader, base::Object>();
    base::registerClass<KDURLCache, base::Object>();
    base::registerClass<KDCoreUtil, base::Object>();
    base::registerClass<KDFileUtil, base::Object>();
    base::registerClass<KDQueue, base::Object>();
    base::registerClass<KDStack, base::Object>();
}

} // namespace kd
