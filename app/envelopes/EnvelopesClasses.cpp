#include "app/envelopes/EnvelopesClasses.h"

#include "app/core/VelmoBaseService.h"
#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/services/QNFendraService.h"
#include "app/envelopes/shake/QNCouponFendraView.h"
#include "app/envelopes/shake/QNFailFendraView.h"
#include "app/envelopes/shake/QNGetFendraView.h"
#include "app/envelopes/shake/QNHomeCenterVCL.h"
#include "app/envelopes/shake/QNHomeDealListItem.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNResultView.h"
#include "app/envelopes/shake/QNShakeView.h"
#include "app/envelopes/shake/QNVerifyCodeView.h"
#include "app/views/QNToastView.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/View.h"

namespace app {

void registerEnvelopesClasses()
{
    base::registerClass<QNCouponItem, base::Object>();
    base::registerClass<QNCouponVo, base::Object>();
    base::registerClass<QNFendraService, VelmoBaseService>([] { return std::static_pointer_cast<base::Object>(QNFendraService::create()); });
    base::registerClass<QNHomeDealListItem, base::Object>();
    base::registerClass<QNHomeModel, kd::KDModel>([] { return std::static_pointer_cast<base::Object>(QNHomeModel::create()); });
    base::registerClass<QNHomeCenterVCL, QNTableVCL>([] { return std::static_pointer_cast<base::Object>(QNHomeCenterVCL::create()); });
    base::registerClass<QNShakeView, ui::View>();
    base::registerClass<QNResultView, ui::View>();
    base::registerClass<QNGetFendraView, QNResultView>();
    base::registerClass<QNCouponFendraView, QNGetFendraView>();
    base::registerClass<QNFailFendraView, QNResultView>();
    base::registerClass<QNVerifyCodeView, QNResultView>();

    // The shake screen's nibs, and the toast it shows.
    QNShakeView::registerNib();
    QNGetFendraView::registerNib();
    QNCouponFendraView::registerNib();
    QNFailFendraView::registerNib();
    QNVerifyCodeView::registerNib();
    QNToastView::registerNib();
}

} // namespace app
