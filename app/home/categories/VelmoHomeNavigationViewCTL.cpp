/*
 * Sets up the home screen's navigation controller. Its bar gets a black tint and, where the
 * platform allows, the bundled bar picture; once the view loads, the view is shrunk to a strip one
 * bar high.
 */
#include "app/home/categories/VelmoHomeNavigationViewCTL.h"

#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/View.h"

namespace app {

namespace {

constexpr double barHeight = 44;
constexpr double statusBarHeight = 20;

} // namespace

void VelmoHomeNavigationViewCTL::initWithNibName(std::optional<std::string> nibName)
{
    VelmoNavigationVCL::initWithNibName(std::move(nibName));
    auto bar = navigationBar();
    bar->setTintColor(ui::Color::black());
    if (ui::NavigationBar::supportsBackgroundImage())
        bar->setBackgroundImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://nav_bg.png"), ui::BarMetrics::Default);
}

void VelmoHomeNavigationViewCTL::viewDidLoad()
{
    VelmoNavigationVCL::viewDidLoad();
    auto frame = view()->frame();
    // For example, a 480-pt frame gives y 436, or 416 before iOS 7, where the status bar's 20 pt
    // are taken off as well.
    auto y = frame.height() - barHeight;
    if (!kd::isIOS7OrLater())
        y -= statusBarHeight;
    view()->setFrame({ frame.x(), y, frame.width(), barHeight });
}

} // namespace app
