#include "platform/sdk/Alipay.h"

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
    m_payments.back().arrival = m_results.arrive([callback = std::move(callback)](std::string const& resultText) {
        if (callback)
            callback(resultText);
    });
}

} // namespace sdk
