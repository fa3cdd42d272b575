/*
 * Tests base::Timer on the main run loop, driven by the fixture's manual clock. Repeating timers
 * keep to start plus whole intervals, and invalidating from the callback releases the timer and
 * what it captures. An interval too long to count never fires, and fire() runs the callback at
 * once without moving a repeating schedule.
 */
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "tests/support/TestFixture.h"

#include <vector>

namespace {

using base::Timer;

class TimerTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        m_start = clock().now();
    }
    // Seconds since SetUp, or since the test last reset m_start.
    double elapsed() { return clock().now() - m_start; }

    double m_start = 0;
    std::vector<double> m_fired;
};

// Each callback takes 0.3 s of clock time; the schedule stays on whole seconds all the same.
TEST_F(TimerTest, RepeatingTimerFiresAtStartPlusWholeIntervals)
{
    auto timer = Timer::scheduled(1.0, Timer::Repeat::Repeating, [this](Timer&) {
        m_fired.push_back(elapsed());
        clock().advance(0.3);
    });
    // The timer fires at 1, 2, 3 and 4 s; each callback's own 0.3 s advance does not push back the
    // next due time.
    clock().advance(4.5);
    ASSERT_EQ(m_fired.size(), 4u);
    for (std::size_t i = 0; i < m_fired.size(); ++i)
        EXPECT_NEAR(m_fired[i], i + 1.0, 1e-6);
    EXPECT_NEAR(timer->fireDate().value_or(0) - m_start, 5.0, 1e-6);

    // A loop that was late by several intervals fires once and keeps to the schedule.
    clock().setNow(m_start + 7.5);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(m_fired.size(), 5u);
    // The next fire date is 8, the first whole interval after 7.5, not 7.5 plus 1.
    EXPECT_NEAR(timer->fireDate().value_or(0) - m_start, 8.0, 1e-6);
    timer->invalidate();
}

// Nobody keeps the timer: the loop holds it, and it holds its callback, until it is invalidated.
TEST_F(TimerTest, InvalidatingFromItsOwnCallbackStopsItAndReleasesEverything)
{
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<Timer> weakTimer = Timer::scheduled(1.0, Timer::Repeat::Repeating, [this, captured](Timer& timer) {
        m_fired.push_back(elapsed());
        if (m_fired.size() == 3)
            timer.invalidate();
        EXPECT_EQ(timer.isValid(), m_fired.size() < 3);
    });
    clock().advance(2.0);
    EXPECT_FALSE(weakTimer.expired());
    // There are two owners: this test's pointer and the callback's copy, which the live timer
    // still holds.
    EXPECT_EQ(captured.use_count(), 2);

    clock().advance(10.0);
    EXPECT_EQ(m_fired.size(), 3u);
    EXPECT_TRUE(weakTimer.expired());
    // After the third fire invalidates it, the timer and its captured copy are both released, and
    // the loop holds nothing.
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_EQ(base::RunLoop::main().pendingCount(), 0u);
}

TEST_F(TimerTest, AnIntervalTooLongToCountNeverFires)
{
    int fired = 0;
    auto timer = Timer::scheduled(1e30, Timer::Repeat::Repeating, [&](Timer&) { ++fired; });
    clock().advance(3600);
    EXPECT_EQ(fired, 0);
    // Its fire date lies beyond Clock::distantFuture rather than wrapping round to an earlier
    // time.
    EXPECT_GT(timer->fireDate().value_or(0), base::Clock::distantFuture);
    timer->invalidate();
}

TEST_F(TimerTest, FireRunsAtOnceAndKeepsOrEndsTheSchedule)
{
    struct Case {
        Timer::Repeat repeat;
        std::vector<double> expectedFires; // after fire() at 0.5 and advancing to 2.5
        bool validAfter;
    };
    for (auto const& [repeat, expectedFires, validAfter] : {
             Case { Timer::Repeat::Repeating, { 0.5, 1.0, 2.0 }, true },
             Case { Timer::Repeat::Once, { 0.5 }, false },
         }) {
        SCOPED_TRACE(repeat == Timer::Repeat::Once ? "once" : "repeating");
        m_start = clock().now();
        m_fired.clear();
        auto timer = Timer::scheduled(1.0, repeat, [this](Timer&) { m_fired.push_back(elapsed()); });
        clock().advance(0.5);
        // For a repeating timer, fire() leaves the schedule alone, so it still fires at 1 and 2; a
        // one-shot timer is spent by fire() and becomes invalid.
        timer->fire();
        EXPECT_EQ(m_fired, std::vector<double> { 0.5 }) << "fire() runs the callback at once";
        clock().advance(2.0);
        ASSERT_EQ(m_fired.size(), expectedFires.size());
        for (std::size_t i = 0; i < m_fired.size(); ++i)
            EXPECT_NEAR(m_fired[i], expectedFires[i], 1e-6);
        EXPECT_EQ(timer->isValid(), validAfter);

        timer->invalidate();
        // fire() on an invalidated timer does nothing.
        timer->fire();
        EXPECT_EQ(m_fired.size(), expectedFires.size()) << "an invalid timer does not fire";
    }
}

} // namespace
