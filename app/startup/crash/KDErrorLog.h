#pragma once

#include "framework/Network/KDBaseNetworkApi.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Forward.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The crash report. When the app dies of a signal (abort, illegal instruction, bad memory
// access, arithmetic error, bus error) the handler installed by installSignalHandlers() writes a
// short report (the signal number and the raw call stack) to a file of the sandbox and lets the
// signal end the process as it would have. At the next start offerPendingReport() takes that
// file (once: it is removed as it is read) and asks the user whether to send it; the report goes
// as a form to the company API host, after which the user may quit or carry on.
class KDErrorLog final : public kd::KDBaseNetworkApi
    , public ui::AlertViewDelegate {
    BASE_CLASS(KDErrorLog)
public:
    static constexpr int errorInfoMethod = 10003;
    static constexpr char const* hostRole = "companyApi";
    static constexpr char const* reportPath = "/mobilelog/errorlog/ios";
    static constexpr char const* signalExceptionName = "KDUncaughtExceptionHandlerSignalExceptionName";
    static constexpr char const* alertTitle = "异常崩溃提示";
    static constexpr int offerAlertTag = 0;
    static constexpr int sentAlertTag = 1;
    static constexpr int maxFrames = 64;

    static std::shared_ptr<KDErrorLog> create() { return std::make_shared<KDErrorLog>(); }

    bool dismissed() const { return m_dismissed; }
    std::string const& errorMsg() const { return m_errorMsg; }
    void setErrorMsg(std::string message) { m_errorMsg = std::move(message); }

    // Readable lines of the current call stack, at most 64 frames deep, the caller's own frame
    // left out.
    static std::vector<std::string> backtrace(int depth);
    // The lines of the frames' symbol texts: the first frame dropped, empty texts skipped, and
    // of a text with "[" and "]" only the part from the first "[" through the first "]".
    static std::vector<std::string> backtraceLines(std::vector<std::string> const& symbols);

    // Posts the report with errorMsg as its detail.
    bool errorInfo(base::Value const& serviceData = {});
    // Whatever the reply, the report was delivered: the user is asked whether to quit.
    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    // Shows the offer to send the report.
    void showOffer();

    // The report file of the sandbox.
    static std::string reportFilePath();
    // Installs the fatal-signal handlers, writing to the given file (the sandbox's by default).
    // Only async-signal-safe calls are made in the handler.
    static void installSignalHandlers(std::optional<std::string> const& path = std::nullopt);
    // Puts back the default action of the signals.
    static void resetSignalHandlers();
    // At start: the report left by a crash, when there is one, is offered once; the log that
    // offers it is kept until the user has answered. Null when there was nothing to offer.
    static std::shared_ptr<KDErrorLog> offerPendingReport(std::optional<std::string> const& path = std::nullopt);
    static std::shared_ptr<KDErrorLog> const& pendingOffer();
    static void resetForTesting();

private:
    bool m_dismissed = false;
    std::string m_errorMsg;
};

} // namespace app
