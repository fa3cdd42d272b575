/*
 * Gives a new tab bar view its dark grey background.
 */
#include "framework/KDUI/KDCustomTabBar.h"

namespace kd {

void KDCustomTabBar::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    setBackgroundColor(ui::Color::darkGray());
}

} // namespace kd
