/*
 * Tests the dispatch layer. Queued global work waits until drained, runs high priority first, and
 * includes work added during the drain, while main-thread work waits for the main run loop. Inline
 * and thread-pool modes are covered, along with sleepFor running delayed work on the manual clock
 * and dispatchOnce. An OperationQueue is shown handing at most its concurrency to the global queue
 * and listing each operation until it ends.
 */
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/OperationQueue.h"
#include "platform/base/RunLoop.h"
#include "tests/support/TestFixture.h"

#include <atomic>
#include <string>
#include <vector>

namespace {

using base::DispatchPriority;

class DispatchTest : public testing_support::MirelleTest {
protected:
    // Work appends here in the order it runs, and the tests compare whole sequences.
    std::vector<std::string> m_log;
};

TEST_F(DispatchTest, QueuedGlobalWorkWaitsForDrainThenRunsHighPriorityFirst)
{
    base::dispatchGlobal([this] { m_log.push_back("default 1"); });
    base::dispatchGlobal([this] {
        m_log.push_back("default 2");
        base::dispatchGlobal([this] { m_log.push_back("dispatched while draining"); });
        base::dispatchMain([this] { m_log.push_back("back on main"); });
    });
    base::dispatchGlobal([this] { m_log.push_back("high"); }, DispatchPriority::High);
    // Nothing runs at dispatch time in the fixture's queued mode.
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(base::pendingGlobalCount(), 3u);

    // The count is 4: the three queued items plus the one added during the drain, which runs in
    // the same call. The main-thread item is not counted.
    EXPECT_EQ(base::drainGlobal(), 4u);
    EXPECT_EQ(m_log, (std::vector<std::string> { "high", "default 1", "default 2", "dispatched while draining" }));
    // Work sent with dispatchMain waits for the main run loop.
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(m_log.back(), "back on main");
}

TEST_F(DispatchTest, InlineModeRunsAtOnce)
{
    base::setGlobalQueueMode(base::GlobalQueueMode::Inline);
    base::dispatchGlobal([this] { m_log.push_back("inline"); });
    EXPECT_EQ(m_log, std::vector<std::string> { "inline" });
    EXPECT_EQ(base::pendingGlobalCount(), 0u);
}

TEST_F(DispatchTest, ThreadPoolRunsOffTheMainThreadAndHandsBackThroughTheMainLoop)
{
    base::setGlobalQueueMode(base::GlobalQueueMode::Threads);
    // offMain is atomic because the pool threads add to it concurrently, while results is only
    // touched on the main thread.
    std::atomic<int> offMain = 0;
    int results = 0;
    for (int i = 0; i < 8; ++i) {
        base::dispatchGlobal([&] {
            offMain += base::isMainThread() ? 0 : 1;
            base::dispatchMain([&] { ++results; });
        });
    }
    // The hand-backs run as the main loop turns. The 20 s limit is real time, so a hang fails
    // instead of blocking.
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return results == 8; }, /*realSecondsLimit=*/20));
    EXPECT_EQ(offMain, 8);
}

TEST_F(DispatchTest, SleepForAdvancesTheManualClock)
{
    auto start = clock().now();
    bool ran = false;
    base::RunLoop::main().postDelayed(0.5, [&] { ran = true; });
    // sleepFor moves the manual clock forward by 1.0, and the work due at 0.5 has run by the time
    // it returns.
    base::sleepFor(1.0);
    EXPECT_TRUE(ran);
    EXPECT_DOUBLE_EQ(clock().now(), start + 1.0);
}

TEST_F(DispatchTest, DispatchOnceRunsOnce)
{
    base::OnceFlag flag;
    int runs = 0;
    for (int i = 0; i < 3; ++i)
        base::dispatchOnce(flag, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

// An operation that, like a background task waiting for its request, sleeps and spins its
// thread's loop until main-loop work marks it finished.
class PollingOperation final : public base::Operation {
public:
    // The flag is what the queue's contains looks for.
    PollingOperation(int flag, base::OperationQueue& queue, std::vector<std::string>& log)
        : Operation(flag)
        , m_queue(queue)
        , m_log(log)
    {
    }
    void main() override
    {
        // Logs whether the queue still lists this operation while it runs.
        m_log.push_back("start " + std::to_string(flag()) + (m_queue.contains(flag()) ? " (in queue)" : ""));
        bool finished = false;
        // finished is set 1.5 s later on the main loop, so the loop takes two sleeps of 1.0:
        // nothing is due at 1.0, and it is due at 2.0.
        base::RunLoop::main().postDelayed(1.5, [&] { finished = true; });
        while (!finished) {
            base::sleepFor(1.0);
            // Runs the current thread's loop once at the clock's time, so the delayed work can
            // fire.
            base::RunLoop::current().runOnce(base::Clock::nowSeconds());
        }
        m_log.push_back("end " + std::to_string(flag()));
    }

private:
    base::OperationQueue& m_queue;
    std::vector<std::string>& m_log;
};

TEST_F(DispatchTest, OperationQueueRunsInOrderWithinItsConcurrencyAndKnowsItsFlags)
{
    struct Case {
        int maxConcurrent;
        std::size_t startedAtOnce;
    };
    for (auto [maxConcurrent, startedAtOnce] : { Case { 1, 1 }, Case { 3, 3 } }) {
        SCOPED_TRACE(maxConcurrent);
        m_log.clear();
        base::OperationQueue queue(maxConcurrent);
        for (int flag : { 1, 2, 4, 8 })
            queue.addOperation(std::make_shared<PollingOperation>(flag, queue, m_log));
        // Only maxConcurrent operations go to the global queue at once, and the rest wait in the
        // OperationQueue.
        EXPECT_EQ(base::pendingGlobalCount(), startedAtOnce);
        EXPECT_EQ(queue.operationCount(), 4u);
        EXPECT_TRUE(queue.contains(8));
        EXPECT_FALSE(queue.contains(3));

        base::drainGlobal();
        // drainGlobal runs one item at a time, so even with three started each operation ends
        // before the next begins, and the waiting ones follow in order.
        EXPECT_EQ(m_log, (std::vector<std::string> { "start 1 (in queue)", "end 1", "start 2 (in queue)", "end 2", "start 4 (in queue)", "end 4", "start 8 (in queue)", "end 8" }));
        EXPECT_EQ(queue.operationCount(), 0u);
        // Finished operations leave the queue.
        EXPECT_FALSE(queue.contains(8));
    }
}

} // namespace
