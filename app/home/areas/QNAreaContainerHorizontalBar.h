#pragma once

#include "app/views/pages/VelmoHorizontalScrollBar.h"

namespace ui {
class Button;
}

namespace app {

// A title of the area container's bar: white text on the red title strip, 16-point while
// selected (with a 2-point white line along the column's bottom, at least 80 points long) and
// 14-point otherwise. Main thread only.
class QNSpecialAreaContainerTitleCell : public VelmoHorizontalScrollBarCell {
    BASE_CLASS(QNSpecialAreaContainerTitleCell)
public:
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void layoutSubviews() override;
    // Lays the cell out again, for the selected title's larger font.
    void setSelected(bool selected, bool animated = false) override;

    // The column's width, set once when the bar makes the cell.
    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    // Kept for the bar's owner; they take no part in what the cell shows.
    std::shared_ptr<ui::Button> const& btn() const { return m_btn; }
    void setBtn(std::shared_ptr<ui::Button> button) { m_btn = std::move(button); }
    std::string const& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

private:
    int m_width = 0;
    std::shared_ptr<ui::Button> m_btn;
    std::string m_title;
};

// The two-title bar of the area container ("使用红包", "品牌特卖"): VelmoHorizontalScrollBar with
// its own title cells.
class QNAreaContainerHorizontalBar : public VelmoHorizontalScrollBar {
    BASE_CLASS(QNAreaContainerHorizontalBar)
public:
    static std::shared_ptr<QNAreaContainerHorizontalBar> create(ui::Rect frame) { return ui::View::make<QNAreaContainerHorizontalBar>(frame); }

protected:
    // Its own title cell, as wide as a column.
    std::shared_ptr<ui::TableCell> makeTitleCell() override;
};

} // namespace app
