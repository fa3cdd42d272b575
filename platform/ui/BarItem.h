#pragma once

#include "platform/base/Object.h"
#include "platform/ui/TargetActions.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class Button;
class Image;
class View;

enum class BarItemStyle { Plain,
    Bordered,
    Done };
enum class SystemBarItem { FlexibleSpace,
    FixedSpace,
    Refresh,
    Stop,
    Action,
    Done,
    Cancel,
    Add,
    Reply,
    Search,
    Trash };

// An item of a toolbar or navigation bar: a title or picture with a target-action, a custom
// view, or a space. The bar shows it through view(): the custom view, else a button made once
// whose tap sends the item's action. Main thread only.
class BarItem : public base::Object {
    BASE_CLASS(BarItem)
public:
    static std::shared_ptr<BarItem> create(std::string title, BarItemStyle style = BarItemStyle::Plain);
    static std::shared_ptr<BarItem> create(std::shared_ptr<Image> image, BarItemStyle style = BarItemStyle::Plain);
    static std::shared_ptr<BarItem> create(SystemBarItem kind);
    static std::shared_ptr<BarItem> create(std::shared_ptr<View> customView);

    std::optional<SystemBarItem> systemItem() const { return m_system; }
    bool isFlexibleSpace() const { return m_system == SystemBarItem::FlexibleSpace; }
    bool isSpace() const { return m_system == SystemBarItem::FlexibleSpace || m_system == SystemBarItem::FixedSpace; }

    std::optional<std::string> const& title() const { return m_title; }
    void setTitle(std::optional<std::string> title);
    std::shared_ptr<Image> const& image() const { return m_image; }
    void setImage(std::shared_ptr<Image> image);
    BarItemStyle style() const { return m_style; }
    void setStyle(BarItemStyle style) { m_style = style; }
    // 0 lets the bar size the item.
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    std::shared_ptr<View> const& customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<View> view) { m_customView = std::move(view); }

    TargetActions<BarItem>& actions() { return m_actions; }
    template<typename T, typename M>
    void addTarget(std::shared_ptr<T> const& target, M method) { m_actions.add(target, method); }
    // What a tap does: runs the actions while enabled.
    void sendAction();

    // What a bar shows for this item; null for spaces.
    std::shared_ptr<View> view();

private:
    void refreshButton();

    std::optional<SystemBarItem> m_system;
    std::optional<std::string> m_title;
    std::shared_ptr<Image> m_image;
    BarItemStyle m_style = BarItemStyle::Plain;
    double m_width = 0;
    int m_tag = 0;
    bool m_enabled = true;
    std::shared_ptr<View> m_customView;
    std::shared_ptr<Button> m_button;
    TargetActions<BarItem> m_actions;
};

} // namespace ui
