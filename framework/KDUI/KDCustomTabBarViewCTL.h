#pragma once

#include "framework/KDUI/KDCustomTabBar.h"
#include "framework/KDUI/KDNavigationViewCTL.h"

#include <optional>
#include <string>
#include <vector>

namespace kd {

// A tab container on the navigation controller: of its fixed root screens it shows the selected
// one as the only screen of its stack, with a bar of the class named by tabBarClass (a
// registered KDCustomTabBar or subclass; none without it) along the bottom of that screen's
// view, found there by the tag 32221. The bar tells the container of a choice through
// KDCustomTabBarDelegate. Main thread only.
class KDCustomTabBarViewCTL : public KDNavigationViewCTL
    , public KDCustomTabBarDelegate {
    BASE_CLASS(KDCustomTabBarViewCTL)
public:
    static std::shared_ptr<KDCustomTabBarViewCTL> create() { return make<KDCustomTabBarViewCTL>(nullptr); }

    int selectedIndex() const { return m_selectedIndex; }
    // Stores the index; one in range shows its screen (popped to when stacked, else pushed)
    // and gives it the bar.
    void setSelectedIndex(int index);
    std::vector<std::shared_ptr<ui::ViewController>> const& originalViewCTLS() const { return m_originalViewCTLS; }
    void setOriginalViewCTLS(std::vector<std::shared_ptr<ui::ViewController>> controllers) { m_originalViewCTLS = std::move(controllers); }
    std::optional<std::string> const& tabBarClass() const { return m_tabBarClass; }
    void setTabBarClass(std::optional<std::string> className) { m_tabBarClass = std::move(className); }

    // Adds the bar to the screen's view when it has none, then lays it out.
    void resetTabBar(std::shared_ptr<ui::ViewController> const& screen);
    // Keeps one root screen in the stack and moves the shown screen's bar to the bottom for
    // the orientation, animated over `duration`.
    void customOrientation(ui::InterfaceOrientation orientation, double duration);

    void tabBarDidSelectItemAtIndex(KDCustomTabBar& tabBar, std::shared_ptr<ui::View> const& item, int index) override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;

private:
    int m_selectedIndex = 0;
    std::vector<std::shared_ptr<ui::ViewController>> m_originalViewCTLS;
    std::optional<std::string> m_tabBarClass;
};

} // namespace kd
