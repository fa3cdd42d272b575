/*
 * Registers every order and score record class with the class registry, each paired with its
 * parent class. Most records derive directly from base::Object. The subclasses registered here
 * follow their parents in the list, so a registered parent is always listed before its children.
 */
#include "app/orders/records/OrdersRecordClasses.h"

#include "app/orders/records/KDOrderV6Vo.h"
#include "app/orders/records/KDOrderVo.h"
#include "app/orders/records/KDPaymentCashCouponVo.h"
#include "app/orders/records/KDPaymentParamResultVo.h"
#include "app/orders/records/KDPaymentSuitsVo.h"
#include "app/orders/records/KDPointRuleVo.h"
#include "app/orders/records/KDScoreConsume.h"
#include "app/orders/records/KDScoreExchangeRecordVo.h"
#include "app/orders/records/KDUnionPayVo.h"
#include "app/orders/records/KDVoucherVo.h"
#include "app/orders/records/VelmoMobileRecordVo.h"
#include "app/orders/records/VelmoOrderBVO.h"
#include "app/orders/records/VelmoOrderVo.h"
#include "app/orders/records/VelmoPaymentCreateOrderFinishBVO.h"
#include "app/orders/records/VelmoPaymentPayFinishBVO.h"
#include "app/orders/records/VelmoPaymentProductVo.h"
#include "app/orders/records/VelmoPointDetailDealVo.h"
#include "app/orders/records/VelmoPointOrderVo.h"
#include "app/orders/records/VelmoScoreFeedbackOrderVo.h"
#include "app/orders/records/VelmoScoreVo.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerOrdersRecordClasses()
{
    // The second template argument names the parent the registry records for the class.
    base::registerClass<KDScoreConsume, base::Object>();
    base::registerClass<VelmoScoreVo, base::Object>();
    base::registerClass<VelmoMobileRecordVo, base::Object>();
    base::registerClass<KDPointRuleVo, base::Object>();
    base::registerClass<KDScoreExchangeRecordVo, base::Object>();
    base::registerClass<KDVoucherVo, base::Object>();
    base::registerClass<VelmoOrderVo, base::Object>();
    // Registered as a kind of VelmoOrderVo rather than as a direct base::Object child.
    base::registerClass<VelmoScoreFeedbackOrderVo, VelmoOrderVo>();
    base::registerClass<VelmoPointDetailCommonDealVo, base::Object>();
    // The exchange, reward and auction deals are registered under the common deal record; its last
    // bidder and the deal list stand on their own.
    base::registerClass<VelmoPointDetailExchangeDealVo, VelmoPointDetailCommonDealVo>();
    base::registerClass<VelmoPointDetailRewardDealVo, VelmoPointDetailCommonDealVo>();
    base::registerClass<VelmoPointDetailAuctionVo, VelmoPointDetailCommonDealVo>();
    base::registerClass<VelmoPointDetailAuctionLastBiderVo, base::Object>();
    base::registerClass<VelmoPointDetailDealListVo, base::Object>();
    base::registerClass<VelmoPointOrderVo, base::Object>();
    // Auction and reward orders are registered under VelmoPointOrderVo.
    base::registerClass<VelmoAuctionOrderVo, VelmoPointOrderVo>();
    base::registerClass<VelmoRewardOrderVo, VelmoPointOrderVo>();
    base::registerClass<VelmoMyPresentVo, base::Object>();
    base::registerClass<KDOrderVo, base::Object>();
    base::registerClass<KDOrderV6Vo, base::Object>();
    base::registerClass<KDPaymentCashCouponVo, base::Object>();
    base::registerClass<KDPaymentSuitsVo, base::Object>();
    base::registerClass<KDPaymentParamResultVo, base::Object>();
    base::registerClass<KDUnionPayVo, base::Object>();
    base::registerClass<VelmoPaymentProductVo, base::Object>();
    // The sku description record is registered just before VelmoOrderBVO, beside it rather than
    // under it.
    base::registerClass<VelmoOrderSkuDescBVO, base::Object>();
    base::registerClass<VelmoOrderBVO, base::Object>();
    base::registerClass<VelmoPaymentCreateOrderFinishBVO, base::Object>();
    // The Alipay and WeChat pay-finish records are registered as separate base::Object children,
    // not under VelmoPaymentPayFinishBVO.
    base::registerClass<VelmoPaymentPayFinishAlixPayBVO, base::Object>();
    base::registerClass<VelmoPaymentPayFinishWeixinBVO, base::Object>();
    base::registerClass<VelmoPaymentPayFinishBVO, base::Object>();
}

} // namespace app
