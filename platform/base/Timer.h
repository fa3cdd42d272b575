#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace base {

class RunLoop;

// A one-shot or repeating timer on a run loop (the main loop unless another is given). While it
// is valid the loop holds the timer and the timer holds its callback, so an owner that keeps a
// timer must invalidate it in its teardown. A repeating timer fires at start + k * interval on
// the clock, never drifting by the time its callbacks take; when the loop was late by several
// intervals it fires once and then keeps to the next step of that schedule. Used on the thread
// of its loop only.
class Timer final : public Object {
    BASE_CLASS(Timer)
public:
    enum class Repeat {
        Once,
        Repeating,
    };
    using Callback = std::function<void(Timer&)>;

    // Starts counting now on the clock.
    static std::shared_ptr<Timer> scheduled(double interval, Repeat repeat, Callback callback, RunLoop* loop = nullptr);

    Timer(double interval, Repeat repeat, Callback callback, RunLoop& loop);

    // Runs the callback at once. A repeating timer keeps its schedule; a one-shot timer is then
    // invalid. Does nothing on an invalid timer.
    void fire();
    // Stops the timer and releases its callback; safe from inside the callback.
    void invalidate();
    bool isValid() const { return m_callback != nullptr; }

    double interval() const;
    bool repeats() const { return m_repeat == Repeat::Repeating; }
    // The clock date of the next scheduled firing; none once invalid.
    std::optional<double> fireDate() const;

private:
    void schedule();
    void due();
    void run();

    std::int64_t m_interval; // microseconds
    Repeat m_repeat;
    std::shared_ptr<Callback> m_callback;
    RunLoop& m_loop;
    std::int64_t m_start = 0;
    std::int64_t m_step = 0; // the k of the next firing
    std::uint64_t m_token = 0;
};

} // namespace base
