#pragma once

#include <memory>
#include <optional>
#include <string>

namespace sdk {
struct WechatPayRequest;
}
namespace ui {
class AlertView;
class AlertViewDelegate;
}

namespace app {

struct VelmoPaymentPayFinishWeixinBVO;

// What the two pay models share about the client libraries: reading an Alipay result, making
// the WeChat pay request, and the alert that offers to install WeChat.
namespace payment {

// The outcome an Alipay result text reports.
struct AlipayOutcome {
    bool paid = false;
    // Why it was not paid: "JSON解析失败" for a text that is no JSON, else the result's "memo"
    // as sent, or none when the memo is absent or blank.
    std::optional<std::string> message;
};
// Paid when "ResultStatus" (a number or a digit text) is 9000.
AlipayOutcome readAlipayResult(std::string const& resultText);

// The app's own URL scheme Alipay returns to (the "alixpay" URL type); empty when it has none.
std::string alipayReturnScheme();

// The request WeChat confirms: partner, prepay id, nonce, time stamp (the integer value of the
// record's text), package and signature. The app id is WeChat's registration, not the request's.
sdk::WechatPayRequest weixinPayRequest(VelmoPaymentPayFinishWeixinBVO const& record);

// Shows the alert "您还没有安装微信，是否立即下载？" with "取消" (0) and "立即下载" (1), tag 3424.
std::shared_ptr<ui::AlertView> showWeixinMissingAlert(std::weak_ptr<ui::AlertViewDelegate> delegate);

} // namespace payment

} // namespace app
