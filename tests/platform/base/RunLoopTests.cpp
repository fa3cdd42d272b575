#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/RunLoop.h"
#include "tests/support/TestFixture.h"

#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using base::RunLoop;

class RunLoopTest : public testing_support::MirelleTest {
protected:
    RunLoop& loop() { return RunLoop::main(); }
    // Seconds since the test's start on the clock.
    double elapsed() { return clock().now() - m_start; }
    // A task that logs its name and the clock time it ran at.
    RunLoop::Task logs(std::string name)
    {
        return [this, name] { m_log.push_back(name + "@" + std::to_string(elapsed()).substr(0, 4)); };
    }

    double m_start = 0;
    std::vector<std::string> m_log;

    void SetUp() override
    {
        MirelleTest::SetUp();
        m_start = clock().now();
    }
};

TEST_F(RunLoopTest, RunsByDueTimeThenPostingOrderWithTheClockAtEachDueTime)
{
    loop().postDelayed(0.5, logs("b"));
    loop().postDelayed(0.2, logs("a"));
    loop().postDelayed(0.5, logs("c"));
    loop().post(logs("now1"));
    loop().postDelayed(0, logs("now2"));
    loop().post(logs("now3"));
    loop().postDelayed(1.5, logs("late"));

    clock().advance(1.0);

    EXPECT_EQ(m_log, (std::vector<std::string> { "now1@0.00", "now2@0.00", "now3@0.00", "a@0.20", "b@0.50", "c@0.50" }));
    EXPECT_DOUBLE_EQ(elapsed(), 1.0);
    EXPECT_EQ(loop().pendingCount(), 1u);
    EXPECT_DOUBLE_EQ(loop().nextDueTime().value_or(0), m_start + 1.5);
}

TEST_F(RunLoopTest, AdvanceRunsWorkScheduledDuringTheWindow)
{
    loop().postDelayed(1.0, [this] {
        m_log.push_back("first");
        loop().postDelayed(0.5, logs("inside"));
        loop().postDelayed(2.0, logs("outside"));
        loop().post(logs("posted"));
    });
    loop().postDelayed(1.2, logs("queued"));

    clock().advance(2.0);

    EXPECT_EQ(m_log, (std::vector<std::string> { "first", "posted@1.00", "queued@1.20", "inside@1.50" }));
    EXPECT_DOUBLE_EQ(elapsed(), 2.0);
    EXPECT_DOUBLE_EQ(loop().nextDueTime().value_or(0), m_start + 3.0);
    clock().advance(1.0);
    EXPECT_EQ(m_log.back(), "outside@3.00");
}

// Delays the app uses, reached by advances that add up to them: each falls due on the last
// step, never one step late through rounding and never early.
TEST_F(RunLoopTest, DelaysFallDueExactlyOnTheClock)
{
    struct Case {
        double delay;
        double step;
        int steps;
    };
    for (auto [delay, step, steps] : { Case { 0.001, 0.0005, 2 }, Case { 0.03, 0.01, 3 }, Case { 0.18, 0.06, 3 },
             Case { 0.3, 0.1, 3 }, Case { 0.48, 0.16, 3 }, Case { 1.2, 0.4, 3 }, Case { 0.8, 0.1, 8 }, Case { 180, 60, 3 } }) {
        SCOPED_TRACE(delay);
        bool ran = false;
        loop().postDelayed(delay, [&] { ran = true; });
        for (int i = 1; i < steps; ++i)
            clock().advance(step);
        EXPECT_FALSE(ran);
        clock().advance(step);
        EXPECT_TRUE(ran);
    }
}

// Delays beyond what the loop can count in microseconds wait "forever"; they must not wrap
// round to a due time in the past.
TEST_F(RunLoopTest, DelaysTooLongToCountNeverFallDue)
{
    for (double delay : { 1e13, 1e300, std::numeric_limits<double>::infinity() }) {
        SCOPED_TRACE(delay);
        bool ran = false;
        auto token = loop().postDelayed(delay, [&] { ran = true; });
        loop().postAt(delay, [&] { ran = true; });
        clock().advance(86400);
        EXPECT_FALSE(ran);
        EXPECT_FALSE(loop().nextDueTime().value_or(0) < clock().now());
        loop().cancel(token);
        loop().resetForTesting();
    }
}

TEST_F(RunLoopTest, CancelAndCancelAllByOwner)
{
    int ownerA = 0;
    int ownerB = 0;
    auto first = loop().postDelayed(1, logs("a1"), &ownerA);
    loop().postDelayed(2, logs("a2"), &ownerA);
    loop().postDelayed(1, logs("b1"), &ownerB);
    auto unowned = loop().postDelayed(1, logs("none"));
    loop().post(logs("posted"));

    EXPECT_TRUE(loop().cancel(first));
    EXPECT_FALSE(loop().cancel(first));
    EXPECT_FALSE(loop().cancel(0));
    loop().cancelAll(&ownerA);
    loop().cancelAll(nullptr);
    EXPECT_EQ(loop().pendingCount(), 3u);

    clock().advance(5);
    EXPECT_EQ(m_log, (std::vector<std::string> { "posted@0.00", "b1@1.00", "none@1.00" }));
    EXPECT_FALSE(loop().cancel(unowned)) << "a task that ran can no longer be cancelled";
}

