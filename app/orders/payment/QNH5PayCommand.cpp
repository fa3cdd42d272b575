/*
 * Serves an H5 order page's pay messages. The two pay handlers go through preparePayment, which
 * checks the page and stores the record on the command's order model; that model then pays, and
 * the page's reply is sent from its callbacks. The two query handlers answer at once with compact
 * JSON. Without a model (setOrderModel can clear it), every pay message fails at once.
 */
#include "app/orders/payment/QNH5PayCommand.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/orders/payment/VelmoPaymentCreateOrderModel.h"
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"
#include "app/web/pages/QNBaseWebVCL.h"
#include "framework/Core/Additions/KDDictionaryAdditions.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/sdk/Wechat.h"

namespace app {

std::shared_ptr<QNH5PayCommand> QNH5PayCommand::create(std::shared_ptr<ui::JsBridge> const& bridge, std::shared_ptr<ui::ViewController> const& page)
{
    auto command = std::make_shared<QNH5PayCommand>();
    command->initWithJavaScriptBridge(bridge, page);
    command->m_orderModel = VelmoPaymentCreateOrderModel::create();
    return command;
}

void QNH5PayCommand::registerHandler()
{
    auto bridge = javascriptBridge();
    if (!bridge)
        return;
    // Each handler holds the command weakly, so a message that arrives after the command is gone
    // is not handled.
    auto const route = [weak = base::weakFrom(this)](void (QNH5PayCommand::*operation)(base::Value const&, ui::JsBridge::Reply const&)) {
        return base::bindWeak(weak, [operation](auto const& self, base::Value const& data, ui::JsBridge::Reply const& reply) {
            ((*self).*operation)(data, reply);
        });
    };
    bridge->registerHandler("ali_pay", route(&QNH5PayCommand::callAlixPay));
    bridge->registerHandler("weixin_pay", route(&QNH5PayCommand::callWexinPay));
    bridge->registerHandler("get_pay_message", route(&QNH5PayCommand::getSupportPay));
    bridge->registerHandler("get_pay_isok", route(&QNH5PayCommand::isPayClientInstalled));
}

bool QNH5PayCommand::isPayPage() const
{
    // Any missing link (a page that is not a QNBaseWebVCL, no web view, no document URL) leaves
    // the page unable to pay.
    auto page = std::dynamic_pointer_cast<QNBaseWebVCL>(sourceCtl());
    auto view = page ? page->webView() : nullptr;
    auto url = view ? view->documentUrl() : nullptr;
    return url && url->isScheme("https") && ui::JsBridge::isAllowedPage(*url);
}

bool QNH5PayCommand::preparePayment(base::Value const& data, int payMethod, ui::JsBridge::Reply const& reply)
{
    if (!m_orderModel || !isPayPage()) {
        reply(failReply);
        return false;
    }
    // The record replaces the model's previous one even when it is refused, so the model never
    // keeps an older payment's record.
    auto record = VelmoPaymentPayFinishBVO::convertPaymentPayFinishBVOWith(dataDictionary(data), payMethod);
    m_orderModel->setPayFinishBVO(record);
    if (!record->successful) {
        reply(failReply);
        return false;
    }
    return true;
}

void QNH5PayCommand::callAlixPay(base::Value const& data, ui::JsBridge::Reply const& reply)
{
    if (!preparePayment(data, VelmoPaymentPayFinishBVO::payMethodAlipay, reply))
        return;
    // The reply is copied into both callbacks, so the page hears success or fail when Alipay
    // answers this payment.
    m_orderModel->simpleAlixPay([reply] { reply(successReply); }, [reply](kd::KDErrorDescription const&) { reply(failReply); });
}

void QNH5PayCommand::callWexinPay(base::Value const& data, ui::JsBridge::Reply const& reply)
{
    if (!preparePayment(data, VelmoPaymentPayFinishBVO::payMethodWeixin, reply))
        return;
    // Without WeChat installed, the model shows the install alert, and the page hears fail once a
    // button of it is pressed.
    m_orderModel->weixinPay([reply] { reply(successReply); }, [reply](kd::KDErrorDescription const&) { reply(failReply); });
}

void QNH5PayCommand::getSupportPay(base::Value const&, ui::JsBridge::Reply const& reply)
{
    auto header = VelmoDataModelSingleton::sharedInstance()->getHeaderVo();
    base::Dictionary facts { { "platform_type", "iphone" }, { "product_type", "redenvelope" } };
    // The version is added only when the header knows it; the other facts are fixed.
    if (header && header->appVersion)
        facts.set("ver", *header->appVersion);
    facts.set("pay_type", "alipayapp,weixinapp");
    reply(kd::JSONString(facts, /*pretty=*/false));
}

void QNH5PayCommand::isPayClientInstalled(base::Value const& data, ui::JsBridge::Reply const& reply)
{
    auto const payType = dataDictionary(data)["pay_type"];
    bool ok = false;
    // Only a WeChat query checks the device; Alipay always counts as there, and any other or
    // non-text type as absent. For example {"pay_type":"alipayapp"} answers {"pay_isok":"true"},
    // with the flag as text.
    if (payType.isText() && payType.text() == "weixinapp")
        ok = sdk::Wechat::isInstalled();
    else
        ok = payType.isText() && payType.text() == "alipayapp";
    reply(kd::JSONString(base::Dictionary { { "pay_isok", ok ? "true" : "false" } }, /*pretty=*/false));
}

} // namespace app
