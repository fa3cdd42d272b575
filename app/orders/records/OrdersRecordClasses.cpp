#include "app/orders/records/OrdersRecordClasses.h"

#include "app/orders/records/KDScoreConsume.h"
#include "app/orders/records/VelmoScoreVo.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerOrdersRecordClasses()
{
    base::registerClass<KDScoreConsume, base::Object>();
    base::registerClass<VelmoScoreVo, base::Object>();
}

} // namespace app
