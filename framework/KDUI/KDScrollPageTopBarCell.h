#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/ui/TableCell.h"

#include <memory>
#include <string>

namespace ui {
class TableView;
}

namespace kd {

// A title of the scroll-page bar: text only.
class KDScrollPageTopBarItem : public base::Object {
    BASE_CLASS(KDScrollPageTopBarItem)
public:
    static std::shared_ptr<KDScrollPageTopBarItem> create(std::string text);
    std::string const& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }

private:
    std::string m_text;
};

// The text of a bar item: a KDScrollPageTopBarItem's, a text value's own; nil otherwise.
base::Value topBarItemText(base::Value const& item);

// The base title cell of the scroll-page bar. The bar is a table turned a quarter turn
// anticlockwise, so this cell turns its content and selected-background view back upright. It
// draws nothing itself; every title is 60 points wide. Owned by the bar; main thread only.
class KDScrollPageTopBarCell : public ui::TableCell {
    BASE_CLASS(KDScrollPageTopBarCell)
public:
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    virtual void setObject(base::Value const& object) { m_item = object; }
    base::Value const& item() const { return m_item; }

    static double pageTopBarColumnWidthForObject(ui::TableView& bar, base::Value const& object);

private:
    base::Value m_item;
};

// A title cell class as the controller answers it for an item: its name, how to make one and
// the width it gives a title.
struct KDScrollPageTopBarCellClass {
    std::string name;
    std::shared_ptr<KDScrollPageTopBarCell> (*make)(std::optional<std::string> reuseIdentifier) = nullptr;
    double (*columnWidthForObject)(ui::TableView&, base::Value const&) = nullptr;
};

template<typename T>
KDScrollPageTopBarCellClass const& topBarCellClass()
{
    static KDScrollPageTopBarCellClass const descriptor {
        T::staticClassName(),
        [](std::optional<std::string> identifier) -> std::shared_ptr<KDScrollPageTopBarCell> {
            return ui::TableCell::make<T>(ui::TableCellStyle::Default, std::move(identifier));
        },
        &T::pageTopBarColumnWidthForObject,
    };
    return descriptor;
}

} // namespace kd
