// The order half of VelmoPaymentCreateOrderModel: the receiver, postage and totals, creating the
// order and asking for its payment, and the rows of the order screen. Its payment steps are in
// app/orders/payment.

#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoUtil.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/addresses/VelmoAddressManageService.h"
#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "app/orders/payment/VelmoPaymentCreateOrderModel.h"
#include "app/orders/payment/VelmoPaymentService.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/orders/VelmoPaymentCreateOrderFinishBVO.h"
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"
#include "app/records/orders/VelmoPaymentProductVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Core/Utilities/KDCoreUtil.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Decimal.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr char const* postageNote
    = "由于参与兑换的人数较多，工作人员会在兑换成功后的15-20个工作日内将礼品发出兑换成功后，可在个人中心-我的礼品中根据快递单号查看订单配送情况";
constexpr long paySectionHex = 0xF9F9F9;

// A money or points text as an exact decimal. NOTE: a text that holds no number counts as 0, so
// a product with a missing price never sends "NaN" to the server.
base::Decimal decimalOf(std::optional<std::string> const& text)
{
    auto value = VelmoUtil::convertToPayPrice(text.value_or(std::string {}));
    // So a price of "abc" adds 0 to the totals; orderProblem still rejects an order whose own
    // price holds no number.
    return value.isNaN() ? base::Decimal() : value;
}

struct Credentials {
    std::optional<std::string> userId;
    std::optional<std::string> token;
};

Credentials credentials()
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    // With no signed-in user both fields stay empty, so setIfPresent leaves user_id and
    // access_token out of the request rather than sending empty strings.
    if (!user)
        return {};
    return { user->userId, user->token };
}

void setIfPresent(base::Dictionary& form, char const* key, std::optional<std::string> const& value)
{
    if (value)
        form.set(key, *value);
}

// Makes a row item of any item class with its text set; the caller fills in the class's own
// fields.
template<class Item>
std::shared_ptr<Item> titled(std::string text)
{
    auto item = std::make_shared<Item>();
    item->text = std::move(text);
    return item;
}

} // namespace

std::int64_t VelmoPaymentCreateOrderModel::wholeNumberOf(std::string_view text)
{
    // A double reads as a whole number the way every value does: NaN as 0, past the ends held there.
    return base::Value(base::Decimal::fromText(text).toDouble()).toInt64();
}

std::string VelmoPaymentCreateOrderModel::yuanTextOf(std::string_view fen)
{
    // The whole fen are cut from the exact decimal text, so no binary rounding comes before the
    // one of the division: the text is "%g" of the true amount, however large.
    auto const amount = base::Decimal::fromText(fen);
    auto whole = amount.isNaN() ? std::string("0") : amount.text();
    // find gives npos when there is no point, so min clamps it to the size and erase removes
    // nothing: "12345.6" becomes "12345", while "150" stays "150".
    whole.erase(std::min(whole.find('.'), whole.size()));
    double const yuan = (base::Decimal::fromText(whole) * base::Decimal::fromText("0.01")).toDouble();
    // Continuing the example, 12345 × 0.01 prints "123.45" and 150 prints "1.5"; %g drops trailing
    // zeros and keeps six significant digits.
    return base::format("%g", yuan);
}

void VelmoPaymentCreateOrderModel::getReceivers(base::Value const&, Completion completion, Failure failure)
{
    auto const user = credentials();
    base::Dictionary params;
    setIfPresent(params, "user_id", user.userId);
    setIfPresent(params, "access_token", user.token);
    params.set("default", "1");
    auto weak = base::weakFrom(this);
    m_addressManageService->getAddressList(
        base::Value(std::move(params)),
        base::bindWeak(weak, [completion = std::move(completion)](auto const& self, base::Value const& reply) {
            // A successful reply clears any earlier load failure, replaces the whole receiver list
            // and picks the receiver again; the rows change only when wrapperItems runs next.
            self->m_getAddressError = false;
            std::vector<std::shared_ptr<VelmoAddressListVo>> receivers;
            for (auto const& item : reply["items"].array()) {
                // Entries that are not address objects are skipped.
                if (auto address = item.objectAs<VelmoAddressListVo>())
                    receivers.push_back(std::move(address));
            }
            self->m_receivers = std::move(receivers);
            self->wrapperDefaultReceiver();
            if (completion)
                completion(reply);
        }),
        base::bindWeak(weak, [failure = std::move(failure)](auto const& self, kd::KDErrorDescription const& error) {
            self->m_getAddressError = true;
            // On failure the prompt row, if the rows hold one, is swapped in place for the error
            // row; a later wrapperItems picks the error row itself from the flag.
            auto& rows = self->items();
            auto set = std::find_if(rows.begin(), rows.end(),
                [](base::Value const& row) { return row.objectAs<VelmoPaymentCreateOrderReceiverSetItem>() != nullptr; });
            if (set != rows.end())
                *set = base::Value(std::make_shared<VelmoPaymentCreateOrderReceiverErrorItem>());
            if (failure)
                failure(error);
        }));
}

