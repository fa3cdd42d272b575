#include "platform/sdk/Alipay.h"

#include "platform/ui/Application.h"

namespace sdk {

Alipay& Alipay::shared()
{
    static Alipay alipay;
    return alipay;
}

void Alipay::resetForTesting()
{
    shared().m_payments.clear();
    shared().m_results.clear();
}

void Alipay::pay(std::string const& orderText, std::string const& returnScheme, Callback callback)
{
    m_payments.push_back({ orderText, returnScheme });
    // The phone shows Alipay until it returns to the app with the result.
    ui::Application::shared().switchToOtherApp({ "Alipay", "payment" });
    m_payments.back().arrival = m_results.arrive([callback = std::move(callback)](std::string const& resultText) {
        ui::Application::shared().returnFromOtherApp([&] {
            if (callback)
                callback(resultText);
        });
    });
}

} // namespace sdk
