/*
 * A vertically scrolling table that computes the position of every row up front and keeps cells
 * only for rows in view. reloadData returns the visible cells to the reuse pool and reruns
 * computeGeometry, which asks the data source and delegate for section counts, row counts and
 * heights; it then marks a reload as pending. The next layoutSubviews runs finishReload, which
 * tiles the visible rows. Scrolling and resizing call tile, which keeps, pools or creates cells
 * through m_visible and makeCell. The selection is an index path in m_selected, so it outlives
 * cell reuse and is dropped when a reload makes it invalid.
 */
#include "platform/ui/TableView.h"

#include "platform/base/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableCell.h"

#include <algorithm>

namespace ui {

// A section ends after its last row, or after its header when it has no rows, plus its footer. For
// example, with top 0, a 10-point header, rows at 10 and 54 each 44 high and a 10-point footer,
// the bottom is 54 + 44 + 10 = 108.
double TableView::Section::bottom() const
{
    double rows = rowTops.empty() ? top + headerHeight : rowTops.back() + rowHeights.back();
    return rows + footerHeight;
}

void TableView::initWithFrame(Rect frame, TableViewStyle style)
{
    ScrollView::initWithFrame(frame);
    m_style = style;
    // In a grouped table every section gets a 10-point header and footer gap unless the delegate
    // answers otherwise.
    if (style == TableViewStyle::Grouped) {
        m_sectionHeaderHeight = 10;
        m_sectionFooterHeight = 10;
    }
    setAlwaysBounceVertical(true);
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    m_tableDelegate = delegate;
    // The table delegate also becomes the scroll view's delegate. If it is already gone, the
    // scroll view gets an empty pointer.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    if (m_headerView)
        m_headerView->removeFromSuperview();
    m_headerView = std::move(view);
    if (m_headerView)
        addSubview(m_headerView);
    // Once the table is loaded, every section shifts by the header's height, so the geometry is
    // computed again.
    if (m_loaded)
        reloadData();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (m_footerView)
        m_footerView->removeFromSuperview();
    m_footerView = std::move(view);
    if (m_footerView)
        addSubview(m_footerView);
    if (m_loaded)
        reloadData();
}

// Geometry ------------------------------------------------------------------------------------

void TableView::computeGeometry()
{
    // Old section header and footer views are removed before the sections are rebuilt, because
    // each rebuild may make fresh title labels.
    for (auto const& section : m_sections) {
        if (section.headerView)
            section.headerView->removeFromSuperview();
        if (section.footerView)
            section.footerView->removeFromSuperview();
    }
    m_sections.clear();
    auto source = m_dataSource.lock();
    auto delegate = m_tableDelegate.lock();
    // Sections start below the table header, and y then runs down through each header, row and
    // footer in turn.
    double y = m_headerView ? m_headerView->frame().height() : 0;
    // A negative section count is treated as zero, and without a data source there are no
    // sections.
    int count = source ? std::max(0, source->numberOfSectionsInTableView(*this)) : 0;
    for (int s = 0; s < count; ++s) {
        Section section;
        section.top = y;
        std::shared_ptr<View> customHeader, customFooter;
        if (delegate) {
            customHeader = delegate->tableViewViewForHeaderInSection(*this, s);
            customFooter = delegate->tableViewViewForFooterInSection(*this, s);
        }
        // A part's height: the delegate's answer, else its own view's height, else the standard
        // height when it has a title (or always, in a grouped table), else nothing.
        auto part = [&](std::shared_ptr<View> const& custom, std::optional<std::string> const& title, std::optional<double> answer, double standard, double& height) {
            std::shared_ptr<View> view = custom;
            // With no custom view but a title, a plain label shows the title.
            if (!view && title) {
                auto label = Label::create();
                label->setText(*title);
                view = label;
            }
            if (answer)
                height = *answer;
            else if (custom)
                height = custom->frame().height();
            else if (title || m_style == TableViewStyle::Grouped)
                height = standard;
            return view;
        };
        // The data source is non-null here, because without one the count is zero and the loop
        // never runs.
        section.headerView = part(customHeader, source->tableViewTitleForHeaderInSection(*this, s),
            delegate ? delegate->tableViewHeightForHeaderInSection(*this, s) : std::nullopt, m_sectionHeaderHeight, section.headerHeight);
        section.footerView = part(customFooter, source->tableViewTitleForFooterInSection(*this, s),
            delegate ? delegate->tableViewHeightForFooterInSection(*this, s) : std::nullopt, m_sectionFooterHeight, section.footerHeight);
        y += section.headerHeight;
        // A negative row count is treated as zero.
        int rows = std::max(0, source->tableViewNumberOfRowsInSection(*this, s));
        for (int r = 0; r < rows; ++r) {
            // Each row uses m_rowHeight unless the delegate answers with its own height.
            double h = m_rowHeight;
            if (delegate) {
                if (auto answer = delegate->tableViewHeightForRowAtIndexPath(*this, { s, r }))
                    h = *answer;
            }
            // rowTops grows in ascending order, which the binary search in rowsIn relies on.
            section.rowTops.push_back(y);
            section.rowHeights.push_back(h);
            y += h;
        }
        y += section.footerHeight;
        m_sections.push_back(std::move(section));
    }
    if (m_footerView)
        y += m_footerView->frame().height();
    // The content is as wide as the table and as tall as the running total of every header, row
    // and footer.
    setContentSize({ bounds().width(), y });
    placeSupplementaryViews();
}

void TableView::placeSupplementaryViews()
{
    double width = bounds().width();
    if (m_headerView)
        m_headerView->setFrame({ 0, 0, width, m_headerView->frame().height() });
    for (auto const& section : m_sections) {
        if (section.headerView) {
            section.headerView->setFrame({ 0, section.top, width, section.headerHeight });
            // Each section view is added back as a subview, since computeGeometry removed the
            // previous ones.
            addSubview(section.headerView);
        }
        if (section.footerView) {
            section.footerView->setFrame({ 0, section.bottom() - section.footerHeight, width, section.footerHeight });
            addSubview(section.footerView);
        }
    }
    if (m_footerView) {
        // The table footer goes below the last section, or right under the table header when there
        // are no sections.
        double top = m_sections.empty() ? (m_headerView ? m_headerView->frame().height() : 0) : m_sections.back().bottom();
        m_footerView->setFrame({ 0, top, width, m_footerView->frame().height() });
    }
}

int TableView::numberOfRowsInSection(int section) const
{
    // A section index out of range has no rows.
    if (section < 0 || section >= numberOfSections())
        return 0;
    return static_cast<int>(m_sections[section].rowTops.size());
}

bool TableView::isValid(IndexPath path) const
{
    // A negative row, a row past the end, or a row in a missing section is invalid. The rect,
    // scroll and selection methods return early on such paths.
    return path.row >= 0 && path.row < numberOfRowsInSection(path.section);
}

Rect TableView::rectForRowAtIndexPath(IndexPath path) const
{
    if (!isValid(path))
        return {};
    auto const& section = m_sections[path.section];
    return { 0, section.rowTops[path.row], bounds().width(), section.rowHeights[path.row] };
}

Rect TableView::rectForSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    auto const& s = m_sections[section];
    return { 0, s.top, bounds().width(), s.bottom() - s.top };
}

