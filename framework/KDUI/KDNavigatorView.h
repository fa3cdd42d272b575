#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class BarItem;
class Button;
class Label;
}

namespace kd {

class KDNavigatorItem;

// A navigation bar that a screen draws inside its own view. It shows a KDNavigatorItem: left
// buttons from the left edge, right buttons up to the right edge, each after (before) a padding,
// and a title label (tag titleLabelTag inside the title view) or the item's title view across
// the bar. It observes every property of its item and rebuilds the matching part when one
// changes. Fonts and the title colour are read when a label or button is made. Containers,
// back to front: title view, left view, right view. The bar holds its item; main thread only.
class KDNavigatorView : public ui::View {
    BASE_CLASS(KDNavigatorView)
public:
    static constexpr int titleLabelTag = 433322;
    static constexpr double defaultItemWidth = 44;

    static std::shared_ptr<KDNavigatorView> create(ui::Rect frame) { return make<KDNavigatorView>(frame); }
    ~KDNavigatorView() override;
    // The superclass's, then initContent.
    void initWithFrame(ui::Rect frame) override;
    void initContent();

    std::shared_ptr<KDNavigatorItem> const& navigatorItem() const { return m_item; }
    void setNavigatorItem(std::shared_ptr<KDNavigatorItem> item);
    double leftPadding() const { return m_leftPadding; }
    void setLeftPadding(double padding) { m_leftPadding = padding; }
    double rightPadding() const { return m_rightPadding; }
    void setRightPadding(double padding) { m_rightPadding = padding; }
    bool displayShadow() const { return m_displayShadow; }
    void setDisplayShadow(bool display);
    // Null: the bold system font of 18 points.
    std::optional<ui::Font> const& titleFont() const { return m_titleFont; }
    void setTitleFont(std::optional<ui::Font> font);
    // Null: the system font of 14 points; used by buttons with both a picture and a title.
    std::optional<ui::Font> const& buttonFont() const { return m_buttonFont; }
    void setButtonFont(std::optional<ui::Font> font);
    void setBtnFont(ui::View* view);
    // Null: white. Applies to title labels made afterwards.
    std::optional<ui::Color> const& titleColor() const { return m_titleColor; }
    void setTitleColor(std::optional<ui::Color> color) { m_titleColor = color; }

    std::shared_ptr<ui::Button> createButton(ui::BarItem& item, double x);
    void createLeftButton(std::shared_ptr<ui::BarItem> const& item, int index);
    void createRightButton(std::shared_ptr<ui::BarItem> const& item, int index);
    ui::Rect titleRect() const;
    void addTitleView();
    void createTitle();
    void createLeftButtons();
    void createRightButtons();
    void addNavigatorItemPropertyObserver();
    void removeNavigatorItemObserver();
    void observeValueForKeyPath(std::string_view keyPath);

    void layoutSubviews() override;

    // The containers and the title label, for screens and tests (null before initContent).
    std::shared_ptr<ui::View> const& titleContainer() const { return m_titleView; }
    std::shared_ptr<ui::View> const& leftContainer() const { return m_leftView; }
    std::shared_ptr<ui::View> const& rightContainer() const { return m_rightView; }
    std::shared_ptr<ui::Label> titleLabel() const;
    std::vector<std::string> const& propertyNames() const { return m_propertyNames; }

private:
    double itemWidth(ui::BarItem const& item) const;
    void applyShadow(ui::Label& label) const;

    std::shared_ptr<KDNavigatorItem> m_item;
    double m_leftPadding = 0;
    double m_rightPadding = 0;
    bool m_displayShadow = false;
    std::optional<ui::Font> m_titleFont;
    std::optional<ui::Font> m_buttonFont;
    std::optional<ui::Color> m_titleColor;
    std::vector<std::string> m_propertyNames;
    std::shared_ptr<ui::View> m_titleView;
    std::shared_ptr<ui::View> m_leftView;
    std::shared_ptr<ui::View> m_rightView;
};

} // namespace kd
