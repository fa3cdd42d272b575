#pragma once

#include "platform/base/Clock.h"

#include <atomic>
#include <cstdint>

namespace base {

// The phone's clock as its owner sets it in the settings: real time plus an offset. Run loops
// keep their due times on real time under it, so setting the date neither fires timers early
// nor holds them back. Safe on any thread.
class AdjustableClock final : public Clock {
public:
    double now() const override { return m_real.now() + offset(); }
    double realNow() const { return m_real.now(); }
    double offset() const { return fromMicroseconds(m_offset.load()); }
    void setOffset(double seconds) { m_offset = toMicroseconds(seconds); }

private:
    RealClock m_real;
    std::atomic<std::int64_t> m_offset { 0 };
};

} // namespace base
