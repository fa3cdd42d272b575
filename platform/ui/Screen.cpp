/*
 * Reads each screen metric from the current device profile on every call, so nothing is cached and
 * a change of profile shows at once.
 */
#include "platform/ui/Screen.h"

#include "platform/base/DeviceProfile.h"
#include "platform/ui/Application.h"

namespace ui {

Screen& Screen::main()
{
    static Screen screen;
    return screen;
}

Rect Screen::bounds() const
{
    auto profile = base::DeviceProfile::current();
    return { 0, 0, profile->screenWidth, profile->screenHeight };
}

double Screen::scale() const
{
    return base::DeviceProfile::current()->scale;
}

std::optional<Size> Screen::currentModeSize() const
{
    auto const& mode = base::DeviceProfile::current()->currentMode;
    // A profile with no current mode gives nullopt.
    if (!mode)
        return std::nullopt;
    return Size { mode->width, mode->height };
}

double Screen::statusBarHeight() const
{
    return base::DeviceProfile::current()->statusBarHeight;
}

Rect Screen::applicationFrame() const
{
    // The frame depends on whether the application currently shows the status bar.
    auto frame = base::DeviceProfile::current()->applicationFrame(!Application::shared().isStatusBarHidden());
    return { frame.x, frame.y, frame.width, frame.height };
}

} // namespace ui
