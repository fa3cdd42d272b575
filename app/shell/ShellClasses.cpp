/*
 * Registers the shell's tab, drawer, delegate and rating classes, each paired with its base class.
 */
#include "app/shell/ShellClasses.h"

#include "app/shell/QNPlaceholderVCL.h"
#include "app/shell/delegate/QNAppDelegate.h"
#include "app/shell/drawer/QNHomeLeftVCL.h"
#include "app/shell/drawer/QNHomeSliderVCL.h"
#include "app/shell/rating/VelmoCommentManager.h"
#include "app/shell/tabs/QNHomeTabVCL.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerShellClasses()
{
    base::registerClass<QNHomeTabVCL, VelmoVCL>();
    base::registerClass<QNPlaceholderVCL, QNBaseVCL>();
    // Each base that is itself registered here comes before its subclass: KarvoAppDelegate before
    // QNAppDelegate, and QNSliderVCL before QNHomeSliderVCL.
    base::registerClass<KarvoAppDelegate, base::Object>();
    base::registerClass<QNAppDelegate, KarvoAppDelegate>();
    base::registerClass<VelmoCommentManager, base::Object>();
    base::registerClass<QNSliderVCL, ui::ViewController>();
    base::registerClass<QNHomeSliderVCL, QNSliderVCL>();
    base::registerClass<QNHomeLeftVCL, QNTableVCL>();
}

} // namespace app
