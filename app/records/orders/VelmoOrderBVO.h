#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <memory>

namespace app {

// One variant description of an ordered product, from the reply's "name" and "value".
struct VelmoOrderSkuDescBVO : base::Object {
    BASE_CLASS(VelmoOrderSkuDescBVO)
public:
    base::Value skuDescName;
    base::Value skuDescValue;
};
BASE_PROPERTIES(VelmoOrderSkuDescBVO, base::Object, skuDescName, skuDescValue);

// A credits order as the order list and order detail replies describe it. Every field holds the
// object the reply has under the field's own name, as it is (a text normally, but no type is
// checked); the archive keys are the field names too.
struct VelmoOrderBVO : base::Object {
    BASE_CLASS(VelmoOrderBVO)
public:
    base::Value orderId;
    base::Value createTime;
    base::Value cancelTime;
    base::Value orderState;
    base::Value stateDesc;
    base::Value amount;
    base::Value score;
    base::Value count;
    base::Value curPrice;
    base::Value curScore;
    base::Value productName;
    base::Value imagesUrl;
    base::Value receiverName;
    base::Value receiverMobile;
    base::Value receiverAddress;
    base::Value postage;
    base::Value sellerQq;
    // The VelmoOrderSkuDescBVO records, in reply order; nil when there are none.
    base::Value skuDesc;
    base::Value expressId;
    base::Value expressName;
    base::Value expressNo;
    base::Value productId;

    // One order per dictionary of the list reply's "data", in order, with only the twelve fields
    // a list entry carries (id, times, state, amounts, counts, name, image). A JSON null stays in
    // its field as sent. Anything but a list gives an empty list.
    static base::Array wrapperOrderBVOList(base::Value const& list);
    // The order of a detail reply's "data" with every field, its JSON nulls cleared, and its
    // variant descriptions from "skuDesc" ("name", "value").
    static std::shared_ptr<VelmoOrderBVO> wrapperOrderDetail(base::Value const& detail);
};
BASE_PROPERTIES(VelmoOrderBVO, base::Object, orderId, createTime, cancelTime, orderState, stateDesc, amount, score,
    count, curPrice, curScore, productName, imagesUrl, receiverName, receiverMobile, receiverAddress, postage, sellerQq,
    skuDesc, expressId, expressName, expressNo, productId);

} // namespace app