void VelmoPaymentCreateOrderModel::wrapperDefaultReceiver()
{
    // The first receiver marked as default wins; without one the first in the list is used, and an
    // empty list keeps whatever receiver was already chosen.
    auto chosen = std::find_if(m_receivers.begin(), m_receivers.end(), [](auto const& address) { return address && address->isDefault != 0; });
    if (chosen != m_receivers.end()) {
        m_receiver = *chosen;
        return;
    }
    if (!m_receivers.empty())
        m_receiver = m_receivers.front();
}

std::optional<std::string> VelmoPaymentCreateOrderModel::getPostage() const
{
    // With no product or a postType of 0 there is no postage: the total adds none, the order sends
    // "0" and the row reads free.
    if (!m_productVo || m_productVo->postType == 0)
        return std::nullopt;
    auto const noFree = m_productVo->noFree.value_or(std::string {});
    if (!noFree.empty()) {
        // The listed provinces are the ones that pay postage.
        auto const provinces = base::split(noFree, ",");
        // Without a receiver no province matches, so a product with a noFree list charges no
        // postage until a receiver is known.
        bool const pays = m_receiver && std::find(provinces.begin(), provinces.end(), m_receiver->provinceId) != provinces.end();
        if (!pays)
            return std::nullopt;
    }
    // One piece, or a count below 1, costs the first-piece price as its raw text, which may itself
    // be absent.
    if (m_productCount < 2)
        return m_productVo->firstPostPrice;
    // Each piece after the first adds addPostPrice: a first price of "10", an add price of "5" and
    // 3 pieces give 10 + 5 × 2 = 20.
    auto const postage = decimalOf(m_productVo->firstPostPrice) + decimalOf(m_productVo->addPostPrice) * base::Decimal(m_productCount - 1);
    return postage.text();
}

std::string VelmoPaymentCreateOrderModel::totalPrice() const
{
    if (!m_productVo)
        return "0";
    // Price times count plus any postage: price "99.9", 2 pieces and postage "20" give 219.8. A
    // price with no number counts as 0 here.
    auto total = decimalOf(m_productVo->price) * base::Decimal(m_productCount);
    if (auto postage = getPostage())
        total = total + decimalOf(postage);
    return total.text();
}

std::string VelmoPaymentCreateOrderModel::totalScore() const
{
    if (!m_productVo)
        return "0";
    // Points scale with the count alone, and postage adds none: score "500" and 3 pieces give
    // 1500.
    return (decimalOf(m_productVo->score) * base::Decimal(m_productCount)).text();
}

std::string VelmoPaymentCreateOrderModel::getUGCJSONString() const
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto header = state->getHeaderVo();
    base::Dictionary info;
    auto put = [&info](char const* key, std::optional<std::string> const& value) {
        // Missing fields go out as JSON null rather than being left out, so the object always
        // carries all six keys.
        info.set(key, value ? base::Value(*value) : base::Value(base::Null {}));
    };
    put("source", header ? header->appName : std::nullopt);
    put("platform", header ? header->platform : std::nullopt);
    put("version", header ? header->appVersion : std::nullopt);
    put("channelId", header ? header->partner : std::nullopt);
    put("deviceId", header ? header->macAddress : std::nullopt);
    put("userId", credentials().userId);
    // If writing the JSON fails, the server gets "{}".
    return base::writeJson(base::Value(std::move(info))).value_or("{}");
}

