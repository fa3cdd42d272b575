/*
 * Tests KDErrorLog's crash reporting from start to end. Installed signal handlers write the signal
 * number to a report file, and the process must still die by that signal. On the next start,
 * offerPendingReport reads and deletes the file, shows an alert, and on request posts the report
 * to the company host. A second alert then lets the user carry on or quit. The file is always
 * consumed, so a report is offered once at most, and the fixture resets the handlers after each
 * test. A last test checks how backtrace frames are reduced to lines.
 */
#include "app/startup/crash/KDErrorLog.h"
#include "platform/base/FileManager.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/app/startup/StartupServicesTest.h"
#include "tests/support/ScreenTaps.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using app::KDErrorLog;

namespace {

class CrashReportTest : public startup_testing::StartupServicesTest {
protected:
    void TearDown() override
    {
        // Handlers installed inside a test must not stay in place for the tests that follow.
        KDErrorLog::resetSignalHandlers();
        StartupServicesTest::TearDown();
    }

    // The report file lives in the fixture's temporary root, so each test starts without one.
    std::string reportFile() const { return (tempRoot() / "crash-report.txt").string(); }
};

} // namespace

// Each handled signal leaves its number and still ends the process by that signal; a broken pipe
// counts as a crash once the handlers are in.
TEST_F(CrashReportTest, EachFatalSignalLeavesItsNumberAndStillEndsTheProcess)
{
    struct Case {
        char const* name;
        int signal;
        // A captureless function pointer, so the code run in the child needs nothing from the
        // test's stack.
        void (*crash)();
    };
    Case const cases[] = {
        { "abort", SIGABRT, [] { std::abort(); } },
        { "bad memory access", SIGSEGV, [] { std::raise(SIGSEGV); } },
        { "a write to a pipe nobody reads", SIGPIPE, [] {
             // Closing the read end makes the write raise SIGPIPE; std::_Exit(0) is reached only
             // if that signal did not end the process, and then KilledBySignal fails.
             int ends[2];
             if (::pipe(ends) == 0) {
                 ::close(ends[0]);
                 [[maybe_unused]] auto written = ::write(ends[1], "x", 1);
             }
             std::_Exit(0);
         } },
    };
    auto const file = reportFile();
    // The child shares this process's memory and folders: fork without re-running the test.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                KDErrorLog::installSignalHandlers(file);
                c.crash();
            },
            ::testing::KilledBySignal(c.signal), "");
        // The parent reads what the killed child wrote: the signal number followed by a newline
        // and nothing else.
        EXPECT_EQ(base::FileManager::readText(file), std::to_string(c.signal) + "\n");
        // No leftover ".part" file may remain beside the report once the child has died.
        EXPECT_FALSE(base::FileManager::exists(file + ".part"));
    }
}

TEST_F(CrashReportTest, TheNextStartOffersTheSignalAndSendsItOnce)
{
    auto const file = reportFile();
    // Stands for the report a crash by signal 6 would have left behind.
    ASSERT_TRUE(base::FileManager::writeAtomically(file, "6\n"));
    auto log = KDErrorLog::offerPendingReport(file);
    ASSERT_TRUE(log);
    // The file is removed as soon as the report is offered, so a second call finds nothing to
    // offer.
    EXPECT_FALSE(base::FileManager::exists(file)) << "offered once";
    EXPECT_FALSE(KDErrorLog::offerPendingReport(file));
    auto const& shown = ui::AlertView::shownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), "异常崩溃提示");
    EXPECT_EQ(shown[0]->message(), "软件产生严重错误，对给您造成的不便深感抱歉，如您允许可以把错误日志发送给我们，我们会尽快解决！");
    EXPECT_EQ(shown[0]->buttonTitles(), (std::vector<std::string> { "忽略", "发送错误报告" }));

    // Button 1 is the send button; tapping it posts the report at once.
    EXPECT_TRUE(testing_support::tapAlertButton(*shown[0]->buttonTitleAtIndex(1)));
    auto const& sent = transport().last();
    EXPECT_EQ(sent.urlText(), "http://company.test/mobilelog/errorlog/ios");
    EXPECT_EQ(sent.request.method, "POST");
    // The list is compared in order, so the field order matters. The product and app_version
    // values are copied from the request, so only their presence and position are checked.
    std::vector<std::pair<std::string, std::string>> const fields {
        { "platform", "iphone" },
        { "os_version", "8.0" },
        { "product", field(sent, "product") },
        { "app_version", field(sent, "app_version") },
        { "trackid", "moniqudao" },
        { "contact", "" },
        { "errorType", "KDUncaughtExceptionHandlerSignalExceptionName" },
        { "errorDetail", "6" },
    };
    EXPECT_EQ(sent.request.fields, fields);

    // Any reply counts as delivered; "继续" carries on.
    answer(500);
    // Even a 500 reply leads to the thank-you alert, which offers to continue or quit.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->message(), "日志发送成功，感谢您的反馈，您的软件如果继续运行可能不稳定，是否退出?");
    EXPECT_EQ(shown[1]->buttonTitles(), (std::vector<std::string> { "继续", "退出" }));
    EXPECT_TRUE(testing_support::tapAlertButton(*shown[1]->buttonTitleAtIndex(0)));
    // Choosing to continue leaves the log undismissed and ends the pending offer.
    EXPECT_FALSE(log->dismissed());
    EXPECT_FALSE(KDErrorLog::pendingOffer());

    // A file that names no signal (another program's, or cut short) offers nothing.
    for (char const* text : { "", "signal 6\n", "6 7\n", "0\n" }) {
        ui::AlertView::resetForTesting();
        ASSERT_TRUE(base::FileManager::writeAtomically(file, text));
        EXPECT_FALSE(KDErrorLog::offerPendingReport(file)) << text;
        EXPECT_TRUE(ui::AlertView::shownAlerts().empty()) << text;
        EXPECT_FALSE(base::FileManager::exists(file)) << text;
    }
}

