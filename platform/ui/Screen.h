#pragma once

#include "platform/ui/Geometry.h"

#include <optional>

namespace ui {

// The phone's screen as the device profile describes it: bounds in points, scale, and the
// current display mode in pixels (some devices report none).
class Screen {
public:
    static Screen& main();

    Rect bounds() const;
    double scale() const;
    std::optional<Size> currentModeSize() const;
    double statusBarHeight() const;
    // The bounds less the status bar while it shows.
    Rect applicationFrame() const;

private:
    Screen() = default;
};

} // namespace ui
