#include "platform/base/Clock.h"

#include "platform/base/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace base {

namespace {

std::shared_ptr<Clock> const& realClock()
{
    // Never destroyed: threads still running at exit may read the time.
    static auto const* clock = new std::shared_ptr<Clock>(std::make_shared<RealClock>());
    return *clock;
}

// The installed clock. Readers take their own reference, so installing another never frees
// a clock a worker is reading.
std::atomic<std::shared_ptr<Clock>>& currentSlot()
{
    static auto* slot = new std::atomic<std::shared_ptr<Clock>>(realClock());
    return *slot;
}

} // namespace

std::shared_ptr<Clock> Clock::current()
{
    return currentSlot().load(std::memory_order_acquire);
}

void Clock::install(std::shared_ptr<Clock> clock)
{
    currentSlot().store(clock ? std::move(clock) : realClock(), std::memory_order_release);
    RunLoop::main().wake();
}

std::int64_t Clock::toMicroseconds(double seconds)
{
    // Far beyond any date the app uses, and small enough that adding "now" to it cannot overflow.
    constexpr double limit = 4.0e18;
    if (std::isnan(seconds))
        return 0;
    return std::llround(std::clamp(seconds * 1e6, -limit, limit));
}

double RealClock::now() const
{
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

ManualClock::ManualClock(double start)
    : m_now(toMicroseconds(start))
{
}

void ManualClock::setNow(double now)
{
    m_now.store(toMicroseconds(now));
    // Loops of other threads wait for work without a time limit under a manual clock.
    RunLoop::wakeAll();
}

void ManualClock::advance(double seconds)
{
    auto end = m_now.load() + toMicroseconds(std::max(seconds, 0.0));
    // runDueUntil moves this clock to each item's due time as it goes.
    if (Clock::current().get() == this)
        RunLoop::main().runDueUntil(fromMicroseconds(end));
    // A nested advance (a task that sleeps) may already have gone further; time never goes back here.
    m_now.store(std::max(m_now.load(), end));
    RunLoop::wakeAll();
}

} // namespace base
