/*
 * Styles the bar of the app's home-style navigation controller with a black tint and a bundled
 * background image, set after the base initialisation has run.
 */
#include "app/navigation/QNHomeNavigationViewCTL.h"

#include "framework/Core/KDURLCache.h"
#include "platform/ui/NavigationBar.h"

namespace app {

void QNHomeNavigationViewCTL::initWithNibName(std::optional<std::string> nibName)
{
    QNNavigationViewVCL::initWithNibName(std::move(nibName));
    auto bar = navigationBar();
    bar->setTintColor(ui::Color::black());
    bar->setBackgroundImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://nav_bg@2x.png"), ui::BarMetrics::Default);
}

} // namespace app
