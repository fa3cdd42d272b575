#include "app/orders/records/OrdersRecordClasses.h"

#include "app/orders/records/KDPointRuleVo.h"
#include "app/orders/records/KDScoreConsume.h"
#include "app/orders/records/KDScoreExchangeRecordVo.h"
#include "app/orders/records/KDVoucherVo.h"
#include "app/orders/records/VelmoMobileRecordVo.h"
#include "app/orders/records/VelmoScoreVo.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerOrdersRecordClasses()
{
    base::registerClass<KDScoreConsume, base::Object>();
    base::registerClass<VelmoScoreVo, base::Object>();
    base::registerClass<VelmoMobileRecordVo, base::Object>();
    base::registerClass<KDPointRuleVo, base::Object>();
    base::registerClass<KDScoreExchangeRecordVo, base::Object>();
    base::registerClass<KDVoucherVo, base::Object>();
}

} // namespace app
