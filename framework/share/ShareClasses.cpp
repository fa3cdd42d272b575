#include "framework/share/ShareClasses.h"

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/share/KDAuthAccessResultViewCTL.h"
#include "framework/share/KDOAuth2Controller.h"
#include "framework/share/KDOAuth2Engine.h"
#include "framework/share/KDOAuth2Service.h"
#include "framework/share/KDShareBaseModel.h"
#include "framework/share/KDShareBaseService.h"
#include "framework/share/KDShareVo.h"
#include "framework/share/KDShareWeixinModel.h"
#include "framework/share/ShareKit.h"
#include "platform/base/ClassRegistry.h"

namespace kd {

void registerShareClasses()
{
    base::registerClass<KDShareVo, base::Object>();
    base::registerClass<KDShareBaseModel, base::Object>();
    base::registerClass<KDShareWeixinModel, KDShareBaseModel>();
    base::registerClass<KDShareBaseService, KDNetworkWrapper>();
    base::registerClass<KDOAuth2Service, KDShareBaseService>();
    base::registerClass<KDOAuth2Engine, base::Object>();
    base::registerClass<KDOAuth2Controller, KDBaseViewCTL>();
    base::registerClass<KDAuthAccessResultViewCTL, KDBaseViewCTL>();
    base::registerClass<ShareKit, base::Object>();
}

} // namespace kd
