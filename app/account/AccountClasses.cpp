#include "app/account/AccountClasses.h"

#include "app/account/favourites/VelmoUserModel.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerAccountClasses()
{
    base::registerClass<VelmoUserModel, kd::KDModel>();
}

} // namespace app
