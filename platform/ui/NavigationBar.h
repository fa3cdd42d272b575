#pragma once

#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class Button;
class Image;
class Label;
class NavigationItem;

enum class BarMetrics { Default,
    LandscapePhone };

// The bar at the top of a navigation controller: shows the top item's left items (or a back
// button titled after the item below), its title or title view, and its right items. The back
// button runs the back action its controller gives it. Main thread only.
class NavigationBar : public View {
    BASE_CLASS(NavigationBar)
public:
    static std::shared_ptr<NavigationBar> create(Rect frame = {}) { return make<NavigationBar>(frame); }
    static constexpr double height = 44;
    // Whether the system can draw a background picture in the bar (system 5 and later).
    static bool supportsBackgroundImage();

    std::optional<Color> tintColor() const { return m_tint; }
    void setTintColor(std::optional<Color> color) { m_tint = color; }
    BarStyle barStyle() const { return m_style; }
    void setBarStyle(BarStyle style) { m_style = style; }
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool on) { m_translucent = on; }
    std::shared_ptr<Image> backgroundImage(BarMetrics metrics) const;
    void setBackgroundImage(std::shared_ptr<Image> image, BarMetrics metrics);

    // The items of the controllers in the stack, bottom first; the last one is shown.
    std::vector<std::shared_ptr<NavigationItem>> const& items() const { return m_items; }
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
    std::shared_ptr<NavigationItem> topItem() const { return m_items.empty() ? nullptr : m_items.back(); }
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }
    // An item of the bar changed (its title, its items): the bar shows it again when it is the
    // top item or the one below, whose title the back button shows.
    void itemDidChange(NavigationItem const& item);
    // The back button while one shows (for tests and the console).
    std::shared_ptr<Button> const& backButton() const { return m_backButton; }

    Size sizeThatFits(Size size) const override { return { size.width, height }; }
    void layoutSubviews() override;

private:
    void rebuild();

    std::optional<Color> m_tint;
    BarStyle m_style = BarStyle::Default;
    bool m_translucent = false;
    std::map<BarMetrics, std::shared_ptr<Image>> m_backgrounds;
    std::vector<std::shared_ptr<NavigationItem>> m_items;
    std::function<void()> m_backAction;
    std::shared_ptr<Button> m_backButton;
    std::shared_ptr<Label> m_titleLabel;
    std::vector<std::shared_ptr<View>> m_leftViews;
    std::vector<std::shared_ptr<View>> m_rightViews;
    std::shared_ptr<View> m_titleView;
};

} // namespace ui
