/*
 * Records a fatal signal from inside a signal handler and offers to send it at the next start.
 * installSignalHandlers copies the report path into fixed buffers and points each fatal signal at
 * onFatalSignal. That handler writes the number to a temporary file, renames it onto the report
 * path, restores the default actions and re-raises. At the next start, offerPendingReport reads
 * and removes that file and shows the offer alert. Sending goes through errorInfo and
 * requestFinished, and offered() owns the log until alertViewClickedButtonAtIndex sees the answer.
 */
#include "app/startup/crash/KDErrorLog.h"

#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/base/Bundle.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/base/Sandbox.h"
#include "platform/net/Url.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

constexpr char const* reportFileName = "crash-report.txt";
// The handler writes one number and a line end.
constexpr std::uint64_t reportFileLimit = 64;
// resetSignalHandlers walks the same list, so a signal added here is both installed and restored.
constexpr std::array fatalSignals { SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGPIPE };

constexpr char const* offerMessage = "软件产生严重错误，对给您造成的不便深感抱歉，如您允许可以把错误日志发送给我们，我们会尽快解决！";
constexpr char const* sentMessage = "日志发送成功，感谢您的反馈，您的软件如果继续运行可能不稳定，是否退出?";

// Filled before the handlers are installed; the handler only reads them.
char reportFile[4096];
// Room for the longest accepted path, 4095 characters, plus ".part" and the terminator: 4101 of
// 4104 bytes.
char reportTemporary[4096 + 8];
// Only the first fatal signal writes a report; a later or nested one (SA_NODEFER) only restores
// the defaults and re-raises.
std::atomic<bool> handling { false };

// Owns the log whose offer is on screen, because the alerts hold their delegate only weakly.
std::shared_ptr<KDErrorLog>& offered()
{
    static std::shared_ptr<KDErrorLog> log;
    return log;
}

void writeAll(int fd, char const* text, std::size_t length)
{
    while (length > 0) {
        auto const written = ::write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Decimal digits of a small non-negative number, without the C library's formatting.
void writeNumber(int fd, int number)
{
    // Digits are filled from the end: 11 leaves '1','1' in the last two slots with count 2. Twelve
    // slots exceed the ten digits of a 32-bit unsigned.
    char digits[12];
    std::size_t count = 0;
    unsigned value = number < 0 ? 0u : static_cast<unsigned>(number);
    do {
        digits[sizeof digits - 1 - count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < sizeof digits);
    writeAll(fd, digits + sizeof digits - count, count);
}

// Async-signal-safe: open/write/close/rename, then the signals put back to their default and this
// one raised again, so the process ends as the signal says.
extern "C" void onFatalSignal(int signalNumber)
{
    if (!handling.exchange(true)) {
        // The report is written to the .part file and renamed only once closed, so the report path
        // holds a whole report or none.
        int const fd = ::open(reportTemporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            writeNumber(fd, signalNumber);
            writeAll(fd, "\n", 1);
            ::close(fd);
            ::rename(reportTemporary, reportFile);
        }
    }
    // Unless the default action is restored first, the raise would re-enter this handler instead
    // of ending the process.
    KDErrorLog::resetSignalHandlers();
    ::raise(signalNumber);
}

// The signal number a report file holds: digits, then at most a line end.
std::optional<int> signalOfReport(std::string const& text)
{
    // For "11\n" the line end is dropped and 11 is returned; "0", letters or more than three
    // digits give nothing, and the three-digit cap keeps stoi from overflowing.
    auto digits = text;
    if (!digits.empty() && digits.back() == '\n')
        digits.pop_back();
    if (digits.empty() || digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int const number = std::stoi(digits);
    return number > 0 ? std::optional(number) : std::nullopt;
}

} // namespace

std::vector<std::string> KDErrorLog::backtrace(int depth)
{
    void* frames[maxFrames];
    int const count = ::backtrace(frames, std::min(std::max(depth, 0), maxFrames));
    // Frame 0 is this function, which backtraceLines drops, so fewer than two frames leave
    // nothing.
    if (count < 2)
        return {};
    std::vector<std::string> symbols;
    if (char** texts = ::backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i)
            symbols.emplace_back(texts[i] ? texts[i] : "");
        std::free(texts);
    }
    return backtraceLines(symbols);
}

std::vector<std::string> KDErrorLog::backtraceLines(std::vector<std::string> const& symbols)
{
    std::vector<std::string> lines;
    for (std::size_t i = 1; i < symbols.size(); ++i) {
        auto const& text = symbols[i];
        if (text.empty())
            continue;
        // Of "./app(main+0x10) [0x4005d6]" only "[0x4005d6]" is kept; a text without "[" before
        // "]" is kept whole.
        auto const open = text.find('[');
        auto const close = text.find(']');
        if (open != std::string::npos && close != std::string::npos && close > open)
            lines.push_back(text.substr(open, close - open + 1));
        else
            lines.push_back(text);
    }
    return lines;
}

bool KDErrorLog::errorInfo(base::Value const& serviceData)
{
    auto url = net::Url::parse(kd::HostTable::shared().baseUrl(hostRole) + reportPath);
    // An unparsable URL sends nothing, so no reply alert follows.
    if (!url)
        return false;
    auto const& info = base::Bundle::main()->infoDictionary();
    auto request = kd::KDASIFormDataRequest::create(url);
    request->setMethod("POST");
    request->setField("platform", "iphone");
    request->setField("os_version", base::DeviceProfile::current()->systemVersion);
    request->setField("product", info["CFBundleDisplayName"].toText());
    request->setField("app_version", info["CFBundleVersion"].toText());
    request->setField("trackid", "moniqudao");
    request->setField("contact", "");
    request->setField("errorType", signalExceptionName);
    request->setField("errorDetail", m_errorMsg);
    request->setDelegate(base::weakFrom(this));
    request->setServiceMethodFlag(errorInfoMethod);
    request->setServiceData(serviceData);
    send(request);
    return true;
}

void KDErrorLog::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    // Keeps the log alive through the call even if the base handling drops another owner.
    auto protector = shared_from_this();
    KDBaseNetworkApi::requestFinished(request);
    auto alert = ui::AlertView::create(alertTitle, sentMessage, std::weak_ptr<KDErrorLog>(base::sharedFrom(this)), "继续", { "退出" });
    alert->setTag(sentAlertTag);
    alert->show();
}

void KDErrorLog::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index)
{
    // In both alerts the choice that acts is index 1. Any other answer releases the held log only
    // if it is this one, leaving a newer offer alone.
    auto protector = shared_from_this();
    // "忽略" and "继续" end the offer; the app carries on.
    if (index != 1) {
        if (offered().get() == this)
            offered().reset();
        return;
    }
    if (alert.tag() == offerAlertTag) {
        errorInfo();
        return;
    }
    if (alert.tag() == sentAlertTag) {
        m_dismissed = true;
        if (offered().get() == this)
            offered().reset();
        // The defaults are restored before terminating, so a fatal signal during shutdown writes
        // no new report.
        resetSignalHandlers();
        ui::Application::shared().terminate();
    }
}

