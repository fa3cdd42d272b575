/*
 * Builds a table cell's subviews by style and lays them out on each layout pass. initWithStyle
 * makes a clear content view that holds the image view and the text label, plus a detail label for
 * every style but Default. layoutSubviews first narrows the content view to leave room for the
 * accessory, then places the image and labels inside it. Selection and highlight both go through
 * showSelection, which drives the backgrounds and the highlighted state of the labels and image. A
 * touch that ends on the cell is offered to the table's row tap first.
 */
#include "platform/ui/TableCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/VisibleCells.h"

namespace ui {

namespace {

constexpr double cellPadding = 10;
constexpr double value2TitleWidth = 67;

} // namespace

void TableCell::initWithStyle(TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    // The cell starts 320 wide at the table's default row height. The table later sets its frame
    // to the row's rect in makeCell.
    View::initWithFrame({ 0, 0, 320, TableView::defaultRowHeight });
    m_style = style;
    m_reuseIdentifier = std::move(reuseIdentifier);
    // The content view is sized from these starting bounds and resized in layoutSubviews.
    m_contentView = View::create(bounds());
    m_contentView->setBackgroundColor(Color::clear());
    addSubview(m_contentView);
    m_imageView = ImageView::create();
    m_contentView->addSubview(m_imageView);
    m_textLabel = Label::create();
    // Value2 uses a small 12-point title next to a wide detail, and every other style uses an
    // 18-point title.
    m_textLabel->setFont(Font::boldSystemFont(style == TableCellStyle::Value2 ? 12 : 18));
    m_contentView->addSubview(m_textLabel);
    // Default cells keep a null detail label, which is why showSelection checks it for null.
    if (style == TableCellStyle::Default)
        return;
    m_detailLabel = Label::create();
    // The Subtitle detail is 14 point under the title. Value1 and Value2 use 17 point, and Value1
    // aligns its detail to the right.
    m_detailLabel->setFont(Font::systemFont(style == TableCellStyle::Subtitle ? 14 : 17));
    if (style == TableCellStyle::Value1)
        m_detailLabel->setTextAlignment(TextAlignment::Right);
    m_contentView->addSubview(m_detailLabel);
}

void TableCell::setAccessoryType(TableCellAccessory type)
{
    m_accessory = type;
    setNeedsLayout();
}

void TableCell::setAccessoryView(std::shared_ptr<View> view)
{
    // The old view is detached first, so a replaced accessory does not stay behind as a subview.
    if (m_accessoryView)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = std::move(view);
    if (m_accessoryView)
        addSubview(m_accessoryView);
    setNeedsLayout();
}

void TableCell::setBackgroundView(std::shared_ptr<View> view)
{
    m_backgrounds.setBackgroundView(*this, std::move(view));
    setNeedsLayout();
}

void TableCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    m_backgrounds.setSelectedBackgroundView(*this, std::move(view));
    // The selection display is refreshed at once, so an already selected cell shows the new view
    // without waiting for another state change.
    showSelection();
    setNeedsLayout();
}

void TableCell::setSelected(bool selected, bool)
{
    m_selected = selected;
    showSelection();
}

void TableCell::setHighlighted(bool highlighted, bool)
{
    m_highlighted = highlighted;
    showSelection();
}

void TableCell::setEditing(bool editing, bool)
{
    m_editing = editing;
    setNeedsLayout();
}

void TableCell::showSelection()
{
    // Being selected or highlighted lights the cell, unless the selection style is None.
    bool on = (m_selected || m_highlighted) && m_selectionStyle != TableCellSelectionStyle::None;
    m_backgrounds.showSelection(on);
    m_textLabel->setHighlighted(on);
    if (m_detailLabel)
        m_detailLabel->setHighlighted(on);
    m_imageView->setHighlighted(on);
}

void TableCell::layoutSubviews()
{
    Rect b = bounds();
    m_backgrounds.layout(b);
    double accessory = 0;
    // A custom accessory view takes precedence over the accessory type. It keeps its own size, is
    // centred vertically and sits 10 points in from the right edge. For example, a 30-wide view in
    // a 320-wide cell sits at x = 280, and the content view shrinks by 40 to 280.
    if (m_accessoryView) {
        Size size = m_accessoryView->frame().size;
        m_accessoryView->setFrame({ b.width() - cellPadding - size.width, (b.height() - size.height) / 2, size.width, size.height });
        accessory = size.width + cellPadding;
    } else if (m_accessory != TableCellAccessory::None) {
        // A built-in accessory reserves 20 + 10 = 30 points.
        accessory = accessoryWidth + cellPadding;
    }
    m_contentView->setFrame({ 0, 0, b.width() - accessory, b.height() });

    double width = m_contentView->bounds().width();
    double height = b.height();
    double x = cellPadding;
    // An image keeps its natural size, is centred vertically and pushes the labels right by its
    // width plus padding.
    if (auto const& image = m_imageView->image()) {
        Size size = image->size();
        m_imageView->setFrame({ cellPadding, (height - size.height) / 2, size.width, size.height });
        x += size.width + cellPadding;
    } else {
        m_imageView->setFrame({});
    }
    // This is the width left for the labels after the right padding, clamped to zero on narrow
    // cells.
    double available = std::max(0.0, width - x - cellPadding);
    switch (m_style) {
    case TableCellStyle::Default:
        m_textLabel->setFrame({ x, 0, available, height });
        return;
    case TableCellStyle::Subtitle: {
        double top = m_textLabel->font().lineHeight();
        double bottom = m_detailLabel->font().lineHeight();
        // The two stacked lines are centred in the row. For example, line heights of 22 and 17 in
        // a 44-high row give y = 2.5.
        double y = (height - top - bottom) / 2;
        m_textLabel->setFrame({ x, y, available, top });
        m_detailLabel->setFrame({ x, y + top, available, bottom });
        return;
    }
    case TableCellStyle::Value1:
        // Value1 splits the space in half: the title on the left and the right-aligned detail on
        // the right.
        m_textLabel->setFrame({ x, 0, available / 2, height });
        m_detailLabel->setFrame({ x + available / 2, 0, available / 2, height });
        return;
    case TableCellStyle::Value2:
        // Value2 gives the title a fixed 67 points and the detail whatever remains after one more
        // padding.
        m_textLabel->setFrame({ x, 0, value2TitleWidth, height });
        m_detailLabel->setFrame({ x + value2TitleWidth + cellPadding, 0, std::max(0.0, available - value2TitleWidth - cellPadding), height });
        return;
    }
}

void TableCell::touchesEnded(Touches const& touches, Event const& event)
{
    // The tap is passed on to View only when tapInContainer returns false.
    if (!tapInContainer(*this, &TableView::tapRow))
        View::touchesEnded(touches, event);
}

} // namespace ui
