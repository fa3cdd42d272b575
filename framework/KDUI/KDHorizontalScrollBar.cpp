/*
 * Shows a list of items as a row of columns by running a plain table view turned on its side, with
 * cells built from the class name the owner gives. Each row's cell gets its item through setObject
 * when it is handed out, and the row height the table asks for becomes the column width. A tap
 * stores the row as the selected index before either delegate interface hears of it.
 */
#include "framework/KDUI/KDHorizontalScrollBar.h"

#include "framework/KDUI/KDScrollPageTopBar.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace kd {

// So that an owner can name the base cell as the bar's cell class.

void KDHorizontalScrollBarCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    ui::TableCell::initWithStyle(style, std::move(reuseIdentifier));
    auto content = contentView();
    auto contentFrame = content->frame();
    // The frame is read before the turn and set again after it, so the turned content keeps the
    // place and size it had.
    content->setTransform(quarterTurnClockwise());
    content->setFrame(contentFrame);
    auto selection = ui::View::create();
    selection->setTransform(quarterTurnClockwise());
    setSelectedBackgroundView(selection);
}

void KDHorizontalScrollBarCell::layoutSubviews()
{
    ui::TableCell::layoutSubviews();
    auto content = contentView();
    // Runs after the base layout, which may size the content for an unturned cell, and gives the
    // content the cell's own width and height while keeping its origin.
    content->setFrame({ content->frame().x(), content->frame().y(), frame().width(), frame().height() });
}

std::shared_ptr<KDHorizontalScrollBar> KDHorizontalScrollBar::create(ui::Rect frame)
{
    return ui::View::make<KDHorizontalScrollBar>(frame);
}

void KDHorizontalScrollBar::initWithFrame(ui::Rect frame)
{
    ui::TableView::initWithFrame(frame, ui::TableViewStyle::Plain);
    // Turning happens before the bar names itself data source and delegate, so the first rows are
    // asked for on the turned table.
    turnIntoHorizontalBar(*this, frame);
    setDataSource(base::weakFrom(this));
    setDelegate(base::weakFrom(this));
    setSeparatorStyle(ui::TableSeparatorStyle::None);
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
}

void KDHorizontalScrollBar::setItems(base::Array items)
{
    m_items = std::move(items);
    reloadData();
}

void KDHorizontalScrollBar::selectItem(int index)
{
    m_selectedIndex = index;
    // Row index becomes the table row in section 0; Middle scrolls that column to the bar's
    // centre.
    selectRowAtIndexPath(ui::IndexPath { 0, index }, /*animated=*/false, ui::TableScrollPosition::Middle);
}

base::Value KDHorizontalScrollBar::itemAt(int row) const
{
    // A row outside the list gives a nil value, which measures as zero and so makes a column 20
    // wide.
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return {};
    return m_items[static_cast<std::size_t>(row)];
}

ui::Size KDHorizontalScrollBar::textSizeOfString(base::Value const& text)
{
    if (text.isNil())
        return {};
    return ui::TextMetrics::shared().measure(text.toText(), ui::Font::systemFont(14), { 1000, 99999 }, ui::LineBreakMode::WordWrap);
}

int KDHorizontalScrollBar::tableViewNumberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(m_items.size());
}

std::shared_ptr<ui::TableCell> KDHorizontalScrollBar::tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    // Every cell shares the one reuse identifier, so cells of the named class are reused across
    // all rows.
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) {
        auto made = std::dynamic_pointer_cast<ui::TableCell>(base::ClassRegistry::shared().create(m_cellClass));
        // Without a cell class the bar cannot show its columns; a plain cell keeps the table whole.
        cell = made ? made : std::make_shared<ui::TableCell>();
        cell->initWithStyle(ui::TableCellStyle::Default, std::string("Cell"));
        cell->textLabel()->setFont(ui::Font::systemFont(14));
    }
    // A plain fallback cell gets no item; only bar cells are told what to show.
    if (auto barCell = std::dynamic_pointer_cast<KDHorizontalScrollBarCell>(cell))
        barCell->setObject(itemAt(path.row));
    return cell;
}

void KDHorizontalScrollBar::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableCell& cell, ui::IndexPath)
{
    cell.setBackgroundColor(ui::Color::clear());
    setBackgroundColor(ui::Color::rgba(0.9137255, 0.9137255, 0.9137255, 1));
}

std::optional<double> KDHorizontalScrollBar::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    if (m_itemWidth > 1)
        return m_itemWidth;
    // Example: a text 40 wide gives a column 60 wide; an itemWidth of 1 or less is ignored.
    return textSizeOfString(itemAt(path.row)).width + 20;
}

void KDHorizontalScrollBar::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    m_selectedIndex = path.row;
    auto delegate = barDelegate();
    if (auto* indexDelegate = dynamic_cast<KDHorizontalScrollBarIndexDelegate*>(delegate.get()))
        indexDelegate->didSelectItemAtIndex(path.row);
    if (auto* itemDelegate = dynamic_cast<KDHorizontalScrollBarItemDelegate*>(delegate.get()))
        itemDelegate->didSelectItem(itemAt(path.row));
}

} // namespace kd