std::optional<std::string> VelmoPaymentCreateOrderModel::orderProblem() const
{
    // A receiver without a server id counts as no receiver.
    if (!m_receiver || !m_receiver->hasServerId())
        return noReceiverMessage;
    // A postage without a number reads 0, as the row shows it; a price without one is no price.
    if (!m_productVo || VelmoUtil::convertToPayPrice(m_productVo->price.value_or(std::string {})).isNaN())
        return priceUnknownMessage;
    return std::nullopt;
}

void VelmoPaymentCreateOrderModel::createOrder(base::Value const&, OrderCompletion completion, Failure failure)
{
    // A problem is reported through completion with an errorMessage, the same way as a refusal
    // from the server, and no request is made; failure is left for network errors.
    if (auto problem = orderProblem()) {
        if (completion)
            completion(base::Dictionary { { "errorMessage", *problem } });
        return;
    }
    auto const user = credentials();
    auto const count = base::format("%d", m_productCount);
    auto const unitPrice = m_productVo ? decimalOf(m_productVo->price).text() : std::string("0");
    auto const amount = totalPrice();
    auto const score = totalScore();
    auto const postage = getPostage().value_or("0");
    auto const clientInfo = getUGCJSONString();
    auto const& product = m_productVo;
    auto const& receiver = m_receiver;
    // Wraps a receiver's plain string fields so that setIfPresent can take them; they are always
    // sent when there is a receiver, even when empty.
    auto text = [](std::string const& value) { return std::optional<std::string>(value); };

    base::Dictionary form;
    setIfPresent(form, "user_id", user.userId);
    setIfPresent(form, "access_token", user.token);
    // Product fields that are absent, or every product field when there is no product, are left
    // out of the form.
    setIfPresent(form, "seller_id", product ? product->sellerId : std::nullopt);
    setIfPresent(form, "trade_code", product ? product->tradeCode : std::nullopt);
    form.set("amount", amount);
    form.set("pay_channel", m_payChannel);
    setIfPresent(form, "product_id", product ? product->productId : std::nullopt);
    setIfPresent(form, "sku_num", product ? product->skuNum : std::nullopt);
    form.set("cur_price", unitPrice);
    form.set("count", count);
    form.set("postage", postage);
    setIfPresent(form, "receiver_name", receiver ? text(receiver->receiverName) : std::nullopt);
    setIfPresent(form, "address_id", receiver ? text(receiver->idStr) : std::nullopt);
    setIfPresent(form, "receiver_address", receiver ? text(receiver->address) : std::nullopt);
    form.set("score", score);
    setIfPresent(form, "product_name", product ? product->title : std::nullopt);
    form.set("client_info", clientInfo);

    auto weak = base::weakFrom(this);
    m_paymentService->createOrder(
        base::Value(std::move(form)),
        base::bindWeak(weak, [completion, failure](auto const& self, base::Value const& reply) {
            self->m_orderFinishBVO = reply["orderFinishBVO"].objectAs<VelmoPaymentCreateOrderFinishBVO>();
            auto const& answer = self->m_orderFinishBVO;
            // A successful order goes straight on to pay with its order number; completion then
            // reports the payment's outcome, not the order's.
            if (answer && answer->successful)
                return self->pay(base::Dictionary { { "order_id", answer->orderNo.value_or(std::string {}) } }, completion, failure);
            if (completion)
                completion(base::Dictionary { { "errorMessage", answer ? answer->errorMessage.value_or(std::string {}) : std::string {} } });
        }),
        [weak, failure](kd::KDErrorDescription const& error) {
            // Network errors reach failure only while the model is still alive.
            if (weak.lock() && failure)
                failure(error);
        });
}

