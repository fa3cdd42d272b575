#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {

class BarItem;

enum class BarStyle { Default,
    Black };

// A bar of items laid out left to right between 12-point margins, 8 points apart except next to
// spaces; flexible spaces share what is left equally. Items keep their own widths and sit
// centred vertically.
class Toolbar : public View {
    BASE_CLASS(Toolbar)
public:
    static std::shared_ptr<Toolbar> create(Rect frame = {}) { return make<Toolbar>(frame); }

    static constexpr double margin = 12;
    static constexpr double gap = 8;

    std::vector<std::shared_ptr<BarItem>> const& items() const { return m_items; }
    void setItems(std::vector<std::shared_ptr<BarItem>> items, bool animated = false);
    BarStyle barStyle() const { return m_style; }
    void setBarStyle(BarStyle style) { m_style = style; }
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool on) { m_translucent = on; }
    std::optional<Color> tintColor() const { return m_tint; }
    void setTintColor(std::optional<Color> color) { m_tint = color; }

    Size sizeThatFits(Size size) const override { return { size.width, 44 }; }
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<BarItem>> m_items;
    std::vector<std::shared_ptr<View>> m_itemViews;
    BarStyle m_style = BarStyle::Default;
    bool m_translucent = false;
    std::optional<Color> m_tint;
};

} // namespace ui
