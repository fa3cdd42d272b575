#include "app/startup/advert/VelmoStartSingleton.h"
#include "app/startup/location/KDGpsManager.h"
#include "app/startup/location/KDGpsManagerV2.h"
#include "app/startup/reminders/VelmoStartSellSingleton.h"
#include "app/startup/services/VelmoBackgroundServiceManage.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "app/startup/usagelog/VelmoUGCSingleton.h"
#include "tests/support/OneInstance.h"

// The start-up pieces the process holds once: `auto copy = *X::sharedInstance()` and a second
// instance beside the shared one must not compile.
namespace {

using testing_support::isOneInstance;

static_assert(isOneInstance<app::QNUGCSingleton> && isOneInstance<app::VelmoUGCSingleton>);
static_assert(isOneInstance<app::KDGpsManager> && isOneInstance<app::KDGpsManagerV2>);
static_assert(isOneInstance<app::VelmoStartSingleton>);
static_assert(isOneInstance<app::VelmoStartSellSingleton> && isOneInstance<app::VelmoOpenGroupRemindSingleton>);
static_assert(isOneInstance<app::VelmoBackgroundServiceManage>);

} // namespace
