#pragma once

#include "framework/Network/KDBaseNetworkApi.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Forward.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The crash report. A fatal signal (abort, illegal instruction, bad memory access, arithmetic
// error, bus error, broken pipe), once installSignalHandlers() has been called by the code that
// wants reports, is handled in two halves. What is safe inside a signal handler runs as the
// signal arrives: the signal number is written to a file of the sandbox, the signals are put back
// to their default action and the signal is raised again, so the process ends as it would have.
// The rest of handleException() (the offer to send the report, the report itself, the choice to
// quit or carry on) runs on the main thread of the next start, when that code calls
// offerPendingReport(): an alert and a request can't be made from a signal handler. The report
// goes as a form to the company API host with the signal number as its detail.
class KDErrorLog final : public kd::KDBaseNetworkApi
    , public ui::AlertViewDelegate {
    BASE_CLASS(KDErrorLog)
public:
    static constexpr int errorInfoMethod = 10003;
    static constexpr char const* hostRole = "companyApi";
    static constexpr char const* reportPath = "/mobilelog/errorlog/ios";
    static constexpr char const* signalExceptionName = "KDUncaughtExceptionHandlerSignalExceptionName";
    static constexpr char const* signalKey = "KDUncaughtExceptionHandlerSignalKey";
    static constexpr char const* alertTitle = "异常崩溃提示";
    static constexpr int offerAlertTag = 0;
    static constexpr int sentAlertTag = 1;
    static constexpr int maxFrames = 64;

    static std::shared_ptr<KDErrorLog> create() { return std::make_shared<KDErrorLog>(); }

    // The error handed over: a signal (named signalExceptionName, its number under signalKey) or
    // another exception.
    struct Exception {
        std::string name;
        base::Dictionary userInfo;
    };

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
    // Takes the error's detail (the signal number) and offers to send the report; the app runs on
    // while the user decides. "退出" puts the signals back to their default action and ends the
    // app (the error already ended the run it met).
    void handleException(Exception const& exception);

    // The report file of the sandbox.
    static std::string reportFilePath();
    // Installs the fatal-signal handlers for the rest of the process, writing to the given file
    // (the sandbox's by default). Only async-signal-safe calls are made in the handler.
    static void installSignalHandlers(std::optional<std::string> const& path = std::nullopt);
    // Puts back the default action of the signals. The handler calls it too, so it stays
    // async-signal-safe.
    static void resetSignalHandlers();
    // At a start: the signal a handled crash left, when there is one, is handled now (once: the
    // file is removed as it is read); the log that offers it is kept until the user has answered.
    // Null when there was nothing to offer.
    static std::shared_ptr<KDErrorLog> offerPendingReport(std::optional<std::string> const& path = std::nullopt);
    static std::shared_ptr<KDErrorLog> const& pendingOffer();
    static void resetForTesting();

private:
    bool m_dismissed = false;
    std::string m_errorMsg;
};

} // namespace app
