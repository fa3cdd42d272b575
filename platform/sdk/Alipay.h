#pragma once

#include "platform/sdk/ScriptedAnswers.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sdk {

// The payment library of Alipay. The app hands it a signed order text and its own URL scheme
// (where the Alipay app would return to); the result comes back once, as the text the library
// reports: normally JSON holding "ResultStatus" (9000 = paid) and "memo", but whatever text the
// library gives is passed on untouched, since the app has to cope with text that is no JSON.
//
// Here nothing is paid: every payment is recorded, and each one is answered by the next result
// a test scripts, through the main run loop. Alipay is another app on the simulated phone: it
// comes in front of the app with the payment, which waits in the background until Alipay
// returns to it with the result (ui::Application::switchToOtherApp). Main thread only.
class Alipay {
public:
    using Callback = std::function<void(std::string const& resultText)>;

    struct Payment {
        std::string orderText;
        std::string returnScheme;
        // Its number among the calls waiting at the library stand-ins (ScriptedAnswers), 0 when
        // a result was scripted before it came.
        std::uint64_t arrival = 0;
    };

    static Alipay& shared();
    static void resetForTesting();

    // A null callback still records the payment; its result is then dropped.
    void pay(std::string const& orderText, std::string const& returnScheme, Callback callback);

    // Test hooks.
    std::vector<Payment> const& payments() const { return m_payments; }
    // The result of the oldest payment still unanswered, or else of the next one.
    void scriptResult(std::string resultText) { m_results.script(std::move(resultText)); }
    // The result of the payment that arrived as `arrival` (Payment::arrival); false when that one
    // is not waiting.
    bool scriptResultFor(std::uint64_t arrival, std::string resultText) { return m_results.scriptFor(arrival, std::move(resultText)); }
    std::size_t unansweredCount() const { return m_results.waitingCount(); }
    // The arrival numbers of the payments still waiting for a result, oldest first.
    std::vector<std::uint64_t> waitingArrivals() const { return m_results.waitingArrivals(); }

private:
    std::vector<Payment> m_payments;
    ScriptedAnswers<std::string> m_results;
};

} // namespace sdk
