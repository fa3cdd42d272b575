#pragma once

#include "app/views/pages/VelmoHorizontalScrollBar.h"

namespace ui {
class Button;
}

namespace app {

// A category title of the brand sale page's bar: grey 14-point text, red while selected with a
// 3-point red bar along the column's bottom, at least 80 points long (the column's width when
// wider). Main thread only.
class QNBrandHorizontalScrollBarCell : public VelmoHorizontalScrollBarCell {
    BASE_CLASS(QNBrandHorizontalScrollBarCell)
public:
    static constexpr long textHex = 0x848484;
    static constexpr long colorViewHex = 0xFB5C0D;

    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void layoutSubviews() override;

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

// The category bar of the brand sale page: VelmoHorizontalScrollBar with its own title cells.
class QNBrandHorizontalScrollBar : public VelmoHorizontalScrollBar {
    BASE_CLASS(QNBrandHorizontalScrollBar)
public:
    static std::shared_ptr<QNBrandHorizontalScrollBar> create(ui::Rect frame) { return ui::View::make<QNBrandHorizontalScrollBar>(frame); }

protected:
    // Its own title cell, as wide as a column.
    std::shared_ptr<ui::TableCell> makeTitleCell() override;
};

} // namespace app
