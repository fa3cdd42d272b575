/*
 * Backs KDNavigatorItem's property table and its observed setters. Each of the six table entries
 * reads a field into a base::Value and writes one back through the matching setter. Absent objects
 * and titles become null values, and values of the wrong type are dropped. Every setter goes
 * through change, which reads the old value through the table, assigns, reads the new value and
 * notifies the observers under the property's name.
 */
#include "framework/KDUI/KDNavigatorItem.h"

#include "platform/base/PropertyTable.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/View.h"

namespace kd {

namespace {

using Items = KDNavigatorItem::Items;

base::Value itemsValue(Items const& items)
{
    base::Array array;
    for (auto const& item : items)
        array.emplace_back(item);
    return base::Value(std::move(array));
}

Items itemsFrom(base::Value const& value)
{
    Items items;
    // A value that is not an array clears that side's items.
    if (!value.isArray())
        return items;
    for (auto const& entry : value.array()) {
        // Entries that are not bar items are skipped, so an array of two items and a string gives
        // two items.
        if (auto item = entry.objectAs<ui::BarItem>())
            items.push_back(item);
    }
    return items;
}

base::Value objectValue(std::shared_ptr<base::Object> object)
{
    return object ? base::Value(std::move(object)) : base::Value();
}

base::Value textValue(std::optional<std::string> const& text)
{
    return text ? base::Value(*text) : base::Value();
}

std::optional<std::string> textFrom(base::Value const& value)
{
    // A non-text value, null included, clears the title.
    if (!value.isText())
        return std::nullopt;
    return value.text();
}

} // namespace

base::PropertyList<KDNavigatorItem, base::Object> basePropertiesOf(KDNavigatorItem const*)
{
    // These names must match the ones passed to change below and the ones compared in
    // KDNavigatorView::observeValueForKeyPath.
    return {
        { "leftBarButtonItems", [](KDNavigatorItem const& item) { return itemsValue(item.leftBarButtonItems()); },
            [](KDNavigatorItem& item, base::Value const& value) { item.setLeftBarButtonItems(itemsFrom(value)); } },
        { "rightBarButtonItems", [](KDNavigatorItem const& item) { return itemsValue(item.rightBarButtonItems()); },
            [](KDNavigatorItem& item, base::Value const& value) { item.setRightBarButtonItems(itemsFrom(value)); } },
        { "titleView", [](KDNavigatorItem const& item) { return objectValue(item.titleView()); },
            [](KDNavigatorItem& item, base::Value const& value) { item.setTitleView(value.objectAs<ui::View>()); } },
        { "title", [](KDNavigatorItem const& item) { return textValue(item.title()); },
            [](KDNavigatorItem& item, base::Value const& value) { item.setTitle(textFrom(value)); } },
        { "leftBarButtonItem", [](KDNavigatorItem const& item) { return objectValue(item.leftBarButtonItem()); },
            [](KDNavigatorItem& item, base::Value const& value) { item.setLeftBarButtonItem(value.objectAs<ui::BarItem>()); } },
        { "rightBarButtonItem", [](KDNavigatorItem const& item) { return objectValue(item.rightBarButtonItem()); },
            [](KDNavigatorItem& item, base::Value const& value) { item.setRightBarButtonItem(value.objectAs<ui::BarItem>()); } },
    };
}

template<typename F>
void KDNavigatorItem::change(char const* name, F&& assign)
{
    // Holds a reference so the item outlives the assignment and the notification, even if an
    // observer drops the last other one.
    auto protector = base::sharedFrom(this);
    // The old value is read before the assignment, through the same table entry as the new value,
    // so both are in the form the table's getter gives.
    auto oldValue = base::valueForKey(*this, name);
    assign();
    // Observers are told on every call, even when the new value equals the old one.
    m_observers.notify(name, oldValue, base::valueForKey(*this, name));
}

void KDNavigatorItem::setLeftBarButtonItems(Items items)
{
    change("leftBarButtonItems", [&] { m_leftBarButtonItems = std::move(items); });
}

void KDNavigatorItem::setRightBarButtonItems(Items items)
{
    change("rightBarButtonItems", [&] { m_rightBarButtonItems = std::move(items); });
}

void KDNavigatorItem::setTitleView(std::shared_ptr<ui::View> view)
{
    change("titleView", [&] { m_titleView = std::move(view); });
}

void KDNavigatorItem::setTitle(std::optional<std::string> title)
{
    change("title", [&] { m_title = std::move(title); });
}

void KDNavigatorItem::setLeftBarButtonItem(std::shared_ptr<ui::BarItem> item)
{
    change("leftBarButtonItem", [&] { m_leftBarButtonItem = std::move(item); });
}

void KDNavigatorItem::setRightBarButtonItem(std::shared_ptr<ui::BarItem> item)
{
    change("rightBarButtonItem", [&] { m_rightBarButtonItem = std::move(item); });
}

} // namespace kd
