#include "platform/base/Clock.h"

#include "platform/base/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

namespace base {

namespace {

RealClock s_realClock;
std::atomic<Clock*> s_current { &s_realClock };
std::mutex s_installMutex;
// Keeps the installed clock alive while it is current.
std::shared_ptr<Clock> s_installed;

} // namespace

Clock& Clock::current()
{
    return *s_current.load(std::memory_order_acquire);
}

void Clock::install(std::shared_ptr<Clock> clock)
{
    std::lock_guard lock(s_installMutex);
    s_current.store(clock ? clock.get() : &s_realClock, std::memory_order_release);
    s_installed = std::move(clock);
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
}

void ManualClock::advance(double seconds)
{
    auto end = m_now.load() + toMicroseconds(std::max(seconds, 0.0));
    // runDueUntil moves this clock to each item's due time as it goes.
    if (&Clock::current() == this)
        RunLoop::main().runDueUntil(fromMicroseconds(end));
    // A nested advance (a task that sleeps) may already have gone further; time never goes back here.
    m_now.store(std::max(m_now.load(), end));
}

} // namespace base
