#pragma once

#include "app/web/bridge/QNH5BaseCommand.h"
#include "platform/ui/JsBridge.h"

#include <memory>

namespace app {

class VelmoPaymentCreateOrderModel;

// The H5 bridge's pay command: an order page of the mobile site hands over the server's pay
// reply as JSON ("ali_pay" or "weixin_pay"), the command has its order model pay it and answers
// {"status":"success"} or {"status":"fail"} when the payment ends (at once when the reply is no
// prepared payment). "get_pay_message" tells the page the client facts and pay types, and
// "get_pay_isok" whether a pay type's client is there.
//
// Pay messages are taken only from a page whose main document is on the bridge's allow-list and
// served over HTTPS; from any other page they fail at once and nothing is paid. One payment at a
// time: a new pay message replaces the payment in flight, whose answer then never comes.
//
// Made by each operational page with create() (the page is its source page); keeps one order
// model for its life. Main thread only.
class QNH5PayCommand : public QNH5BaseCommand {
    BASE_CLASS(QNH5PayCommand)
public:
    static constexpr char const* successReply = R"({"status":"success"})";
    static constexpr char const* failReply = R"({"status":"fail"})";

    static std::shared_ptr<QNH5PayCommand> create(std::shared_ptr<ui::JsBridge> const& bridge, std::shared_ptr<ui::ViewController> const& page);

    // "ali_pay", "weixin_pay", "get_pay_message", "get_pay_isok", in that order.
    void registerHandler() override;

    void callAlixPay(base::Value const& data, ui::JsBridge::Reply const& reply);
    void callWexinPay(base::Value const& data, ui::JsBridge::Reply const& reply);
    void getSupportPay(base::Value const& data, ui::JsBridge::Reply const& reply);
    void isPayClientInstalled(base::Value const& data, ui::JsBridge::Reply const& reply);

    std::shared_ptr<VelmoPaymentCreateOrderModel> const& orderModel() const { return m_orderModel; }
    void setOrderModel(std::shared_ptr<VelmoPaymentCreateOrderModel> model) { m_orderModel = std::move(model); }

private:
    // Whether the source page's main document may send pay messages.
    bool isPayPage() const;
    // Reads the pay reply for the method; false (and {"status":"fail"} replied) when it is not a
    // prepared payment or the page may not pay.
    bool preparePayment(base::Value const& data, int payMethod, ui::JsBridge::Reply const& reply);

    std::shared_ptr<VelmoPaymentCreateOrderModel> m_orderModel;
};

} // namespace app
