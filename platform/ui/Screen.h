#pragma once

#include "platform/ui/Geometry.h"

#include <optional>

namespace ui {

// The phone's screen: bounds in points, scale, and the current display mode in pixels (some
// devices report none). Values are settable until the device profile provides them.
// FIXME: read bounds, scale and mode from the device profile once the platform has it.
class Screen {
public:
    static Screen& main();
    void resetForTesting();

    Rect bounds() const { return m_bounds; }
    void setBounds(Rect bounds) { m_bounds = bounds; }
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }
    std::optional<Size> currentModeSize() const { return m_modeSize; }
    void setCurrentModeSize(std::optional<Size> size) { m_modeSize = size; }
    // The bounds less the 20-point status bar while it shows.
    Rect applicationFrame() const;

    static constexpr double statusBarHeight = 20;

private:
    Screen();

    Rect m_bounds;
    double m_scale = 2;
    std::optional<Size> m_modeSize;
};

} // namespace ui