std::vector<IndexPath> TableView::rowsIn(Rect rect) const
{
    std::vector<IndexPath> rows;
    for (int s = 0; s < numberOfSections(); ++s) {
        auto const& section = m_sections[s];
        // Sections lying wholly above or below the rect are skipped.
        if (section.bottom() <= rect.minY() || section.top >= rect.maxY())
            continue;
        // upper_bound finds the first row that starts after the rect's top, so the row before it
        // is the first one that can overlap. For example, with tops 0, 44 and 88 and minY 50,
        // upper_bound points at 88 and r = 1.
        auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), rect.minY());
        int r = static_cast<int>(first - section.rowTops.begin()) - 1;
        for (r = std::max(r, 0); r < static_cast<int>(section.rowTops.size()); ++r) {
            double top = section.rowTops[r];
            if (top >= rect.maxY())
                break;
            // A row that ends exactly at minY is not counted, and zero-height rows are never
            // returned.
            if (top + section.rowHeights[r] > rect.minY() && section.rowHeights[r] > 0)
                rows.push_back({ s, r });
        }
    }
    return rows;
}

std::vector<std::string> TableView::sectionIndexTitles()
{
    auto source = m_dataSource.lock();
    return source ? source->sectionIndexTitlesForTableView(*this) : std::vector<std::string> {};
}

