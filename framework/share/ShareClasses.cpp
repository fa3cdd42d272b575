/*
 * Registers the share library's classes with the class registry, each paired with the class it
 * derives from. The registry walks these pairs for isSubclass() and for hook lookups, so a wrong
 * parent here gives wrong answers there.
 */
#include "framework/share/ShareClasses.h"

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/share/KDAuthAccessResultViewCTL.h"
#include "framework/share/KDKaixinAPIService.h"
#include "framework/share/KDOAuth2Controller.h"
#include "framework/share/KDOAuth2Engine.h"
#include "framework/share/KDOAuth2Service.h"
#include "framework/share/KDQzoneAPIService.h"
#include "framework/share/KDRenrenAPIService.h"
#include "framework/share/KDShareBaseModel.h"
#include "framework/share/KDShareBaseService.h"
#include "framework/share/KDShareComposerModels.h"
#include "framework/share/KDShareQQModels.h"
#include "framework/share/KDShareRenRenModel.h"
#include "framework/share/KDShareSinaModel.h"
#include "framework/share/KDShareVo.h"
#include "framework/share/KDShareWeixinModel.h"
#include "framework/share/KDSinaAPIService.h"
#include "framework/share/KDTencentAPIService.h"
#include "framework/share/ShareKit.h"
#include "platform/base/ClassRegistry.h"

namespace kd {

// The order of calls doesn't matter for lookups: the registry keeps each parent as a name and
// follows it only when asked, so a class may be registered before its parent.
void registerShareClasses()
{
    base::registerClass<KDShareVo, base::Object>();
    base::registerClass<KDShareBaseModel, base::Object>();
    base::registerClass<KDShareWeixinModel, KDShareBaseModel>();
    // The API services hang under KDNetworkWrapper through KDShareBaseService, so an isSubclass
    // check counts them as network wrappers.
    base::registerClass<KDShareBaseService, KDNetworkWrapper>();
    base::registerClass<KDOAuth2Service, KDShareBaseService>();
    base::registerClass<KDOAuth2Engine, base::Object>();
    // Both view controllers reach KDBaseViewCTL, so a hook set on it is found for them too.
    base::registerClass<KDOAuth2Controller, KDBaseViewCTL>();
    base::registerClass<KDAuthAccessResultViewCTL, KDBaseViewCTL>();
    base::registerClass<ShareKit, base::Object>();
    // The QQ models form a second level: the QQ, QZone and QQ microblog models reach
    // KDShareBaseModel only through KDShareQQBaseModel.
    base::registerClass<KDShareQQBaseModel, KDShareBaseModel>();
    base::registerClass<KDShareQQModel, KDShareQQBaseModel>();
    base::registerClass<KDShareQZoneModel, KDShareQQBaseModel>();
    base::registerClass<KDShareQQMicroBlogModel, KDShareQQBaseModel>();
    base::registerClass<KDShareSinaModel, KDShareBaseModel>();
    base::registerClass<KDShareSMSModel, KDShareBaseModel>();
    base::registerClass<KDShareMailModel, KDShareBaseModel>();
    base::registerClass<KDShareRenRenModel, KDShareBaseModel>();
    base::registerClass<KDSinaAPIService, KDShareBaseService>();
    base::registerClass<KDKaixinAPIService, KDShareBaseService>();
    base::registerClass<KDTencentAPIService, KDShareBaseService>();
    base::registerClass<KDQzoneAPIService, KDShareBaseService>();
    base::registerClass<KDRenrenAPIService, KDShareBaseService>();
}

} // namespace kd
