#pragma once

#include "framework/KDUI/KDModel.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {
struct Notification;
}
namespace kd {
struct KDErrorDescription;
}

namespace app {

struct VelmoAddressListVo;
struct VelmoPaymentCreateOrderFinishBVO;
struct VelmoPaymentPayFinishBVO;
struct VelmoPaymentProductVo;
class VelmoAddressManageService;
class VelmoPaymentService;

// The order model: it pays a payment the server has prepared (payFinishBVO) through the Alipay
// or the WeChat client library and reports the outcome through the two callbacks of the payment
// step; for the native order screen it also loads the delivery addresses, computes postage and
// totals, creates the order and asks for its payment, and builds the screen's rows.
//
// One payment is in flight at a time: a new payment step replaces the callbacks, and an answer
// is taken only for the payment in flight. An Alipay answer for an earlier payment, a WeChat pay
// response while this model has no WeChat payment in flight (or while another model's is the
// app's current one), and any answer after the payment's final result are ignored, so each
// payment calls back once. Money is exact decimal text (base::Decimal), never binary floating
// point.
//
// Made with create() (the H5 pay command keeps one per page; the order screen one per screen).
// Observes WeChat's responses from creation to destruction. Main thread only; the client
// libraries' answers come back on the main thread.
class VelmoPaymentCreateOrderModel : public kd::KDModel
    , public ui::AlertViewDelegate {
    BASE_CLASS(VelmoPaymentCreateOrderModel)
public:
    using PaySuccessBlock = std::function<void()>;
    using PayFailBlock = std::function<void(kd::KDErrorDescription const& error)>;
    // Nil when the pay request succeeded, else {"errorMessage": text}.
    using OrderCompletion = std::function<void(base::Value const& result)>;

    // The tag of the alert that offers to install WeChat.
    static constexpr int weixinAlertTag = 3424;
    static constexpr char const* weixinMissingMessage = "您还没有安装微信，是否立即下载？";
    static constexpr char const* payFailedMessage = "支付失败";
    static constexpr char const* weixinPayFailedMessage = "微信支付失败";
    static constexpr char const* unreadableResultMessage = "JSON解析失败";
    static constexpr char const* noReceiverMessage = "请设置收货人信息，以便将商品邮寄给你";
    static constexpr char const* priceUnknownMessage = "商品价格有误，暂时无法下单";
    // The Alipay result status of a completed payment.
    static constexpr int alipaySuccessStatus = 9000;

    static std::shared_ptr<VelmoPaymentCreateOrderModel> create() { return make<VelmoPaymentCreateOrderModel>(); }
    ~VelmoPaymentCreateOrderModel() override;

    // Makes the services, sets the defaults (one piece, "alipay") and starts observing WeChat's
    // responses.
    void init() override;

    // Payment. The caller sets payFinishBVO first.

    // Pays through Alipay with the record's order string and the app's Alipay return scheme.
    // Calls neither callback when the record is missing or not successful. Success for a result
    // whose "ResultStatus" is 9000; failure with the result's "memo" (none when blank) for any
    // other, and with unreadableResultMessage for a result that is no JSON.
    void simpleAlixPay(PaySuccessBlock success, PayFailBlock failure);
    // Pays through WeChat. A missing or unsuccessful record fails at once with payFailedMessage;
    // without WeChat the install alert is shown, whose buttons both fail with payFailedMessage.
    // Otherwise the answer comes as WeChat's pay response (onWeixinPayResp).
    void weixinPay(PaySuccessBlock success, PayFailBlock failure);
    // The observer of KDBAppWeixinDidResponseNotification: {"resp": WeChat's response}. Only a
    // pay response for this model's payment in flight counts: code 0 succeeds, any other fails
    // with the response's text, or weixinPayFailedMessage when it has none.
    void onWeixinPayResp(base::Notification const& notification);
    // The install alert: fails the payment whichever button; "立即下载" then opens WeChat's
    // install page.
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Whether a payment is waiting for its answer.
    bool isPaying() const { return m_paymentInFlight != 0; }

    // The order (defined with the order screen's code).

    // Loads the user's default-first addresses and picks the receiver.
    void getReceivers(base::Value const& params, Completion completion, Failure failure);
    void wrapperDefaultReceiver();
    // The whole part of a decimal text, as the order screen reads typed quantities: a text
    // without a number (no ASCII digits) reads 0 and a value past the integer type's range is
    // held at its end.
    static std::int64_t wholeNumberOf(std::string_view text);
    // The yuan text of a money text in fen, as the order screen shows totals and postage: the
    // whole fen (a text without a number reads 0) divided by 100, written with "%g" (six
    // significant digits at most, no trailing zeros: "1990" gives "19.9"). No integer range
    // bounds it: 1,300,000 pieces at 99 yuan ("12870000000") give "1.287e+08".
    static std::string yuanTextOf(std::string_view fen);
    // Decimal texts in fen; none when the order pays no postage.
    std::optional<std::string> getPostage() const;
    std::string totalPrice() const;
    std::string totalScore() const;
    // The client description sent as "client_info": compact JSON.
    std::string getUGCJSONString() const;
    // Why no order can go out now, or nothing when one can: without a receiver the server keeps
    // (see VelmoAddressListVo::hasServerId) noReceiverMessage; with a price that reads as no
    // number priceUnknownMessage.
    std::optional<std::string> orderProblem() const;
    // Creates the order and, when the server accepts it, asks for its payment (pay). An order
    // with a problem (orderProblem) is not sent: the completion receives {"errorMessage": why}.
    void createOrder(base::Value const& params, OrderCompletion completion, Failure failure);
    // Asks the server for the payment parameters of an order ("order_id"); fills payFinishBVO.
    void pay(base::Value const& params, OrderCompletion completion, Failure failure);
    // Rebuilds the order screen's rows into items from the product, the quantity, the receiver
    // and the postage.
    void wrapperItems();

    // Properties.
    std::shared_ptr<VelmoPaymentPayFinishBVO> const& payFinishBVO() const { return m_payFinishBVO; }
    void setPayFinishBVO(std::shared_ptr<VelmoPaymentPayFinishBVO> record) { m_payFinishBVO = std::move(record); }
    std::shared_ptr<VelmoPaymentCreateOrderFinishBVO> const& orderFinishBVO() const { return m_orderFinishBVO; }
    void setOrderFinishBVO(std::shared_ptr<VelmoPaymentCreateOrderFinishBVO> record) { m_orderFinishBVO = std::move(record); }
    std::string const& payChannel() const { return m_payChannel; }
    void setPayChannel(std::string channel) { m_payChannel = std::move(channel); }
    PaySuccessBlock const& paySuccessBlock() const { return m_paySuccessBlock; }
    void setPaySuccessBlock(PaySuccessBlock block) { m_paySuccessBlock = std::move(block); }
    PayFailBlock const& payFailBlock() const { return m_payFailBlock; }
    void setPayFailBlock(PayFailBlock block) { m_payFailBlock = std::move(block); }
    std::int32_t productCount() const { return m_productCount; }
    void setProductCount(std::int32_t count) { m_productCount = count; }
    bool getAddressError() const { return m_getAddressError; }
    void setGetAddressError(bool failed) { m_getAddressError = failed; }
    std::shared_ptr<VelmoPaymentProductVo> const& productVo() const { return m_productVo; }
    void setProductVo(std::shared_ptr<VelmoPaymentProductVo> product) { m_productVo = std::move(product); }
    std::vector<std::shared_ptr<VelmoAddressListVo>> const& receivers() const { return m_receivers; }
    void setReceivers(std::vector<std::shared_ptr<VelmoAddressListVo>> receivers) { m_receivers = std::move(receivers); }
    std::shared_ptr<VelmoAddressListVo> const& receiver() const { return m_receiver; }
    void setReceiver(std::shared_ptr<VelmoAddressListVo> receiver) { m_receiver = std::move(receiver); }
    std::shared_ptr<VelmoPaymentService> const& paymentService() const { return m_paymentService; }
    void setPaymentService(std::shared_ptr<VelmoPaymentService> service) { m_paymentService = std::move(service); }
    std::shared_ptr<VelmoAddressManageService> const& addressManageService() const { return m_addressManageService; }
    void setAddressManageService(std::shared_ptr<VelmoAddressManageService> service) { m_addressManageService = std::move(service); }

private:
    // Starts a payment: a new number for it, with its callbacks.
    std::uint64_t beginPayment(PaySuccessBlock success, PayFailBlock failure);
    // Ends the payment in flight with its outcome; the callbacks stay kept.
    void succeedPayment();
    void failPayment(std::optional<std::string> message);
    void onAlipayResult(std::uint64_t payment, std::string const& resultText);

    std::shared_ptr<VelmoPaymentPayFinishBVO> m_payFinishBVO;
    std::shared_ptr<VelmoPaymentCreateOrderFinishBVO> m_orderFinishBVO;
    std::string m_payChannel;
    PaySuccessBlock m_paySuccessBlock;
    PayFailBlock m_payFailBlock;
    std::int32_t m_productCount = 0;
    bool m_getAddressError = false;
    std::shared_ptr<VelmoPaymentProductVo> m_productVo;
    std::vector<std::shared_ptr<VelmoAddressListVo>> m_receivers;
    std::shared_ptr<VelmoAddressListVo> m_receiver;
    std::shared_ptr<VelmoPaymentService> m_paymentService;
    std::shared_ptr<VelmoAddressManageService> m_addressManageService;
    // The number of the payment waiting for its answer; 0 when none is.
    std::uint64_t m_paymentInFlight = 0;
    // Whether the payment in flight is a WeChat one, which answers through a notification.
    bool m_weixinInFlight = false;
    // The payment whose install alert is up; its buttons end that payment only.
    std::uint64_t m_alertPayment = 0;
};

} // namespace app
