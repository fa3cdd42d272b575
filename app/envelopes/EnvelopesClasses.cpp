#include "app/envelopes/EnvelopesClasses.h"

#include "app/core/VelmoBaseService.h"
#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/services/QNFendraService.h"
#include "app/envelopes/shake/QNHomeDealListItem.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerEnvelopesClasses()
{
    base::registerClass<QNCouponItem, base::Object>();
    base::registerClass<QNCouponVo, base::Object>();
    base::registerClass<QNFendraService, VelmoBaseService>([] { return std::static_pointer_cast<base::Object>(QNFendraService::create()); });
    base::registerClass<QNHomeDealListItem, base::Object>();
    base::registerClass<QNHomeModel, kd::KDModel>([] { return std::static_pointer_cast<base::Object>(QNHomeModel::create()); });
}

} // namespace app
