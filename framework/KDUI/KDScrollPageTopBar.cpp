/*
 * Builds the horizontal title bar by turning a table a quarter turn. The bar acts as its own table
 * delegate, asks the data source's cell class for each column's width and passes taps on to its
 * bar delegate.
 */
#include "framework/KDUI/KDScrollPageTopBar.h"

namespace kd {

// Sets the transform first, then the bounds with width and height swapped, then the centre at the
// frame's centre, so the turned frame equals frame. For example, {0, 20, 320, 40} gives bounds 40
// × 320 centred at (160, 40).
void turnIntoHorizontalBar(ui::TableView& table, ui::Rect frame)
{
    table.setTransform(quarterTurnAnticlockwise());
    table.setBounds({ table.bounds().x(), table.bounds().y(), frame.height(), frame.width() });
    table.setCenter({ frame.x() + frame.width() / 2, frame.y() + frame.height() / 2 });
}

// The table is turned as part of initialisation, right after the platform table is set up.
std::shared_ptr<KDScrollPageTopBar> KDScrollPageTopBar::create(ui::Rect frame)
{
    auto bar = base::allocate<KDScrollPageTopBar>();
    bar->initWithFrame(frame);
    return bar;
}

void KDScrollPageTopBar::initWithFrame(ui::Rect frame)
{
    ui::TableView::initWithFrame(frame, ui::TableViewStyle::Plain);
    turnIntoHorizontalBar(*this, frame);
    setSeparatorStyle(ui::TableSeparatorStyle::None);
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    setScrollsToTop(false);
    setDelegate(base::weakFrom(this));
}

// Records the index and selects that row in section 0 without animation, centred. The bar delegate
// is not told.
void KDScrollPageTopBar::selectItem(int index)
{
    m_selectedIndex = index;
    selectRowAtIndexPath(ui::IndexPath { 0, index }, /*animated=*/false, ui::TableScrollPosition::Middle);
}

// A row's height is its title's width. When the data source is not a KDScrollPageTopBarDataSource,
// no height is given.
std::optional<double> KDScrollPageTopBar::tableViewHeightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    auto source = std::dynamic_pointer_cast<KDScrollPageTopBarDataSource>(dataSource());
    if (!source)
        return std::nullopt;
    auto object = source->tableViewObjectForRowAtIndexPath(table, path);
    auto const& cellClass = source->tableViewCellClassForObject(table, object);
    return cellClass.columnWidthForObject(table, object);
}

// The index is recorded before the delegate hears of the tap, so selectedIndex is already current
// inside didSelectItemAtIndex.
void KDScrollPageTopBar::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    m_selectedIndex = path.row;
    if (auto delegate = barDelegate())
        delegate->didSelectItemAtIndex(path);
}

} // namespace kd
