#include "app/shell/ShellClasses.h"

#include "app/shell/QNPlaceholderVCL.h"
#include "app/shell/delegate/KarvoAppDelegate.h"
#include "app/shell/delegate/QNAppDelegate.h"
#include "app/shell/tabs/QNHomeTabVCL.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerShellClasses()
{
    base::registerClass<KarvoAppDelegate, ui::Responder>();
    base::registerClass<QNAppDelegate, KarvoAppDelegate>([] { return std::static_pointer_cast<base::Object>(QNAppDelegate::create()); });
    base::registerClass<QNHomeTabVCL, VelmoVCL>();
    base::registerClass<QNPlaceholderVCL, QNBaseVCL>();
}

} // namespace app
