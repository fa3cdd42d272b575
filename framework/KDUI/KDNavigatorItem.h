#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyObservers.h"
#include "platform/base/PropertyTable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class BarItem;
class View;
}

namespace kd {

// The model of a custom navigation bar: a title or title view and the bar button items on each
// side. Its six properties are declared in the property table (the bar reads their names from
// there) and every setter announces the change to the observers, so the bar that shows the item
// rebuilds the matching part at once. A single left (right) item takes the place of the array
// when both are set at the time the item is given to a bar. Main thread only.
class KDNavigatorItem : public base::Object {
    BASE_CLASS(KDNavigatorItem)
public:
    using Items = std::vector<std::shared_ptr<ui::BarItem>>;

    static std::shared_ptr<KDNavigatorItem> create() { return std::make_shared<KDNavigatorItem>(); }

    Items const& leftBarButtonItems() const { return m_leftBarButtonItems; }
    void setLeftBarButtonItems(Items items);
    Items const& rightBarButtonItems() const { return m_rightBarButtonItems; }
    void setRightBarButtonItems(Items items);
    std::shared_ptr<ui::View> const& titleView() const { return m_titleView; }
    void setTitleView(std::shared_ptr<ui::View> view);
    std::optional<std::string> const& title() const { return m_title; }
    void setTitle(std::optional<std::string> title);
    std::shared_ptr<ui::BarItem> const& leftBarButtonItem() const { return m_leftBarButtonItem; }
    void setLeftBarButtonItem(std::shared_ptr<ui::BarItem> item);
    std::shared_ptr<ui::BarItem> const& rightBarButtonItem() const { return m_rightBarButtonItem; }
    void setRightBarButtonItem(std::shared_ptr<ui::BarItem> item);

    base::PropertyObservers& observers() { return m_observers; }

private:
    // Announces `name` with the values it had and has now, read through the property table.
    template<typename F>
    void change(char const* name, F&& assign);

    Items m_leftBarButtonItems;
    Items m_rightBarButtonItems;
    std::shared_ptr<ui::View> m_titleView;
    std::optional<std::string> m_title;
    std::shared_ptr<ui::BarItem> m_leftBarButtonItem;
    std::shared_ptr<ui::BarItem> m_rightBarButtonItem;
    base::PropertyObservers m_observers;
};

// Its properties are computed from the accessors, so observers see every change.
base::PropertyList<KDNavigatorItem, base::Object> basePropertiesOf(KDNavigatorItem const*);

} // namespace kd
