/*
 * Builds a horizontal tab bar out of a table. turnIntoHorizontalBar turns the table so its rows
 * read as columns. Each cell turns its content and selection views a quarter turn clockwise, so
 * titles stand upright. The bar is its own data source and delegate. setItems stores the titles
 * and reloads, row heights become column widths, and cells come from makeTitleCell when none can
 * be reused. A tap records the index and tells barDelegate.
 */
#include "app/views/pages/VelmoHorizontalScrollBar.h"

#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/KDScrollPageTopBar.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextMetrics.h"

namespace app {

void VelmoHorizontalScrollBarCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    ui::TableCell::initWithStyle(style, std::move(reuseIdentifier));
    auto content = contentView();
    auto contentFrame = content->frame();
    // The frame is saved before turning and set back after, so the turned content view keeps its
    // place in the cell.
    content->setTransform(kd::quarterTurnClockwise());
    content->setFrame(contentFrame);
    auto label = textLabel();
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::black());
    label->setHighlightedTextColor(ui::Color::redColor());
    // The selection view holds the underline view and is turned the same way as the content view.
    auto selection = ui::View::create(bounds());
    m_colorView = ui::View::create();
    selection->addSubview(m_colorView);
    selection->setTransform(kd::quarterTurnClockwise());
    selection->setBackgroundColor(ui::Color::clear());
    setSelectedBackgroundView(selection);
    setBackgroundColor(ui::Color::clear());
}

void VelmoHorizontalScrollBarCell::layoutSubviews()
{
    ui::TableCell::layoutSubviews();
    // This is the cell's own frame. w is the bar's height and h is the column's width, because the
    // cell lies turned.
    double w = frame().width();
    double h = frame().height();
    auto content = contentView();
    content->setFrame({ content->frame().x(), content->frame().y(), w, h });
    auto label = textLabel();
    // The label takes the column's width as its width and the bar's height as its height, matching
    // the turned content view.
    label->setFrame({ 0, label->frame().y(), h, w });
    label->setBackgroundColor(ui::Color::clear());
    selectedBackgroundView()->setFrame(content->frame());
    // In the turned selection view, y = w - 3 puts the 3-point line at the far edge of the bar's
    // height. For a 40-point bar it spans y 37 to 40.
    m_colorView->setFrame({ 0, w - 3, 80, 3 });
    m_colorView->setBackgroundColor(ui::Color::redColor());
}

void VelmoHorizontalScrollBarCell::fitTurnedViews()
{
    double const w = frame().width();
    double const h = frame().height();
    for (auto const& turned : { contentView(), selectedBackgroundView() }) {
        if (!turned)
            continue;
        // Example: a 40 by 90 cell gives each turned view 90 by 40 bounds centred at (20, 45).
        turned->setBounds({ 0, 0, h, w });
        turned->setCenter({ w / 2, h / 2 });
    }
}

std::shared_ptr<VelmoHorizontalScrollBar> VelmoHorizontalScrollBar::create(ui::Rect frame)
{
    return ui::View::make<VelmoHorizontalScrollBar>(frame);
}

void VelmoHorizontalScrollBar::initWithFrame(ui::Rect frame)
{
    ui::TableView::initWithFrame(frame, ui::TableViewStyle::Plain);
    // Turns the table so its rows run left to right, placed at the frame passed in.
    kd::turnIntoHorizontalBar(*this, frame);
    setDataSource(base::weakFrom(this));
    setDelegate(base::weakFrom(this));
    setSeparatorStyle(ui::TableSeparatorStyle::None);
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    layer()->setBorderColor(kd::colorWithHex(0xF2F2F2));
    layer()->setBorderWidth(1);
}

std::shared_ptr<ui::Layer> VelmoHorizontalScrollBar::lineLayer()
{
    // The layer is made once and kept; later calls return the same layer.
    if (m_lineLayer)
        return m_lineLayer;
    m_lineLayer = ui::Layer::create();
    m_lineLayer->setBackgroundColor(ui::Color::rgba(0.7529412, 0.7529412, 0.7530196, 1));
    kd::addSublayerWithoutAnimation(layer(), m_lineLayer);
    return m_lineLayer;
}

void VelmoHorizontalScrollBar::setItems(base::Array items)
{
    m_items = std::move(items);
    reloadData();
}

void VelmoHorizontalScrollBar::selectItem(int index)
{
    m_selectedIndex = index;
    // Selects in section 0 only, without animation, scrolling the row to the middle.
    selectRowAtIndexPath(ui::IndexPath { 0, index }, /*animated=*/false, ui::TableScrollPosition::Middle);
}

base::Value VelmoHorizontalScrollBar::itemAt(int row) const
{
    // Rows outside the items give an empty value instead of failing.
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return {};
    return m_items[static_cast<std::size_t>(row)];
}

ui::Size VelmoHorizontalScrollBar::textSizeOfString(base::Value const& text)
{
    if (text.isNil())
        return {};
    return ui::TextMetrics::shared().measure(text.toText(), ui::Font::systemFont(14), { 1000, 99999 }, ui::LineBreakMode::WordWrap);
}

int VelmoHorizontalScrollBar::tableViewNumberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(m_items.size());
}

std::shared_ptr<ui::TableCell> VelmoHorizontalScrollBar::tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    // The identifier matches the one makeTitleCell uses, so the cells it makes come back here for
    // reuse.
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell)
        cell = makeTitleCell();
    cell->textLabel()->setText(itemAt(path.row).toText());
    return cell;
}

std::shared_ptr<ui::TableCell> VelmoHorizontalScrollBar::makeTitleCell()
{
    auto cell = ui::TableCell::make<VelmoHorizontalScrollBarCell>(ui::TableCellStyle::Default, std::string("Cell"));
    cell->textLabel()->setFont(ui::Font::systemFont(14));
    return cell;
}

void VelmoHorizontalScrollBar::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableCell& cell, ui::IndexPath)
{
    // The background is cleared on every display, not just when the cell is made.
    cell.setBackgroundColor(ui::Color::clear());
}

std::optional<double> VelmoHorizontalScrollBar::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    // Example: itemWidth 0 and a title 36 points wide give a 56-point column. An itemWidth of 80
    // gives every column 80 points.
    if (m_itemWidth > 1)
        return m_itemWidth;
    return textSizeOfString(itemAt(path.row)).width + 20;
}

void VelmoHorizontalScrollBar::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    // The index is stored before the delegate runs, so the delegate reads the new selectedIndex.
    m_selectedIndex = path.row;
    if (auto delegate = barDelegate())
        delegate->didSelectItemAtIndex(path.row);
}

} // namespace app
