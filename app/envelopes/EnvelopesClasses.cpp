/*
 * Registers the envelope and coupon screens' classes with the class registry, each under its
 * parent class. The service, the models and the home page, which have create functions, get a
 * factory, and the rest get none. After that it registers the nibs of the shake screen's views and
 * of the toast view.
 */
#include "app/envelopes/EnvelopesClasses.h"

#include "app/core/VelmoBaseService.h"
#include "app/envelopes/mine/QNCouponRuleVCL.h"
#include "app/envelopes/mine/QNMyCouponCell.h"
#include "app/envelopes/mine/QNMyCouponDataSource.h"
#include "app/envelopes/mine/QNMyCouponItem.h"
#include "app/envelopes/mine/QNMyCouponModel.h"
#include "app/envelopes/mine/QNMyCouponVCL.h"
#include "app/envelopes/mine/QNMyFendraCell.h"
#include "app/envelopes/mine/QNMyFendraDataSource.h"
#include "app/envelopes/mine/QNMyFendraItem.h"
#include "app/envelopes/mine/QNMyFendraMdoel.h"
#include "app/envelopes/mine/QNMyFendraVCL.h"
#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/services/QNFendraService.h"
#include "app/envelopes/shake/QNCouponFendraView.h"
#include "app/envelopes/shake/QNFailFendraView.h"
#include "app/envelopes/shake/QNGetFendraView.h"
#include "app/envelopes/shake/QNHomeCenterVCL.h"
#include "app/envelopes/shake/QNHomeDealListItem.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNResultView.h"
#include "app/envelopes/shake/QNShakeBalanceFlow.h"
#include "app/envelopes/shake/QNShakeBindFlow.h"
#include "app/envelopes/shake/QNShakeClaimFlow.h"
#include "app/envelopes/shake/QNShakeIntro.h"
#include "app/envelopes/shake/QNShakePrizeFlow.h"
#include "app/envelopes/shake/QNShakeShareFlow.h"
#include "app/envelopes/shake/QNShakeVerifyFlow.h"
#include "app/envelopes/shake/QNShakeView.h"
#include "app/envelopes/shake/QNVerifyCodeView.h"
#include "app/views/tips/QNToastView.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/View.h"

namespace app {

void registerEnvelopesClasses()
{
    base::registerClass<QNCouponItem, base::Object>();
    base::registerClass<QNCouponVo, base::Object>();
    // The factory makes the object through create and returns it as a base::Object. Classes
    // registered without one are given only their parent.
    base::registerClass<QNFendraService, VelmoBaseService>([] { return std::static_pointer_cast<base::Object>(QNFendraService::create()); });
    base::registerClass<QNHomeDealListItem, base::Object>();
    // QNHomeModel, like QNMyCouponModel below, registers as a kind of VelmoDealListModel.
    base::registerClass<QNHomeModel, VelmoDealListModel>([] { return std::static_pointer_cast<base::Object>(QNHomeModel::create()); });
    base::registerClass<QNHomeCenterVCL, QNTableVCL>([] { return std::static_pointer_cast<base::Object>(QNHomeCenterVCL::create()); });
    base::registerClass<QNShakeBalanceFlow, base::Object>();
    base::registerClass<QNShakeBindFlow, base::Object>();
    base::registerClass<QNShakeClaimFlow, base::Object>();
    base::registerClass<QNShakeIntro, base::Object>();
    base::registerClass<QNShakePrizeFlow, base::Object>();
    base::registerClass<QNShakeShareFlow, base::Object>();
    base::registerClass<QNShakeVerifyFlow, base::Object>();
    base::registerClass<QNShakeView, ui::View>();
    base::registerClass<QNResultView, ui::View>();
    // The result views form a chain: QNGetFendraView, QNFailFendraView and QNVerifyCodeView sit
    // under QNResultView, and QNCouponFendraView sits under QNGetFendraView. Each parent is
    // registered before its children.
    base::registerClass<QNGetFendraView, QNResultView>();
    base::registerClass<QNCouponFendraView, QNGetFendraView>();
    base::registerClass<QNFailFendraView, QNResultView>();
    base::registerClass<QNVerifyCodeView, QNResultView>();
    base::registerClass<QNMyFendraItem, base::Object>();
    base::registerClass<QNFendraCategoryVo, base::Object>();
    // QNMyFendraMdoel registers under kd::KDModel, not under VelmoDealListModel as the coupon
    // model does.
    base::registerClass<QNMyFendraMdoel, kd::KDModel>([] { return std::static_pointer_cast<base::Object>(QNMyFendraMdoel::create()); });
    base::registerClass<QNMyFendraCell, VelmoBaseCell>();
    base::registerClass<QNMyFendraDataSource, kd::KDTableViewDataSource>();
    base::registerClass<QNMyFendraVCL, QNTableVCL>();
    base::registerClass<QNMyCouponItem, base::Object>();
    base::registerClass<QNMyCouponModel, VelmoDealListModel>([] { return std::static_pointer_cast<base::Object>(QNMyCouponModel::create()); });
    base::registerClass<QNMyCouponCell, VelmoBaseCell>();
    base::registerClass<QNMyCouponDataSource, kd::KDTableViewDataSource>();
    // QNMyCouponVCL is the only page here registered under VelmoDealListVCL; the other pages sit
    // under QNTableVCL.
    base::registerClass<QNMyCouponVCL, VelmoDealListVCL>();
    base::registerClass<QNCouponRuleVCL, QNTableVCL>();

    // The shake screen's nibs, and the toast it shows.
    QNShakeView::registerNib();
    QNGetFendraView::registerNib();
    QNCouponFendraView::registerNib();
    QNFailFendraView::registerNib();
    QNVerifyCodeView::registerNib();
    // QNToastView gets its nib registered here but no class registration.
    QNToastView::registerNib();
}

} // namespace app
