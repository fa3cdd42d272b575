#include "platform/base/AdjustableClock.h"
#include "platform/base/InputWatch.h"
#include "platform/base/RunLoop.h"
#include "tests/support/TestFixture.h"

#include <atomic>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using base::RunLoop;

using InputWatchTest = testing_support::MirelleTest;

// Input written from another thread runs the task on the main loop, once per input read; after
// the watch ends, input runs nothing.
TEST_F(InputWatchTest, InputRunsTheTaskOnTheMainLoopUntilTheWatchEnds)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string read;
    bool onMain = true;
    {
        base::InputWatch watch(ends[0], [&] {
            onMain = onMain && RunLoop::isMainThread();
            char c = 0;
            if (::read(ends[0], &c, 1) == 1)
                read += c;
        });
        std::thread writer([&] { [[maybe_unused]] auto written = write(ends[1], "ab", 2); });
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return read.size() == 2; }, 20));
        writer.join();
    }
    [[maybe_unused]] auto written = write(ends[1], "c", 1);
    RunLoop::main().runUntil([] { return false; }, 0.05);
    EXPECT_EQ(read, "ab");
    EXPECT_TRUE(onMain);
    close(ends[0]);
    close(ends[1]);
}

// The date set by hand moves what the clock reads, not when work falls due.
TEST_F(InputWatchTest, TheDateSetByHandLeavesTimersOnTheirTime)
{
    auto clock = std::make_shared<base::AdjustableClock>();
    base::Clock::install(clock);
    for (double offset : { 86400.0, -86400.0 }) {
        std::atomic<int> ran = 0;
        RunLoop::main().postDelayed(0.05, [&] { ++ran; });
        clock->setOffset(offset);
        EXPECT_NEAR(clock->now() - clock->realNow(), offset, 1e-3);
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(ran, 0) << offset;
        // A date on the set clock falls due by that clock.
        RunLoop::main().postAt(clock->now() + 0.05, [&] { ++ran; });
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return ran == 2; }, 20)) << offset;
    }
}

} // namespace
