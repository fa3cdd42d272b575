#include "framework/KDUI/KDCustomTabBar.h"

#include "platform/base/ClassRegistry.h"

namespace kd {

namespace {
base::ClassRegistration<KDCustomTabBar> registration("View");
}

void KDCustomTabBar::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    setBackgroundColor(ui::Color::darkGray());
}

} // namespace kd