int TableView::sectionForSectionIndexTitle(std::string const& title, int index)
{
    auto source = m_dataSource.lock();
    // Without a data source, an index title maps to its own position.
    return source ? source->tableViewSectionForSectionIndexTitleAtIndex(*this, title, index) : index;
}

// Cells ------------------------------------------------------------------------------------

void TableView::reloadData()
{
    // Keeps the table alive while data source and delegate callbacks run.
    auto protector = base::sharedFrom(this);
    m_loaded = true;
    // Cells in view go back to the pool without did-end-displaying calls.
    for (auto const& [path, cell] : m_visible.takeAll())
        enqueue(cell, path, /*tellDelegate=*/false);
    computeGeometry();
    // A selection that points past the new data is dropped.
    if (m_selected && !isValid(*m_selected))
        m_selected.reset();
    // Tiling waits for the next layout pass, so several reloads in a row tile only once.
    m_reloadPending = true;
    setNeedsLayout();
}

void TableView::finishReload()
{
    if (!m_reloadPending)
        return;
    m_reloadPending = false;
    tile(/*reload=*/true);
}

std::shared_ptr<TableCell> TableView::makeCell(IndexPath path)
{
    std::shared_ptr<TableCell> cell;
    if (auto source = m_dataSource.lock())
        cell = source->tableViewCellForRowAtIndexPath(*this, path);
    // When the data source gives no cell, the miss is logged and a plain Default cell stands in
    // for the row.
    if (!cell) {
        base::logLine("TableView: the data source gave no cell for row " + path.description());
        cell = TableCell::create();
    }
    cell->setFrame(rectForRowAtIndexPath(path));
    // The selected state is taken from m_selected, so a reused cell shows the current selection.
    cell->setSelected(m_selected == path);
    // Index 0 puts the cell at the back of the subviews, behind the header and footer views.
    insertSubviewAt(cell, 0);
    return cell;
}

void TableView::enqueue(std::shared_ptr<TableCell> const& cell, IndexPath path, bool tellDelegate)
{
    cell->removeFromSuperview();
    if (tellDelegate) {
        if (auto delegate = m_tableDelegate.lock())
            delegate->tableViewDidEndDisplayingCellForRowAtIndexPath(*this, *cell, path);
    }
    // Only cells with a reuse identifier go into the pool; all others are not kept after removal.
    if (auto const& identifier = cell->reuseIdentifier())
        m_pool[*identifier].push_back(cell);
}

void TableView::tile(bool reload)
{
    // Tiling is skipped before the first load, while a tile is already running, and while a reload
    // is pending, unless this call is that reload's own tile.
    if (!m_loaded || m_tiling || (m_reloadPending && !reload))
        return;
    auto protector = base::sharedFrom(this);
    m_tiling = true;
    auto place = [&](IndexPath path, auto const& cell) { cell->setFrame(rectForRowAtIndexPath(path)); };
    auto pool = [&](IndexPath path, auto const& cell) { enqueue(cell, path, /*tellDelegate=*/true); };
    // keepOnly receives the rows within the current bounds, place to re-frame the cells that stay,
    // and pool to enqueue the rest with the delegate told. Its result goes on to bringIn.
    auto entering = m_visible.keepOnly(rowsIn(bounds()), place, pool);

    auto make = [&](IndexPath path) { return makeCell(path); };
    auto willDisplay = [&](IndexPath path, TableCell& cell) {
        if (auto delegate = m_tableDelegate.lock())
            delegate->tableViewWillDisplayCellForRowAtIndexPath(*this, cell, path);
    };
    // bringIn receives the reload flag and the vertical offset, along with makeCell and the
    // will-display hook.
    m_visible.bringIn(std::move(entering), reload, contentOffset().y, make, willDisplay);
    m_tiling = false;
}

void TableView::offsetDidChange()
{
    tile(/*reload=*/false);
}

void TableView::sizeDidChange()
{
    if (!m_loaded)
        return;
    // On a size change the content width follows the bounds while the height stays, and the
    // supplementary views are re-framed to the new width.
    setContentSize({ bounds().width(), contentSize().height });
    placeSupplementaryViews();
    tile(/*reload=*/false);
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // The first layout pass with a data source triggers the initial load.
    if (!m_loaded && m_dataSource.lock())
        reloadData();
    finishReload();
}

