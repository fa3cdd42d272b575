#pragma once

#include "platform/base/Value.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Layer;
}

namespace kd {
class KDImageView;
}

namespace app {

// Told which column the user tapped; the owner moves its pages and selects the bar's row again
// when a page is shown by swiping.
class VelmoHorizontalScrollBarDelegate {
public:
    virtual ~VelmoHorizontalScrollBarDelegate() = default;
    virtual void didSelectItemAtIndex(int index) = 0;
};

// A tab of a bar that carries parameters with its title.
struct VelmoHorizontalScrollBarItem {
    std::string title;
    base::Value paramDict;
};

// A title column of VelmoHorizontalScrollBar: centred black text filling the column, red when
// selected, with a red underline 3 points thick and 80 long from the column's left edge. It lies
// turned in the bar: its own width is the bar's height and its height the column's width.
class VelmoHorizontalScrollBarCell : public ui::TableCell {
    BASE_CLASS(VelmoHorizontalScrollBarCell)
public:
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void layoutSubviews() override;
    void setObject(base::Value const& object) { m_item = object; }
    base::Value const& item() const { return m_item; }
    std::shared_ptr<ui::View> const& colorView() const { return m_colorView; }

protected:
    // Fits the turned content and selection views to the column, so that what lies inside them
    // stands upright within the cell: a frame can't size a turned view, its bounds and centre can.
    void fitTurnedViews();

private:
    base::Value m_item;
    std::shared_ptr<ui::View> m_colorView;
    // FIXME: declared for a separator at the column's left edge, but never made.
    std::shared_ptr<kd::KDImageView> m_sepView;
};

// The app's tab bar of title strings: a plain table turned a quarter turn anticlockwise, rows as
// columns from left to right, each column itemWidth wide when above 1, else its title's width
// plus 20. A 1-point 0xF2F2F2 border. Subclasses make their own title cells. It is its own data
// source and delegate. Owned by its superview; main thread only.
class VelmoHorizontalScrollBar : public ui::TableView
    , public ui::TableViewDataSource
    , public ui::TableViewDelegate {
    BASE_CLASS(VelmoHorizontalScrollBar)
public:
    static std::shared_ptr<VelmoHorizontalScrollBar> create(ui::Rect frame);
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
    double itemWidth() const { return m_itemWidth; }
    void setItemWidth(double width) { m_itemWidth = width; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }
    // Made on first read, inside the bar's layer.
    std::shared_ptr<ui::Layer> lineLayer();
    std::shared_ptr<VelmoHorizontalScrollBarDelegate> barDelegate() const { return m_barDelegate.lock(); }
    void setBarDelegate(std::weak_ptr<VelmoHorizontalScrollBarDelegate> delegate) { m_barDelegate = std::move(delegate); }

protected:
    base::Value itemAt(int row) const;
    // A title cell for when none is free for reuse, with the reuse identifier "Cell": the base
    // makes a VelmoHorizontalScrollBarCell in the 14-point system font, a subclass its own kind.
    virtual std::shared_ptr<ui::TableCell> makeTitleCell();

private:
    base::Array m_items;
    double m_itemWidth = 0;
    int m_selectedIndex = 0;
    std::shared_ptr<ui::Layer> m_lineLayer;
    std::weak_ptr<VelmoHorizontalScrollBarDelegate> m_barDelegate;
};

} // namespace app
