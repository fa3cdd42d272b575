/*
 * Registers the order, address and payment classes with the class registry, each under the parent
 * class given as the second template argument. Entries given a lambda are made through their own
 * create() and upcast to base::Object; the others are registered without a factory. The order is
 * items before their cells and the pay command class before the operational page command kind that
 * builds it.
 */
#include "app/orders/OrdersClasses.h"

#include "app/core/VelmoBaseService.h"
#include "app/orders/addresses/VelmoAddressBVO.h"
#include "app/orders/addresses/VelmoAddressCityVo.h"
#include "app/orders/addresses/VelmoAddressDetailModel.h"
#include "app/orders/addresses/VelmoAddressForm.h"
#include "app/orders/addresses/VelmoAddressListCell.h"
#include "app/orders/addresses/VelmoAddressListDataSource.h"
#include "app/orders/addresses/VelmoAddressListItems.h"
#include "app/orders/addresses/VelmoAddressListModel.h"
#include "app/orders/addresses/VelmoAddressListVCL.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/addresses/VelmoAddressManageService.h"
#include "app/orders/addresses/VelmoPersonalAddressDataSource.h"
#include "app/orders/addresses/VelmoPersonalAddressViewCTL.h"
#include "app/orders/firstorder/VelmoFirstOrderCheckerModel.h"
#include "app/orders/inhouse/KDPaymentApi.h"
#include "app/orders/inhouse/KDPaymentService.h"
#include "app/orders/order/OrderReceiverTitleBGView.h"
#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderCarriageCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderCarriageDescriptionCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderDataSource.h"
#include "app/orders/order/VelmoPaymentCreateOrderDealCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderDealCountCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "app/orders/order/VelmoPaymentCreateOrderPayMethodCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverBottomCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverErrorCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverSetCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverTitleCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderTitleCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderVCL.h"
#include "app/orders/payment/QNH5PayCommand.h"
#include "app/orders/payment/VelmoCorePayModel.h"
#include "app/orders/payment/VelmoPaymentCreateOrderModel.h"
#include "app/orders/payment/VelmoPaymentService.h"
#include "app/web/pages/QNOperationalWebVCL.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerOrdersClasses()
{
    // Address value objects sit directly under base::Object.
    base::registerClass<VelmoAddressListVo, base::Object>();
    base::registerClass<VelmoAddressCityVo, base::Object>();
    base::registerClass<VelmoAddressBVO, base::Object>();
    // The service is made by its own create(), as are the other entries with a lambda.
    base::registerClass<VelmoAddressManageService, VelmoBaseService>(
        [] { return std::static_pointer_cast<base::Object>(VelmoAddressManageService::create()); });
    base::registerClass<VelmoAddressListItems, base::Object>();
    // The address list model registers under VelmoUserModel, unlike the other models here, which
    // register under kd::KDModel.
    base::registerClass<VelmoAddressListModel, VelmoUserModel>(
        [] { return std::static_pointer_cast<base::Object>(VelmoAddressListModel::create()); });
    // Cells register under VelmoBaseCell, data sources under the framework's data source classes.
    base::registerClass<VelmoAddressListCell, VelmoBaseCell>();
    base::registerClass<VelmoAddressListDataSource, kd::KDTableViewDataSource>();
    // The list screens register under QNTableVCL.
    base::registerClass<VelmoAddressListVCL, QNTableVCL>();
    base::registerClass<VelmoAddressDetailModel, kd::KDModel>(
        [] { return std::static_pointer_cast<base::Object>(VelmoAddressDetailModel::create()); });
    base::registerClass<VelmoPersonalAddressDataSource, kd::KDSectionedDataSource>();
    base::registerClass<VelmoAddressForm, base::Object>();
    base::registerClass<VelmoPersonalAddressViewCTL, QNTableVCL>();
    // The in-house payment API and service register under the framework's network API and service
    // bases, not under VelmoBaseService.
    base::registerClass<KDPaymentApi, kd::KDBaseNetworkApi>();
    base::registerClass<KDPaymentService, kd::KDBaseService>();
    base::registerClass<VelmoFirstOrderCheckerModel, base::Object>();
    // Each order form row item registers under VelmoPaymentCreateOrderBaseItem, except the
    // receiver bottom item.
    base::registerClass<VelmoPaymentCreateOrderBaseItem, base::Object>();
    base::registerClass<VelmoPaymentCreateOrderDealItem, VelmoPaymentCreateOrderBaseItem>();
    base::registerClass<VelmoPaymentCreateOrderDealCountItem, VelmoPaymentCreateOrderBaseItem>();
    base::registerClass<VelmoPaymentCreateOrderReceiverTitleItem, VelmoPaymentCreateOrderBaseItem>();
    base::registerClass<VelmoPaymentCreateOrderReceiverItem, VelmoPaymentCreateOrderBaseItem>();
    base::registerClass<VelmoPaymentCreateOrderReceiverSetItem, VelmoPaymentCreateOrderBaseItem>();
    base::registerClass<VelmoPaymentCreateOrderReceiverErrorItem, VelmoPaymentCreateOrderBaseItem>();
    // Registered directly under base::Object.
    base::registerClass<VelmoPaymentCreateOrderReceiverBottomItem, base::Object>();
    base::registerClass<VelmoPaymentCreateOrderTitleItem, VelmoPaymentCreateOrderBaseItem>();
    base::registerClass<VelmoPaymentCreateOrderCarriageItem, VelmoPaymentCreateOrderBaseItem>();
    base::registerClass<VelmoPaymentCreateOrderCarriageDescriptionItem, VelmoPaymentCreateOrderBaseItem>();
    base::registerClass<VelmoPaymentCreateOrderPayMethodItem, VelmoPaymentCreateOrderBaseItem>();
    base::registerClass<VelmoPaymentCreateOrderDataSource, kd::KDTableViewDataSource>();
    // Each order form cell registers under VelmoPaymentCreateOrderBaseCell, which itself registers
    // under VelmoBaseCell.
    base::registerClass<VelmoPaymentCreateOrderBaseCell, VelmoBaseCell>();
    base::registerClass<VelmoPaymentCreateOrderDealCell, VelmoPaymentCreateOrderBaseCell>();
    base::registerClass<VelmoPaymentCreateOrderDealCountCell, VelmoPaymentCreateOrderBaseCell>();
    base::registerClass<VelmoPaymentCreateOrderReceiverTitleCell, VelmoPaymentCreateOrderBaseCell>();
    base::registerClass<VelmoPaymentCreateOrderReceiverCell, VelmoPaymentCreateOrderBaseCell>();
    base::registerClass<VelmoPaymentCreateOrderReceiverBottomCell, VelmoPaymentCreateOrderBaseCell>();
    base::registerClass<VelmoPaymentCreateOrderReceiverSetCell, VelmoPaymentCreateOrderBaseCell>();
    base::registerClass<VelmoPaymentCreateOrderReceiverErrorCell, VelmoPaymentCreateOrderBaseCell>();
    base::registerClass<VelmoPaymentCreateOrderTitleCell, VelmoPaymentCreateOrderBaseCell>();
    base::registerClass<VelmoPaymentCreateOrderCarriageCell, VelmoPaymentCreateOrderBaseCell>();
    base::registerClass<VelmoPaymentCreateOrderCarriageDescriptionCell, VelmoPaymentCreateOrderBaseCell>();
    base::registerClass<VelmoPaymentCreateOrderPayMethodCell, VelmoPaymentCreateOrderBaseCell>();
    base::registerClass<VelmoPaymentCreateOrderVCL, QNTableVCL>();
    // A plain view class, registered under ui::View.
    base::registerClass<OrderReceiverTitleBGView, ui::View>();
    base::registerClass<VelmoPaymentService, VelmoBaseService>(
        [] { return std::static_pointer_cast<base::Object>(VelmoPaymentService::create()); });
    // The pay and order models are made through create() like the services.
    base::registerClass<VelmoCorePayModel, kd::KDModel>([] { return std::static_pointer_cast<base::Object>(VelmoCorePayModel::create()); });
    base::registerClass<VelmoPaymentCreateOrderModel, kd::KDModel>(
        [] { return std::static_pointer_cast<base::Object>(VelmoPaymentCreateOrderModel::create()); });
    // Registered before the command kind below, whose factory makes this class.
    base::registerClass<QNH5PayCommand, QNH5BaseCommand>();
    // Every operational page pays through its own pay command, made first and registered fourth.
    QNOperationalWebVCL::registerCommandKind({ "payCommand", 1, 4, [](auto const& bridge, QNOperationalWebVCL& page) {
                                                  // shared_from_this requires the page to be owned by
                                                  // a shared_ptr; the command gets the bridge and the
                                                  // page as a view controller.
                                                  return QNH5PayCommand::create(bridge, std::static_pointer_cast<ui::ViewController>(page.shared_from_this()));
                                              } });
}

} // namespace app
