#pragma once

#include <memory>

namespace base {

// The source of "now" for the whole process: seconds since 1970 as a double. The program uses
// the real clock; tests install a ManualClock and move time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual bool isManual() const { return false; }

    static Clock& current();
    static double nowSeconds() { return current().now(); }
    // Installs a clock for the process (null restores the real clock).
    static void install(std::shared_ptr<Clock> clock);
};

class RealClock final : public Clock {
public:
    double now() const override;
};

// Test time. advance(s) runs everything on the main run loop that falls due within the window,
// in due order (work scheduled while advancing included), then leaves now at start + s.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 1700000000.0) : m_now(start) { }
    double now() const override { return m_now; }
    bool isManual() const override { return true; }
    void setNow(double now) { m_now = now; }
    void advance(double seconds);

private:
    double m_now;
};

} // namespace base
