#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace base {

// The source of "now" for the whole process: seconds since 1970 as a double. The program uses
// the real clock; tests install a ManualClock and move time by hand. Run-loop due times are kept
// in whole microseconds (see toMicroseconds) so that a delay and the advances that add up to it
// meet exactly, whatever the rounding of the doubles involved.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual bool isManual() const { return false; }

    // The installed clock (the real clock unless a test installed another). Safe on any thread:
    // the clock stays alive while the caller holds it, even if another is installed meanwhile.
    static std::shared_ptr<Clock> current();
    static double nowSeconds() { return current()->now(); }
    // Installs a clock for the process (null restores the real clock). A clock replaced here
    // lives on until its last reader lets it go.
    static void install(std::shared_ptr<Clock> clock);

    // A date later than anything the app schedules, for open-ended waits.
    static constexpr double distantFuture = 64092211200.0;

    // Saturates: longer spans (infinity included) become about 127,000 years; NaN becomes 0.
    static std::int64_t toMicroseconds(double seconds);
    static double fromMicroseconds(std::int64_t microseconds) { return static_cast<double>(microseconds) / 1e6; }
};

class RealClock final : public Clock {
public:
    double now() const override;
};

// Test time. advance(s) runs everything on the main run loop that falls due within the window,
// in due order (work scheduled while advancing included), setting now to each item's due time
// before running it; it then leaves now at start + s. Reading now() is safe on any thread;
// moving the clock belongs to the main thread.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 1700000000.0);
    double now() const override { return fromMicroseconds(m_now.load()); }
    bool isManual() const override { return true; }
    void setNow(double now);
    void advance(double seconds);

private:
    std::atomic<std::int64_t> m_now;
};

} // namespace base
