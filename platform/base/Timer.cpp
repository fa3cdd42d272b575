#include "platform/base/Timer.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"

#include <algorithm>
#include <utility>

namespace base {

namespace {
// A timer of no interval still waits this long, so a repeating one cannot hold its loop.
constexpr std::int64_t shortestInterval = 100;
} // namespace

std::shared_ptr<Timer> Timer::scheduled(double interval, Repeat repeat, Callback callback, RunLoop* loop)
{
    auto timer = std::make_shared<Timer>(interval, repeat, std::move(callback), loop ? *loop : RunLoop::main());
    timer->m_start = Clock::toMicroseconds(Clock::current()->now());
    timer->m_step = 1;
    timer->schedule();
    return timer;
}

Timer::Timer(double interval, Repeat repeat, Callback callback, RunLoop& loop)
    : m_interval(std::max(Clock::toMicroseconds(interval), shortestInterval))
    , m_repeat(repeat)
    , m_callback(callback ? std::make_shared<Callback>(std::move(callback)) : nullptr)
    , m_loop(loop)
{
}

double Timer::interval() const
{
    return Clock::fromMicroseconds(m_interval);
}

std::optional<double> Timer::fireDate() const
{
    if (!isValid() || !m_token)
        return std::nullopt;
    return Clock::fromMicroseconds(m_start + m_step * m_interval);
}

void Timer::schedule()
{
    if (!isValid())
        return;
    auto date = Clock::fromMicroseconds(m_start + m_step * m_interval);
    // The loop holds the timer while it is scheduled.
    auto task = [self = sharedFrom(this)] { self->due(); };
    m_token = m_loop.postAt(date, std::move(task), this);
}

void Timer::due()
{
    m_token = 0;
    if (!isValid())
        return;
    run();
    if (m_repeat == Repeat::Once) {
        invalidate();
        return;
    }
    if (!isValid())
        return;
    // Steps the loop was too late for are skipped, the schedule itself is kept.
    auto now = Clock::toMicroseconds(Clock::current()->now());
    auto passed = (now - m_start) / m_interval;
    m_step = std::max(m_step + 1, passed + 1);
    schedule();
}

void Timer::run()
{
    auto protector = sharedFrom(this);
    // A copy, so the callback survives an invalidate() from inside itself.
    auto callback = m_callback;
    (*callback)(*this);
}

void Timer::fire()
{
    if (!isValid())
        return;
    run();
    if (m_repeat == Repeat::Once)
        invalidate();
}

void Timer::invalidate()
{
    m_callback.reset();
    if (auto token = std::exchange(m_token, 0))
        m_loop.cancel(token);
}

} // namespace base