TEST_F(CrashReportTest, IgnoringOrAFailedSendEndsTheOffer)
{
    struct Case {
        char const* name;
        bool send;
        bool connects;
        std::size_t alerts;
    };
    Case const cases[] = {
        { "忽略", false, true, 1 },
        { "no connection", true, false, 1 },
        { "sent, then 退出", true, true, 2 },
    };
    for (auto const& c : cases) {
        ui::AlertView::resetForTesting();
        ASSERT_TRUE(base::FileManager::writeAtomically(reportFile(), "11\n"));
        auto log = KDErrorLog::offerPendingReport(reportFile());
        auto const before = transport().requests().size();
        // Button 0 ignores the report and button 1 sends it; only a send adds a request.
        EXPECT_TRUE(testing_support::tapAlertButton(*ui::AlertView::shownAlerts()[0]->buttonTitleAtIndex(c.send ? 1 : 0)));
        EXPECT_EQ(transport().requests().size(), before + (c.send ? 1 : 0)) << c.name;
        if (c.send && c.connects)
            answer(200);
        else if (c.send)
            failConnection();
        // Only a send that reaches the server shows the second alert; ignoring or a failed
        // connection ends with the first.
        ASSERT_EQ(ui::AlertView::shownAlerts().size(), c.alerts) << c.name;
        // "退出" puts the signals back to their default and ends the app: on the phone, and in the
        // console's program, that ends the process.
        int ended = 0;
        ui::Application::shared().setTerminationHandler([&ended] { ++ended; });
        if (c.alerts == 2) {
            // The handlers are installed first, so the check below can see that quitting put
            // SIGPIPE back to its default.
            KDErrorLog::installSignalHandlers(reportFile());
            EXPECT_TRUE(testing_support::tapAlertButton(*ui::AlertView::shownAlerts()[1]->buttonTitleAtIndex(1)));
            EXPECT_TRUE(log->dismissed()) << c.name;
            struct sigaction pipe { };
            ::sigaction(SIGPIPE, nullptr, &pipe);
            EXPECT_EQ(pipe.sa_handler, SIG_DFL) << c.name;
        }
        // The app is ended only in the case that quits from the second alert.
        EXPECT_EQ(ended, c.alerts == 2 ? 1 : 0) << c.name;
        ui::Application::resetForTesting();
        // In every case the report file is gone afterwards, so nothing is offered again.
        EXPECT_FALSE(KDErrorLog::offerPendingReport(reportFile())) << c.name;
    }
}

TEST(KDErrorLogBacktrace, LinesOfTheFrames)
{
    std::vector<std::string> const symbols {
        "mirelle(+0x1a2b) [0x55d0c0]",
        "mirelle(_ZN3app10KDErrorLog9backtraceEi+0x2f) [0x55d1f0]",
        "",
        "libc.so.6(__libc_start_main+0xf3)",
        "[0x1] and [0x2]",
    };
    // The first entry is skipped and empty entries are dropped. An entry with a bracketed address
    // becomes its first bracketed part, and an entry without one is kept whole.
    EXPECT_EQ(KDErrorLog::backtraceLines(symbols), (std::vector<std::string> { "[0x55d1f0]", "libc.so.6(__libc_start_main+0xf3)", "[0x1]" }));
    // A single entry is the one that gets skipped, so the result is empty.
    EXPECT_TRUE(KDErrorLog::backtraceLines({ "only one" }).empty());

    auto const lines = KDErrorLog::backtrace(1000);
    EXPECT_FALSE(lines.empty());
    // However deep the request, at most 63 lines come back, and a depth of 1 yields none.
    EXPECT_LE(lines.size(), 63u);
    EXPECT_TRUE(KDErrorLog::backtrace(1).empty());
}
