#include "app/shell/ShellClasses.h"

#include "app/shell/delegate/KarvoAppDelegate.h"
#include "app/shell/delegate/QNAppDelegate.h"
#include "app/shell/navigation/QNNavigationViewVCL.h"
#include "app/shell/navigation/VelmoForwardSingleton.h"
#include "app/shell/navigation/VelmoNavigationVCL.h"
#include "app/shell/navigation/VelmoPageController.h"
#include "app/shell/routes/PlaceholderScreen.h"
#include "app/shell/routes/VelmoForwardSegue.h"
#include "app/shell/routes/VelmoSimpleSegue.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerShellClasses()
{
    base::registerClass<KarvoAppDelegate, ui::Responder>();
    base::registerClass<QNAppDelegate, KarvoAppDelegate>([] { return std::static_pointer_cast<base::Object>(QNAppDelegate::create()); });
    base::registerClass<QNNavigationViewVCL, kd::KDNavigationViewCTL>();
    base::registerClass<VelmoNavigationVCL, kd::KDNavigationViewCTL>();
    base::registerClass<VelmoForwardSingleton, base::Object>([] { return std::static_pointer_cast<base::Object>(VelmoForwardSingleton::allocWithZone()); });
    base::registerClass<VelmoPageController, base::Object>();
    base::registerClass<PlaceholderScreen, kd::KDBaseViewCTL>();
    base::registerClass<VelmoSimpleSegue, ui::Segue>();
    base::registerClass<VelmoForwardSegue, VelmoSimpleSegue>();
}

} // namespace app
