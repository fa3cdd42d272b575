/*
 * Registers each navigation class of the library with the class registry and wires the framework's
 * screens and the usage log to the app's routers. The two functions are independent.
 * installNavigation installs two process-wide hooks. One is a hand-over on kd::KDBaseViewCTL that
 * stores each navigation controller it is given in VelmoForwardSingleton's shared instance. The
 * other is QNForwardSingleton's usage-event logger.
 */
#include "app/navigation/NavigationClasses.h"

#include "app/navigation/QNBaseVCL.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNForwarders.h"
#include "app/navigation/QNHomeNavigationViewCTL.h"
#include "app/navigation/QNHorizontalSlideVCL.h"
#include "app/navigation/QNLaunchVCL.h"
#include "app/navigation/QNTableVCL.h"
#include "app/navigation/VelmoCollectionVCL.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/navigation/VelmoHorizontalSlideVCL.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/navigation/VelmoTableVCL.h"
#include "app/navigation/VelmoVCL.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerNavigationClasses()
{
    // Each call pairs a class with the base it is registered under, and together they form chains
    // such as QNLaunchVCL, QNBaseVCL, kd::KDBaseViewCTL.
    base::registerClass<QNBaseVCL, kd::KDBaseViewCTL>();
    base::registerClass<QNTableVCL, kd::KDTableViewCTL>();
    base::registerClass<QNForwardSingleton, base::Object>();
    base::registerClass<QNHomeNavigationViewCTL, QNNavigationViewVCL>();
    base::registerClass<QNLaunchVCL, QNBaseVCL>();
    base::registerClass<QNLauchRotateVCL, QNBaseVCL>();
    base::registerClass<VelmoVCL, kd::KDBaseViewCTL>();
    base::registerClass<VelmoTableVCL, kd::KDTableViewCTL>();
    base::registerClass<VelmoCollectionVCL, kd::KDCollectionViewCTL>();
    base::registerClass<VelmoNavigationVCL, kd::KDNavigationViewCTL>();
    base::registerClass<QNNavigationViewVCL, kd::KDNavigationViewCTL>();
    base::registerClass<VelmoForwardSingleton, base::Object>();
    base::registerClass<VelmoPageController, base::Object>();
    base::registerClass<QNForwardBase, base::Object>();
    base::registerClass<VelmoForwardOpen, QNForwardBase>();
    base::registerClass<VelmoForwardShare, QNForwardBase>();
    base::registerClass<VelmoForwardLogin, QNForwardBase>();
    base::registerClass<VelmoSimpleSegue, ui::Segue>();
    base::registerClass<VelmoForwardSegue, VelmoSimpleSegue>();
    base::registerClass<QNHorizontalSlideVCL, kd::KDHorizontalSlideViewCTL>();
    base::registerClass<VelmoHorizontalSlideVCL, VelmoVCL>();
}

// logEvent replaces any logger set before, and an empty function leaves every usage event dropped.
void installNavigation(std::function<void(std::string const&)> logEvent)
{
    // The framework's screens hand theirs to the shared router; the app's own screens hand theirs
    // to the app's router themselves.
    kd::KDBaseViewCTL::setNavigationHandOver([](std::shared_ptr<ui::NavigationController> const& navigation) {
        // The controller goes to VelmoForwardSingleton, not QNForwardSingleton; QNForwardSingleton
        // is given only the logger below.
        VelmoForwardSingleton::sharedInstance()->setNavigationController(navigation);
    });
    QNForwardSingleton::setUsageEventLogger(std::move(logEvent));
}

} // namespace app