// Dropping a task destroys what it holds; those destructors may reach the loop again.
TEST_F(RunLoopTest, DroppedTasksAreDestroyedOutsideTheLoopsLock)
{
    struct PostsWhenDestroyed {
        ~PostsWhenDestroyed()
        {
            RunLoop::main().post([] {});
        }
    };
    auto holder = std::make_shared<PostsWhenDestroyed>();
    auto token = loop().postDelayed(1, [holder] {});
    int owner = 0;
    loop().postDelayed(
        1, [holder] {}, &owner);
    holder.reset();

    loop().cancel(token);
    loop().cancelAll(&owner);
    EXPECT_EQ(loop().pendingCount(), 1u);
    loop().resetForTesting();
    EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(RunLoopTest, RunUntilIdleRunsOnlyWhatIsDue)
{
    loop().post([this] {
        m_log.push_back("first");
        loop().post(logs("posted meanwhile"));
    });
    loop().postDelayed(0.1, logs("later"));

    EXPECT_EQ(loop().runUntilIdle(), 2u);
    EXPECT_EQ(m_log, (std::vector<std::string> { "first", "posted meanwhile@0.00" }));
    EXPECT_EQ(elapsed(), 0);
    EXPECT_EQ(loop().runUntilIdle(), 0u);
    EXPECT_EQ(loop().pendingCount(), 1u);
}

// Code that spins the loop while polling a flag moves a ManualClock instead of waiting.
TEST_F(RunLoopTest, RunOnceMovesTheManualClockTowardsTheNextWork)
{
    bool finished = false;
    loop().postDelayed(2.5, [&] { finished = true; });
    int passes = 0;
    while (!finished && passes < 100) {
        loop().runOnce(clock().now() + 1.0);
        ++passes;
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(passes, 3);
    EXPECT_DOUBLE_EQ(elapsed(), 2.5);

    EXPECT_FALSE(loop().runOnce(base::Clock::distantFuture)) << "nothing pending: no jump to the distant future";
    EXPECT_DOUBLE_EQ(elapsed(), 2.5);
    loop().postDelayed(0.25, logs("next"));
    EXPECT_TRUE(loop().runOnce(base::Clock::distantFuture));
    EXPECT_EQ(m_log, (std::vector<std::string> { "next@2.75" }));
}

// Each round trip makes the main loop wait for the other thread's next post, so the wake-up is
// exercised many times; a lost wake-up shows as a run that hits its limit.
TEST_F(RunLoopTest, WorkFromAnotherThreadWakesAWaitingLoop)
{
    constexpr int rounds = 200;
    std::atomic<int> ranOnMain = 0;
    std::atomic<bool> threadDone = false;
    std::thread other([&] {
        for (int i = 0; i < rounds; ++i)
            base::performOnMain([&] { ranOnMain += base::isMainThread() ? 1 : 0; }, /*waitUntilDone=*/true);
        threadDone = true;
        RunLoop::main().post([] {});
    });
    bool finished = loop().runUntil([&] { return threadDone.load(); }, /*realSecondsLimit=*/20);
    while (!threadDone) // only after a failure: lets the other thread end
        loop().runUntilIdle();
    other.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(ranOnMain, rounds);

    std::thread quitter([] { RunLoop::main().quit(); });
    loop().run();
    quitter.join();
}

TEST_F(RunLoopTest, AnotherThreadsLoopSleepsUntilTheManualClockBringsItsWork)
{
    std::atomic<RunLoop*> workerLoop = nullptr;
    std::atomic<int> fired = 0;
    std::thread worker([&] {
        auto& own = RunLoop::current();
        own.postDelayed(1.0, [&] {
            ++fired;
            RunLoop::main().post([] {});
        });
        workerLoop = &own;
        RunLoop::main().post([] {});
        own.run();
    });
    ASSERT_TRUE(loop().runUntil([&] { return workerLoop.load() != nullptr; }, 20));
    clock().advance(0.5);
    EXPECT_EQ(fired, 0);
    // Moving the clock wakes the sleeping loop, which then runs what fell due.
    clock().advance(0.5);
    EXPECT_TRUE(loop().runUntil([&] { return fired.load() == 1; }, 20));
    workerLoop.load()->quit();
    worker.join();
    EXPECT_EQ(fired, 1);
}

TEST_F(RunLoopTest, AClockBeingReadOutlivesItsReplacement)
{
    // The fixture's clock, which the fixture keeps alive.
    std::shared_ptr<base::Clock> const fixtureClock(std::shared_ptr<void> {}, &clock());
    auto first = std::make_shared<base::ManualClock>(100);
    base::Clock::install(first);
    std::weak_ptr<base::ManualClock> watch = first;
    first.reset();
    auto held = base::Clock::current();
    base::Clock::install(fixtureClock);
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(held->now(), 100);
    held.reset();
    EXPECT_TRUE(watch.expired());

    // Readers on other threads while clocks come and go (the sanitizer build checks the reads).
    std::atomic<bool> stop = false;
    std::atomic<int> reads = 0;
    std::thread reader([&] {
        while (!stop) {
            EXPECT_GE(base::Clock::nowSeconds(), 1000);
            ++reads;
        }
    });
    base::Clock::install(std::make_shared<base::ManualClock>(1000));
    for (int i = 0; i < 2000 || reads < 2000; ++i)
        base::Clock::install(std::make_shared<base::ManualClock>(1000 + i));
    stop = true;
    reader.join();
    base::Clock::install(fixtureClock);
}

} // namespace