void VelmoPaymentCreateOrderModel::pay(base::Value const& params, OrderCompletion completion, Failure failure)
{
    auto const user = credentials();
    // The caller's dictionary, here holding the order number, is extended with the credentials and
    // pay settings; any other value starts an empty form.
    base::Dictionary form = params.isDictionary() ? params.dictionary() : base::Dictionary {};
    setIfPresent(form, "user_id", user.userId);
    setIfPresent(form, "access_token", user.token);
    form.set("pay_platform", "app");
    form.set("pay_channel", m_payChannel);
    form.set("additional_info", kd::KDCoreUtil::getIpAddress());
    auto weak = base::weakFrom(this);
    m_paymentService->pay(
        base::Value(std::move(form)),
        base::bindWeak(weak, [completion = std::move(completion)](auto const& self, base::Value const& reply) {
            self->m_payFinishBVO = reply["payFinishBVO"].objectAs<VelmoPaymentPayFinishBVO>();
            auto const& answer = self->m_payFinishBVO;
            if (!completion)
                return;
            if (answer && answer->successful)
                return completion({});
            completion(base::Dictionary { { "errorMessage", answer ? answer->errorMessage.value_or(std::string {}) : std::string {} } });
        }),
        [weak, failure = std::move(failure)](kd::KDErrorDescription const& error) {
            if (weak.lock() && failure)
                failure(error);
        });
}

void VelmoPaymentCreateOrderModel::wrapperItems()
{
    // Rebuilds every row from the current product, count and receiver, then hands the whole list
    // to setItems at once; the order of the rows here is the order they take in the table.
    base::Array rows;
    auto deal = std::make_shared<VelmoPaymentCreateOrderDealItem>();
    deal->productVo = m_productVo;
    rows.push_back(base::Value(deal));

    auto count = titled<VelmoPaymentCreateOrderDealCountItem>(base::format("%d", m_productCount));
    count->productCount = m_productCount;
    // Without a product the limit is 0, which the stepper reads as no limit of the product's own.
    count->limitCount = m_productVo ? m_productVo->maxBuyLimit : 0;
    rows.push_back(base::Value(count));

    auto receiverTitle = std::make_shared<VelmoPaymentCreateOrderReceiverTitleItem>();
    receiverTitle->editButtonEnabled = m_receiver != nullptr;
    rows.push_back(base::Value(receiverTitle));

    auto line = [&rows](char const* title, std::string text) {
        auto item = titled<VelmoPaymentCreateOrderReceiverItem>(std::move(text));
        item->title = title;
        rows.push_back(base::Value(item));
    };
    // With a receiver the card holds three lines and its bottom edge; otherwise it holds a single
    // error row after a failed load, or the prompt to set a receiver.
    if (m_receiver) {
        line("收货人：", m_receiver->receiverName);
        line("收货地址：", m_receiver->provinceName + m_receiver->cityName + m_receiver->countyName + m_receiver->address);
        line("手机号：", m_receiver->mobile);
        rows.push_back(base::Value(std::make_shared<VelmoPaymentCreateOrderReceiverBottomItem>()));
    } else if (m_getAddressError) {
        rows.push_back(base::Value(std::make_shared<VelmoPaymentCreateOrderReceiverErrorItem>()));
    } else {
        rows.push_back(base::Value(std::make_shared<VelmoPaymentCreateOrderReceiverSetItem>()));
    }

    auto paySection = titled<VelmoPaymentCreateOrderTitleItem>("支付及配送方式");
    paySection->bgColor = kd::colorWithHex(paySectionHex);
    rows.push_back(base::Value(paySection));

    auto note = titled<VelmoPaymentCreateOrderCarriageDescriptionItem>(postageNote);
    if (m_receiver) {
        auto postage = getPostage();
        // Free covers no product, a postType of 0, and no postage from getPostage, including an
        // absent first-piece price.
        bool const free = !m_productVo || m_productVo->postType == 0 || !postage;
        // The postage text is read as fen and shown in yuan: "1000" shows as "10元".
        auto carriage = titled<VelmoPaymentCreateOrderCarriageItem>(free ? "包邮" : yuanTextOf(*postage) + "元");
        carriage->postFree = free;
        rows.push_back(base::Value(carriage));
    } else {
        // Without a receiver there is no postage row, so the note gets 5 points of extra space
        // above it instead.
        note->top = 5;
    }
    rows.push_back(base::Value(note));

    rows.push_back(base::Value(titled<VelmoPaymentCreateOrderTitleItem>("选择支付方式")));
    auto method = std::make_shared<VelmoPaymentCreateOrderPayMethodItem>();
    method->title = "支付宝";
    method->subTitle = "支付宝，知托付";
    method->imageUrl = "bundle://v6_payment_alix_icon@2x.png";
    rows.push_back(base::Value(method));
    setItems(std::move(rows));
}

} // namespace app
