#include "platform/ui/Screen.h"

#include "platform/ui/Application.h"

namespace ui {

Screen::Screen()
{
    resetForTesting();
}

Screen& Screen::main()
{
    static Screen screen;
    return screen;
}

void Screen::resetForTesting()
{
    m_bounds = { 0, 0, 320, 568 };
    m_scale = 2;
    m_modeSize = Size { 640, 1136 };
}

Rect Screen::applicationFrame() const
{
    if (Application::shared().isStatusBarHidden())
        return m_bounds;
    return { m_bounds.x(), m_bounds.y() + statusBarHeight, m_bounds.width(), m_bounds.height() - statusBarHeight };
}

} // namespace ui
