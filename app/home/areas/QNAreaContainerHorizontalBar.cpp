/*
 * Lays out the area bar's title cells. Each cell has white text, 16 points while selected and 14
 * otherwise, and a white 2-point line along its bottom. The bar makes each cell with its column
 * width, which sets the line's length, never less than 80 points.
 */
#include "app/home/areas/QNAreaContainerHorizontalBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace app {

namespace {

constexpr double minimumLineLength = 80;
constexpr double lineThickness = 2;

} // namespace

void QNSpecialAreaContainerTitleCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    VelmoHorizontalScrollBarCell::initWithStyle(style, std::move(reuseIdentifier));
    auto label = textLabel();
    label->setTextColor(ui::Color::whiteColor());
    label->setHighlightedTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::systemFont(14));
}

void QNSpecialAreaContainerTitleCell::layoutSubviews()
{
    VelmoHorizontalScrollBarCell::layoutSubviews();
    fitTurnedViews();
    double const w = frame().width();
    double const h = frame().height();
    // Height and width trade places here because the cell lives in the bar's turned table, and
    // fitTurnedViews runs first.
    textLabel()->setFrame({ 0, 0, h, w });
    // A column narrower than 80 still gets an 80-point line; a column of 94 gets a 94-point line.
    double const length = std::max(minimumLineLength, static_cast<double>(m_width));
    colorView()->setFrame({ 0, w - lineThickness, length, lineThickness });
    colorView()->setBackgroundColor(ui::Color::whiteColor());
    textLabel()->setFont(ui::Font::systemFont(isSelected() ? 16 : 14));
}

void QNSpecialAreaContainerTitleCell::setSelected(bool selected, bool animated)
{
    VelmoHorizontalScrollBarCell::setSelected(selected, animated);
    // Asks for a new layout so that layoutSubviews picks the font for the new selection state.
    setNeedsLayout();
}

std::shared_ptr<ui::TableCell> QNAreaContainerHorizontalBar::makeTitleCell()
{
    auto cell = ui::TableCell::make<QNSpecialAreaContainerTitleCell>(ui::TableCellStyle::Default, std::string("Cell"));
    // On the area screen the item width is a quarter of the view's width, so each cell's line
    // matches its column.
    cell->setWidth(static_cast<int>(itemWidth()));
    return cell;
}

} // namespace app
