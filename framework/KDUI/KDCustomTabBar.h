#pragma once

#include "platform/ui/View.h"

namespace kd {

class KDCustomTabBar;

class KDCustomTabBarDelegate {
public:
    virtual ~KDCustomTabBarDelegate() = default;
    virtual void tabBarDidSelectItemAtIndex(KDCustomTabBar& tabBar, std::shared_ptr<ui::View> const& item, int index) = 0;
};

// The bar of a KDCustomTabBarViewCTL: a dark grey strip along the bottom of the shown screen.
// It draws no items itself; subclasses (registered with the class registry) add their buttons
// and tell the delegate which one was chosen. Owned by the screen's view; main thread only.
class KDCustomTabBar : public ui::View {
    BASE_CLASS(KDCustomTabBar)
public:
    static constexpr int barTag = 32221;

    static std::shared_ptr<KDCustomTabBar> create(ui::Rect frame = {}) { return make<KDCustomTabBar>(frame); }
    void initWithFrame(ui::Rect frame) override;
    static double tabBarHeight() { return 49; }

    std::shared_ptr<KDCustomTabBarDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KDCustomTabBarDelegate> delegate) { m_delegate = std::move(delegate); }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }

private:
    std::weak_ptr<KDCustomTabBarDelegate> m_delegate;
    int m_selectedIndex = 0;
};

} // namespace kd
