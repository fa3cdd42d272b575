/*
 * Switches a navigation stack between fixed root screens and keeps a bar of a named KDCustomTabBar
 * class at the bottom of the shown one. A choice on the bar comes back through
 * tabBarDidSelectItemAtIndex to setSelectedIndex, which pops or pushes the screen. Then
 * resetTabBar adds the bar when it is missing, and customOrientation trims the stack and lays the
 * bar out. Rotation and memory warnings run the layout again.
 */
#include "framework/KDUI/KDCustomTabBarViewCTL.h"

#include "platform/base/ClassRegistry.h"

#include <algorithm>

namespace kd {

namespace {
// The status bar's height, which the bar's place leaves out.
constexpr double tabBarStatusBarHeight = 20;
}

void KDCustomTabBarViewCTL::setSelectedIndex(int index)
{
    // The index is stored even when out of range; customOrientation then finds no shown screen and
    // does nothing.
    m_selectedIndex = index;
    if (index < 0 || index >= static_cast<int>(m_originalViewCTLS.size()))
        return;
    auto screen = m_originalViewCTLS[static_cast<std::size_t>(index)];
    auto const& stack = viewControllers();
    if (std::find(stack.begin(), stack.end(), screen) != stack.end())
        popToViewController(screen, /*animated=*/false);
    else
        pushViewController(screen, /*animated=*/false);
    resetTabBar(screen);
}

void KDCustomTabBarViewCTL::resetTabBar(std::shared_ptr<ui::ViewController> const& screen)
{
    auto& classes = base::ClassRegistry::shared();
    // No bar is made without a class name, or when the name is not a registered KDCustomTabBar
    // subclass.
    if (!screen || !m_tabBarClass || !classes.isSubclass(*m_tabBarClass, KDCustomTabBar::staticClassName()))
        return;
    auto screenView = screen->view();
    // The tag check keeps a second bar off a screen that already has one.
    if (!screenView->viewWithTag(KDCustomTabBar::barTag)) {
        auto bar = ui::View::makeNamed<KDCustomTabBar>(*m_tabBarClass);
        if (!bar)
            return;
        double const h = KDCustomTabBar::tabBarHeight();
        // Placed flush at the bottom of the screen's view at the container's full width;
        // customOrientation then lifts it by the status bar height.
        bar->setFrame({ 0, screenView->bounds().height() - h, view()->bounds().width(), h });
        bar->setTag(KDCustomTabBar::barTag);
        screenView->addSubview(bar);
        bar->setDelegate(std::static_pointer_cast<KDCustomTabBarViewCTL>(shared_from_this()));
    }
    customOrientation(interfaceOrientation(), 0);
}

void KDCustomTabBarViewCTL::customOrientation(ui::InterfaceOrientation orientation, double duration)
{
    if (m_selectedIndex < 0 || m_selectedIndex >= static_cast<int>(m_originalViewCTLS.size()))
        return;
    auto shown = m_originalViewCTLS[static_cast<std::size_t>(m_selectedIndex)];
    auto bar = std::dynamic_pointer_cast<KDCustomTabBar>(shown->view()->viewWithTag(KDCustomTabBar::barTag));
    if (!bar)
        return;

    // Counts the root screens now in the navigation stack.
    auto const roots = std::count_if(viewControllers().begin(), viewControllers().end(), [&](auto const& controller) {
        return std::find(m_originalViewCTLS.begin(), m_originalViewCTLS.end(), controller) != m_originalViewCTLS.end();
    });
    // Switching pushes the new root over the old one: only the shown root stays, pushed again
    // onto the emptied stack through the drag-back push.
    if (roots >= 2) {
        setViewControllers({}, /*animated=*/false);
        pushViewController(shown, /*animated=*/false);
    }

    bar->setSelectedIndex(m_selectedIndex);
    auto size = view()->bounds().size;
    double width = size.width, height = size.height;
    // In landscape the container's width and height trade places: a 320 by 480 view lays the bar
    // 480 wide at y = 320 - 49 - 20 = 251.
    if (ui::isLandscape(orientation))
        std::swap(width, height);
    double const h = KDCustomTabBar::tabBarHeight();
    ui::View::animate(duration, [bar, width, height, h] { bar->setFrame({ 0, height - h - tabBarStatusBarHeight, width, h }); });
}

void KDCustomTabBarViewCTL::tabBarDidSelectItemAtIndex(KDCustomTabBar&, std::shared_ptr<ui::View> const&, int index)
{
    setSelectedIndex(index);
}

void KDCustomTabBarViewCTL::viewWillAppear(bool animated)
{
    KDNavigationViewCTL::viewWillAppear(animated);
    setNavigationBarHidden(true, /*animated=*/false);
}

void KDCustomTabBarViewCTL::didReceiveMemoryWarning()
{
    KDNavigationViewCTL::didReceiveMemoryWarning();
    // The bottom screen of the stack is given a bar again when its view has none.
    if (!viewControllers().empty())
        resetTabBar(viewControllers().front());
}

void KDCustomTabBarViewCTL::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration)
{
    customOrientation(orientation, duration);
}

} // namespace kd
