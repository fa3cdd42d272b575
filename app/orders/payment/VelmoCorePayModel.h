#pragma once

#include "framework/KDUI/KDModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kd {
struct KDErrorDescription;
}

namespace app {

struct VelmoPaymentPayFinishBVO;

// A payment model for a caller that only pays a payment already prepared (payFinishBVO): the
// Alipay and WeChat steps of the order model, with the same texts, order string, pay request and
// install alert, and nothing else.
//
// NOTE: unlike the order model it does not observe WeChat's responses and does not answer the
// install alert, so a WeChat payment started here never reaches either callback, and the alert's
// buttons only close it. An Alipay answer is taken only for the payment in flight.
//
// Made with create(). Main thread only; the Alipay answer comes back on the main thread and holds
// the model weakly.
class VelmoCorePayModel : public kd::KDModel {
    BASE_CLASS(VelmoCorePayModel)
public:
    using PaySuccessBlock = std::function<void()>;
    using PayFailBlock = std::function<void(kd::KDErrorDescription const& error)>;

    static std::shared_ptr<VelmoCorePayModel> create() { return make<VelmoCorePayModel>(); }

    // As VelmoPaymentCreateOrderModel::simpleAlixPay.
    void simpleAlixPay(PaySuccessBlock success, PayFailBlock failure);
    // A missing or unsuccessful record fails at once with "支付失败"; without WeChat the install
    // alert is shown; otherwise the pay request goes to WeChat.
    void weixinPay(PaySuccessBlock success, PayFailBlock failure);

    std::shared_ptr<VelmoPaymentPayFinishBVO> const& payFinishBVO() const { return m_payFinishBVO; }
    void setPayFinishBVO(std::shared_ptr<VelmoPaymentPayFinishBVO> record) { m_payFinishBVO = std::move(record); }
    PaySuccessBlock const& paySuccessBlock() const { return m_paySuccessBlock; }
    void setPaySuccessBlock(PaySuccessBlock block) { m_paySuccessBlock = std::move(block); }
    PayFailBlock const& payFailBlock() const { return m_payFailBlock; }
    void setPayFailBlock(PayFailBlock block) { m_payFailBlock = std::move(block); }

private:
    void onAlipayResult(std::uint64_t payment, std::string const& resultText);

    std::shared_ptr<VelmoPaymentPayFinishBVO> m_payFinishBVO;
    PaySuccessBlock m_paySuccessBlock;
    PayFailBlock m_payFailBlock;
    // The Alipay payment waiting for its answer; 0 when none is.
    std::uint64_t m_paymentInFlight = 0;
    std::uint64_t m_lastPayment = 0;
};

} // namespace app
