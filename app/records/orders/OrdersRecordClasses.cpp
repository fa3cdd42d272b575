/*
 * Registers each record class of the orders area listed here with the class registry, together
 * with the class it derives from. Most records sit directly on base::Object. The feedback order,
 * the point-detail deal variants and the auction and reward orders name their own parent record.
 */
#include "app/records/orders/OrdersRecordClasses.h"

#include "app/records/orders/KDOrderV6Vo.h"
#include "app/records/orders/KDOrderVo.h"
#include "app/records/orders/KDPaymentCashCouponVo.h"
#include "app/records/orders/KDPaymentParamResultVo.h"
#include "app/records/orders/KDPaymentSuitsVo.h"
#include "app/records/orders/KDPointRuleVo.h"
#include "app/records/orders/KDScoreConsume.h"
#include "app/records/orders/KDScoreExchangeRecordVo.h"
#include "app/records/orders/KDUnionPayVo.h"
#include "app/records/orders/KDVoucherVo.h"
#include "app/records/orders/VelmoMobileRecordVo.h"
#include "app/records/orders/VelmoOrderBVO.h"
#include "app/records/orders/VelmoOrderVo.h"
#include "app/records/orders/VelmoPaymentCreateOrderFinishBVO.h"
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"
#include "app/records/orders/VelmoPaymentProductVo.h"
#include "app/records/orders/VelmoPointDetailDealVo.h"
#include "app/records/orders/VelmoPointOrderVo.h"
#include "app/records/orders/VelmoScoreFeedbackOrderVo.h"
#include "app/records/orders/VelmoScoreVo.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerOrdersRecordClasses()
{
    // In this list, each parent is registered before the classes that name it. VelmoOrderVo comes
    // before the feedback order, the common deal before its three variants, and VelmoPointOrderVo
    // before the auction and reward orders.
    base::registerClass<KDScoreConsume, base::Object>();
    base::registerClass<VelmoScoreVo, base::Object>();
    base::registerClass<VelmoMobileRecordVo, base::Object>();
    base::registerClass<KDPointRuleVo, base::Object>();
    base::registerClass<KDScoreExchangeRecordVo, base::Object>();
    base::registerClass<KDVoucherVo, base::Object>();
    base::registerClass<VelmoOrderVo, base::Object>();
    // Registered under VelmoOrderVo rather than base::Object.
    base::registerClass<VelmoScoreFeedbackOrderVo, VelmoOrderVo>();
    base::registerClass<VelmoPointDetailCommonDealVo, base::Object>();
    // The exchange, reward and auction deals share VelmoPointDetailCommonDealVo as their parent.
    // The last-bidder record and the deal list sit directly on base::Object.
    base::registerClass<VelmoPointDetailExchangeDealVo, VelmoPointDetailCommonDealVo>();
    base::registerClass<VelmoPointDetailRewardDealVo, VelmoPointDetailCommonDealVo>();
    base::registerClass<VelmoPointDetailAuctionVo, VelmoPointDetailCommonDealVo>();
    base::registerClass<VelmoPointDetailAuctionLastBiderVo, base::Object>();
    base::registerClass<VelmoPointDetailDealListVo, base::Object>();
    base::registerClass<VelmoPointOrderVo, base::Object>();
    // The auction and reward orders both derive from VelmoPointOrderVo.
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
    // VelmoOrderSkuDescBVO is listed before VelmoOrderBVO, whose skuDesc holds these records.
    base::registerClass<VelmoOrderSkuDescBVO, base::Object>();
    base::registerClass<VelmoOrderBVO, base::Object>();
    base::registerClass<VelmoPaymentCreateOrderFinishBVO, base::Object>();
    // The Alipay and Weixin parts come before VelmoPaymentPayFinishBVO, which holds one of them
    // after a successful payment.
    base::registerClass<VelmoPaymentPayFinishAlixPayBVO, base::Object>();
    base::registerClass<VelmoPaymentPayFinishWeixinBVO, base::Object>();
    base::registerClass<VelmoPaymentPayFinishBVO, base::Object>();
}

} // namespace app
