/*
 * Builds the brand bar's title cells. Each cell gets its text style and a colour view when it is
 * set up. At every layout the base layout runs first, then fitTurnedViews, then the colour view is
 * reset to a thin red strip. The strip is as long as the cell's stored column width, but never
 * shorter than minimumBarLength. The bar makes each cell with reuse identifier "Cell" and hands it
 * the current item width.
 */
#include "app/home/brands/QNBrandHorizontalScrollBar.h"

#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace app {

namespace {

constexpr double minimumBarLength = 80;
constexpr double barThickness = 3;

} // namespace

void QNBrandHorizontalScrollBarCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    VelmoHorizontalScrollBarCell::initWithStyle(style, std::move(reuseIdentifier));
    auto label = textLabel();
    label->setTextColor(kd::colorWithHex(textHex));
    label->setHighlightedTextColor(ui::Color::redColor());
    label->setFont(ui::Font::systemFont(14));
    colorView()->setFrame({ 0, 0, 30, 30 });
    colorView()->setBackgroundColor(kd::colorWithHex(colorViewHex));
}

void QNBrandHorizontalScrollBarCell::layoutSubviews()
{
    VelmoHorizontalScrollBarCell::layoutSubviews();
    fitTurnedViews();
    // m_width is the value makeTitleCell stored, 0 if never set; a width of 0 or 60 gives 80, and
    // 320 gives 320.
    double const length = std::max(minimumBarLength, static_cast<double>(m_width));
    colorView()->setFrame({ 0, frame().width() - barThickness, length, barThickness });
    colorView()->setBackgroundColor(ui::Color::redColor());
}

std::shared_ptr<ui::TableCell> QNBrandHorizontalScrollBar::makeTitleCell()
{
    auto cell = ui::TableCell::make<QNBrandHorizontalScrollBarCell>(ui::TableCellStyle::Default, std::string("Cell"));
    // itemWidth is truncated to int, so 187.5 becomes 187.
    cell->setWidth(static_cast<int>(itemWidth()));
    return cell;
}

} // namespace app
