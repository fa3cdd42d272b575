/*
 * Registers each class of the account feature with the platform class registry, each paired with
 * its parent class, all inside the one function registerAccountClasses.
 */
#include "app/account/AccountClasses.h"

#include "app/account/centre/KDFeedBackApi.h"
#include "app/account/centre/KDFeedBackReplyVo.h"
#include "app/account/centre/KDWirelessFeedbackService.h"
#include "app/account/centre/QNAboutAppCTL.h"
#include "app/account/centre/QNFeedbackViewCTL.h"
#include "app/account/centre/QNPersonalCenterCell.h"
#include "app/account/centre/QNPersonalCenterDataSource.h"
#include "app/account/centre/QNPersonalCenterItem.h"
#include "app/account/centre/QNPersonalCenterModel.h"
#include "app/account/centre/QNPersonalCenterVCL.h"
#include "app/account/favourites/VelmoUserModel.h"
#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/account/pages/QNPersonalAwakeAcountViewCTL.h"
#include "app/account/pages/QNPersonalChangePasswordViewCTL.h"
#include "app/account/pages/QNPersonalRegisterViewCTL.h"
#include "app/account/pages/QNSmsCodeForm.h"
#include "app/account/pages/VelmoAutoLoginManager.h"
#include "app/account/services/KDPassportApi.h"
#include "app/account/services/KDPassportService.h"
#include "app/account/services/VelmoMyGradeService.h"
#include "app/account/services/VelmoPersonalCenterService.h"
#include "platform/base/ClassRegistry.h"

namespace app {

// Registers 22 classes. In each call the second template argument is the parent that the first
// class is registered under.
void registerAccountClasses()
{
    base::registerClass<VelmoUserModel, kd::KDModel>();
    base::registerClass<KDPassportApi, kd::KDBaseNetworkApi>();
    base::registerClass<QNPersonalLoginViewCTL, QNTableVCL>();
    // QNAcountLoginVCL is registered under QNPersonalLoginViewCTL rather than QNTableVCL, so it
    // sits one level below the login controller registered on the line above.
    base::registerClass<QNAcountLoginVCL, QNPersonalLoginViewCTL>();
    base::registerClass<KDPassportService, kd::KDBaseService>();
    base::registerClass<VelmoMyGradeService, VelmoBaseService>();
    base::registerClass<VelmoPersonalCenterService, VelmoBaseService>();
    // Plain data types and helper types, here and below, register directly under base::Object.
    base::registerClass<QNPersonalCenterItem, base::Object>();
    base::registerClass<QNPersonalCenterModel, kd::KDModel>();
    base::registerClass<QNPersonalCenterDataSource, kd::KDSectionedDataSource>();
    base::registerClass<QNPersonalCenterCell, VelmoBaseCell>();
    base::registerClass<QNPersonalCenterVCL, QNTableVCL>();
    base::registerClass<QNFeedbackViewCTL, QNTableVCL>();
    base::registerClass<KDFeedBackApi, kd::KDBaseNetworkApi>();
    base::registerClass<KDFeedBackReplyVo, base::Object>();
    base::registerClass<KDWirelessFeedbackService, KDWirelessBaseService>();
    base::registerClass<QNAboutAppCTL, QNTableVCL>();
    base::registerClass<QNPersonalRegisterViewCTL, QNTableVCL>();
    base::registerClass<QNPersonalChangePasswordViewCTL, QNTableVCL>();
    base::registerClass<QNPersonalAwakeAcountViewCTL, QNTableVCL>();
    base::registerClass<VelmoAutoLoginManager, base::Object>();
    base::registerClass<QNSmsCodeCountdown, base::Object>();
}

} // namespace app