std::shared_ptr<TableCell> TableView::dequeueReusableCellWithIdentifier(std::string const& identifier)
{
    auto it = m_pool.find(identifier);
    // An unknown identifier or an empty pool gives null.
    if (it == m_pool.end() || it->second.empty())
        return nullptr;
    // The most recently pooled cell is handed out, and prepareForReuse runs on it first.
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

std::size_t TableView::pooledCellCount(std::string const& identifier) const
{
    auto it = m_pool.find(identifier);
    return it == m_pool.end() ? 0 : it->second.size();
}

std::shared_ptr<TableCell> TableView::cellForRowAtIndexPath(IndexPath path) const
{
    return m_visible.cellAt(path);
}

std::vector<std::shared_ptr<TableCell>> TableView::visibleCells() const
{
    return m_visible.cells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    return m_visible.paths();
}

std::optional<IndexPath> TableView::indexPathForCell(TableCell const* cell) const
{
    return m_visible.pathOf(cell);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const
{
    // Uses a 1×1 rect at the point and returns the first row that overlaps it. A point in a
    // header, footer or gap gives none.
    auto rows = rowsIn({ point.x, point.y, 1, 1 });
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

// Selection and scrolling ------------------------------------------------------------------------

void TableView::selectRowAtIndexPath(std::optional<IndexPath> path, bool animated, TableScrollPosition position)
{
    // The old row's cell is cleared only when the selection changes, so selecting the same row
    // again never sets its cell to unselected.
    if (m_selected && m_selected != path) {
        if (auto cell = cellForRowAtIndexPath(*m_selected))
            cell->setSelected(false, animated);
    }
    m_selected.reset();
    // An empty or invalid path leaves nothing selected.
    if (!path || !isValid(*path))
        return;
    m_selected = path;
    if (auto cell = cellForRowAtIndexPath(*path))
        cell->setSelected(true, animated);
    if (position != TableScrollPosition::None)
        scrollToRowAtIndexPath(*path, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath path, bool animated)
{
    if (auto cell = cellForRowAtIndexPath(path))
        cell->setSelected(false, animated);
    if (m_selected == path)
        m_selected.reset();
}

void TableView::scrollToRowAtIndexPath(IndexPath path, TableScrollPosition position, bool animated)
{
    if (!isValid(path))
        return;
    Rect row = rectForRowAtIndexPath(path);
    double height = bounds().height();
    double y = contentOffset().y;
    switch (position) {
    case TableScrollPosition::None:
        // None scrolls only as far as needed to bring the row into view.
        return scrollRectToVisible(row, animated);
    case TableScrollPosition::Top:
        y = row.minY();
        break;
    case TableScrollPosition::Middle:
        y = row.midY() - height / 2;
        break;
    case TableScrollPosition::Bottom:
        y = row.maxY() - height;
        break;
    }
    // Clamping stops rows near either end from scrolling past the content. For example, Top on the
    // last row of a 1000-tall table asks for 956 but stops at maximumOffset.
    y = std::clamp(y, minimumOffset().y, maximumOffset().y);
    setContentOffset({ contentOffset().x, y }, animated);
}

void TableView::displayRow(IndexPath path)
{
    // Loads and tiles at once, without waiting for layout, so the row geometry exists before
    // scrolling.
    if (!m_loaded)
        reloadData();
    finishReload();
    scrollToRowAtIndexPath(path, TableScrollPosition::None, /*animated=*/false);
}

void TableView::tapRow(IndexPath path)
{
    if (!m_allowsSelection || !isValid(path))
        return;
    auto protector = base::sharedFrom(this);
    std::optional<IndexPath> target = path;
    // The delegate may redirect the tap to another row, or cancel it by returning none.
    if (auto delegate = m_tableDelegate.lock())
        target = delegate->tableViewWillSelectRowAtIndexPath(*this, path);
    if (!target || !isValid(*target))
        return;
    auto previous = m_selected;
    // The previous row is deselected first and the delegate told, then the target is selected.
    // Tapping the selected row again sends only did-select.
    if (previous && previous != target) {
        deselectRowAtIndexPath(*previous, /*animated=*/false);
        if (auto delegate = m_tableDelegate.lock())
            delegate->tableViewDidDeselectRowAtIndexPath(*this, *previous);
    }
    // A tap never scrolls the table.
    selectRowAtIndexPath(target, /*animated=*/false, TableScrollPosition::None);
    if (auto delegate = m_tableDelegate.lock())
        delegate->tableViewDidSelectRowAtIndexPath(*this, *target);
}

} // namespace ui