void KDErrorLog::handleException(Exception const& exception)
{
    m_errorMsg = exception.userInfo.get(signalKey).toText();
    auto alert = ui::AlertView::create(alertTitle, offerMessage, std::weak_ptr<KDErrorLog>(base::sharedFrom(this)), "忽略", { "发送错误报告" });
    alert->setTag(offerAlertTag);
    alert->show();
}

std::string KDErrorLog::reportFilePath()
{
    return base::FileManager::join(base::Sandbox::library(), reportFileName);
}

void KDErrorLog::installSignalHandlers(std::optional<std::string> const& path)
{
    auto const file = path.value_or(reportFilePath());
    // A path too long for the buffers installs no handler and leaves any earlier ones in place.
    if (file.size() + 1 > sizeof reportFile)
        return;
    std::memcpy(reportFile, file.c_str(), file.size() + 1);
    auto const temporary = file + ".part";
    std::memcpy(reportTemporary, temporary.c_str(), temporary.size() + 1);
    // Re-arms the one-report guard for a new install.
    handling = false;

    struct sigaction action { };
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    for (int fatal : fatalSignals)
        ::sigaction(fatal, &action, nullptr);
}

void KDErrorLog::resetSignalHandlers()
{
    for (int fatal : fatalSignals)
        std::signal(fatal, SIG_DFL);
}

std::shared_ptr<KDErrorLog> KDErrorLog::offerPendingReport(std::optional<std::string> const& path)
{
    auto const file = path.value_or(reportFilePath());
    // Anything else at the path (a file far larger than a report, a folder, a link) is set aside
    // unread and offers nothing; so does a file that names no signal.
    auto bytes = base::FileManager::readKeptFile(file, reportFileLimit);
    if (!bytes)
        return nullptr;
    // The file is removed before its text is checked, so a bad report is dropped too and no report
    // is offered twice.
    base::FileManager::remove(file);
    auto const signal = signalOfReport(std::string(bytes->begin(), bytes->end()));
    if (!signal) {
        base::logLine("Crash report: the report file names no signal; nothing is offered");
        return nullptr;
    }
    auto log = create();
    // Stored before the alert appears, since the alert holds the log only weakly.
    offered() = log;
    log->handleException({ signalExceptionName, base::Dictionary { { signalKey, *signal } } });
    return log;
}

std::shared_ptr<KDErrorLog> const& KDErrorLog::pendingOffer()
{
    return offered();
}

void KDErrorLog::resetForTesting()
{
    offered().reset();
}

} // namespace app
