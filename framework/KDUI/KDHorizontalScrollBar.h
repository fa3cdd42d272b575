#pragma once

#include "platform/base/Value.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <optional>
#include <string>

namespace kd {

// Told about a tapped column; each operation is optional (its own interface). The index
// operation comes before the item operation.
class KDHorizontalScrollBarIndexDelegate {
public:
    virtual ~KDHorizontalScrollBarIndexDelegate() = default;
    virtual void didSelectItemAtIndex(int index) = 0;
};
class KDHorizontalScrollBarItemDelegate {
public:
    virtual ~KDHorizontalScrollBarItemDelegate() = default;
    virtual void didSelectItem(base::Value const& item) = 0;
};

// The base cell of KDHorizontalScrollBar: stands its content upright in the turned bar and keeps
// the item it shows.
class KDHorizontalScrollBarCell : public ui::TableCell {
    BASE_CLASS(KDHorizontalScrollBarCell)
public:
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void layoutSubviews() override;
    virtual void setObject(base::Value const& object) { m_item = object; }
    base::Value const& item() const { return m_item; }
    static double tableViewRowWidthForObject(ui::TableView&, base::Value const&) { return 60.0; }

private:
    base::Value m_item;
};

// A sideways-scrolling bar of text items: a plain table turned a quarter turn anticlockwise, so
// rows are columns from left to right and a row's height is a column's width (itemWidth when
// above 1, else the text's width plus 20). Its cells are of the class the owner names
// (cellClass, a registered KDHorizontalScrollBarCell subclass), set before the bar loads. It is
// its own data source and delegate. Owned by its superview; main thread only.
class KDHorizontalScrollBar : public ui::TableView
    , public ui::TableViewDataSource
    , public ui::TableViewDelegate {
    BASE_CLASS(KDHorizontalScrollBar)
public:
    static std::shared_ptr<KDHorizontalScrollBar> create(ui::Rect frame);
    void initWithFrame(ui::Rect frame) override;
    using ui::TableView::initWithFrame;

    void setItems(base::Array items);
    void selectItem(int index);
    // The text's size in the 14-point system font within 1000 by 99999; nil measures nothing.
    static ui::Size textSizeOfString(base::Value const& text);

    int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableCell> tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

    base::Array const& items() const { return m_items; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }
    std::string const& cellClass() const { return m_cellClass; }
    void setCellClass(std::string className) { m_cellClass = std::move(className); }
    double itemWidth() const { return m_itemWidth; }
    void setItemWidth(double width) { m_itemWidth = width; }
    std::shared_ptr<base::Object> barDelegate() const { return m_barDelegate.lock(); }
    void setBarDelegate(std::weak_ptr<base::Object> delegate) { m_barDelegate = std::move(delegate); }

private:
    base::Value itemAt(int row) const;

    base::Array m_items;
    int m_selectedIndex = 0;
    std::string m_cellClass;
    double m_itemWidth = 0;
    std::weak_ptr<base::Object> m_barDelegate;
};

} // namespace kd
