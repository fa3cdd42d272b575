/*
 * Lays out a collection's items as a flow of wrapping lines and keeps cells only for the items in
 * view. reloadData returns every visible cell to the pool, recomputes all item frames with
 * computeLayout and marks a reload as pending. The next layoutSubviews or displayItem finishes the
 * reload through tile, which re-frames the kept cells, pools the ones that dropped out and asks
 * the data source for the rest. Scrolling tiles without a reload, and a size change reloads
 * everything. One selected index path is kept and mirrored on whichever cell shows it.
 */
#include "platform/ui/CollectionView.h"

#include "platform/base/ClassRegistry.h"
#include "platform/base/Log.h"
#include "platform/ui/CollectionViewCell.h"

#include <algorithm>

namespace ui {

void CollectionView::initWithFrame(Rect frame, FlowLayout layout)
{
    ScrollView::initWithFrame(frame);
    // Only stored here; nothing is computed until the first reloadData.
    m_layout = layout;
}

void CollectionView::setLayout(FlowLayout layout)
{
    m_layout = layout;
    // Before the first load, a new layout simply waits for that load.
    if (m_loaded)
        reloadData();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    m_collectionDelegate = delegate;
    // The same object also becomes the scroll view's delegate, while this class keeps its own weak
    // pointer to reach the collection callbacks.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

void CollectionView::registerClass(std::string const& className, std::string const& identifier)
{
    // Registering an identifier again replaces its class name.
    m_registered[identifier] = className;
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(std::string const& identifier, IndexPath path)
{
    // Pooled cells are reused last in, first out and reset through prepareForReuse. A new cell is
    // made from the class registry under the registered name and sized to the item's frame. Either
    // failure logs and returns null.
    if (auto it = m_pool.find(identifier); it != m_pool.end() && !it->second.empty()) {
        auto cell = it->second.back();
        it->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto registered = m_registered.find(identifier);
    if (registered == m_registered.end()) {
        base::logLine("CollectionView: nothing registered for " + identifier);
        return nullptr;
    }
    auto cell = std::dynamic_pointer_cast<CollectionViewCell>(base::ClassRegistry::shared().create(registered->second));
    if (!cell) {
        base::logLine("CollectionView: " + registered->second + " is not a known cell class");
        return nullptr;
    }
    cell->initWithFrame(frameForItemAtIndexPath(path));
    cell->setReuseIdentifier(identifier);
    return cell;
}

// Layout ------------------------------------------------------------------------------------

void CollectionView::computeLayout()
{
    m_frames.clear();
    auto source = m_dataSource.lock();
    auto delegate = m_collectionDelegate.lock();
    double width = bounds().width();
    double y = 0;
    // A negative section count from the data source counts as zero.
    int sections = source ? std::max(0, source->numberOfSectionsInCollectionView(*this)) : 0;
    for (int s = 0; s < sections; ++s) {
        EdgeInsets inset = m_layout.sectionInset;
        if (delegate) {
            // The delegate's answer overrides the layout's default for this section; an empty
            // answer keeps the default.
            if (auto answer = delegate->collectionViewLayoutInsetForSectionAtIndex(*this, s))
                inset = *answer;
        }
        std::vector<Rect> frames;
        y += inset.top;
        double x = inset.left;
        double lineHeight = 0;
        // The source is non-null here, since without it the section count is 0.
        int items = std::max(0, source->collectionViewNumberOfItemsInSection(*this, s));
        for (int i = 0; i < items; ++i) {
            Size size = m_layout.itemSize;
            if (delegate) {
                if (auto answer = delegate->collectionViewLayoutSizeForItemAtIndexPath(*this, IndexPath::forItem(i, s)))
                    size = *answer;
            }
            // An item wraps only when it is not first on its line and would pass the right inset,
            // so an item wider than the row still gets a line of its own. For example, with a
            // width of 320, insets of 10, items 90 wide and spacing of 10, items start at x 10,
            // 110 and 210. The next one would end at 400, past 310, so it wraps.
            if (x > inset.left && x + size.width > width - inset.right) {
                y += lineHeight + m_layout.minimumLineSpacing;
                x = inset.left;
                lineHeight = 0;
            }
            frames.push_back({ x, y, size.width, size.height });
            x += size.width + m_layout.minimumInteritemSpacing;
            lineHeight = std::max(lineHeight, size.height);
        }
        // A section with no items still adds its top and bottom insets.
        y += lineHeight + inset.bottom;
        m_frames.push_back(std::move(frames));
    }
    // The content is as wide as the bounds, so it scrolls only vertically.
    setContentSize({ width, y });
}

int CollectionView::numberOfItemsInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    // Counts come from the computed frames, not the data source, so they match the layout until
    // the next reload.
    return static_cast<int>(m_frames[section].size());
}

bool CollectionView::isValid(IndexPath path) const
{
    // Invalid sections give a count of 0, so this check covers them as well.
    return path.item() >= 0 && path.item() < numberOfItemsInSection(path.section);
}

Rect CollectionView::frameForItemAtIndexPath(IndexPath path) const
{
    return isValid(path) ? m_frames[path.section][path.item()] : Rect {};
}

// Cells ------------------------------------------------------------------------------------

void CollectionView::reloadData()
{
    // Keeps the view alive while the data source and delegate are called during the layout pass.
    auto protector = base::sharedFrom(this);
    m_loaded = true;
    // Every visible cell goes back to the pool under its reuse identifier before the frames
    // change.
    for (auto const& [path, cell] : m_visible.takeAll()) {
        cell->removeFromSuperview();
        m_pool[cell->reuseIdentifier()].push_back(cell);
    }
    computeLayout();
    // A selection beyond the new item counts is dropped.
    if (m_selected && !isValid(*m_selected))
        m_selected.reset();
    // No cells are made here: the pending flag defers them to finishReload, so several reloads
    // before one layout lead to a single tiling pass.
    m_reloadPending = true;
    setNeedsLayout();
}

void CollectionView::finishReload()
{
    if (!m_reloadPending)
        return;
    m_reloadPending = false;
    tile(/*reload=*/true);
}

void CollectionView::tile(bool reload)
{
    // m_tiling stops re-entry from callbacks made during tiling, and scroll-driven tiling waits
    // while a reload is pending.
    if (!m_loaded || m_tiling || (m_reloadPending && !reload))
        return;
    auto protector = base::sharedFrom(this);
    m_tiling = true;
    Rect visible = bounds();
    std::vector<IndexPath> wanted;
    // Every item frame is tested against the bounds, so the cost grows with the total number of
    // items.
    for (int s = 0; s < numberOfSections(); ++s) {
        for (int i = 0; i < numberOfItemsInSection(s); ++i) {
            if (m_frames[s][i].intersects(visible))
                wanted.push_back(IndexPath::forItem(i, s));
        }
    }
    auto place = [&](IndexPath path, auto const& cell) { cell->setFrame(frameForItemAtIndexPath(path)); };
    auto pool = [&](IndexPath, auto const& cell) {
        cell->removeFromSuperview();
        m_pool[cell->reuseIdentifier()].push_back(cell);
    };
    // Kept cells get their current frames through place, and dropped cells go back to the pool
    // through pool.
    auto entering = m_visible.keepOnly(wanted, place, pool);

    // The data source stays alive until the last entering item has its cell.
    auto source = m_dataSource.lock();
    auto make = [&](IndexPath path) { return makeCell(source.get(), path); };
    auto willDisplay = [&](IndexPath path, CollectionViewCell& cell) {
        if (auto delegate = m_collectionDelegate.lock())
            delegate->collectionViewWillDisplayCellForItemAtIndexPath(*this, cell, path);
    };
    m_visible.bringIn(std::move(entering), reload, contentOffset().y, make, willDisplay);
    m_tiling = false;
}

std::shared_ptr<CollectionViewCell> CollectionView::makeCell(CollectionViewDataSource* source, IndexPath path)
{
    std::shared_ptr<CollectionViewCell> cell;
    if (source)
        cell = source->collectionViewCellForItemAtIndexPath(*this, path);
    if (!cell) {
        base::logLine("CollectionView: the data source gave no cell for item " + path.description());
        // A plain cell stands in when the data source gives none, so tiling always has a cell for
        // each item.
        cell = View::make<CollectionViewCell>();
    }
    cell->setFrame(frameForItemAtIndexPath(path));
    // The new cell's selection follows m_selected, so a selected item that scrolls back in shows
    // as selected.
    cell->setSelected(m_selected == path);
    addSubview(cell);
    return cell;
}

void CollectionView::offsetDidChange()
{
    tile(/*reload=*/false);
}

void CollectionView::sizeDidChange()
{
    // Size changes before the first load do nothing; after it, every size change reloads
    // everything, since the frames depend on the width.
    if (!m_loaded)
        return;
    reloadData();
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // The first layout that finds a data source triggers the first load.
    if (!m_loaded && m_dataSource.lock())
        reloadData();
    finishReload();
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath path) const
{
    return m_visible.cellAt(path);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const
{
    return m_visible.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    return m_visible.paths();
}

std::optional<IndexPath> CollectionView::indexPathForCell(CollectionViewCell const* cell) const
{
    return m_visible.pathOf(cell);
}

// Selection ------------------------------------------------------------------------------------

void CollectionView::selectItemAtIndexPath(std::optional<IndexPath> path, bool)
{
    // Only one item is selected at a time, so the previous cell is cleared first. An empty or
    // invalid path just leaves nothing selected, and the animated flag is ignored.
    if (m_selected) {
        if (auto cell = cellForItemAtIndexPath(*m_selected))
            cell->setSelected(false);
    }
    m_selected.reset();
    if (!path || !isValid(*path))
        return;
    m_selected = path;
    if (auto cell = cellForItemAtIndexPath(*path))
        cell->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(IndexPath path, bool)
{
    if (auto cell = cellForItemAtIndexPath(path))
        cell->setSelected(false);
    // The delegate is not told here; only tapItem reports deselection.
    if (m_selected == path)
        m_selected.reset();
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    if (!m_selected)
        return {};
    return { *m_selected };
}

void CollectionView::scrollToItemAtIndexPath(IndexPath path, bool animated)
{
    if (!isValid(path))
        return;
    // Paths outside the current layout are ignored above.
    scrollRectToVisible(frameForItemAtIndexPath(path), animated);
}

void CollectionView::displayItem(IndexPath path)
{
    // Forces the load and the pending tiling to happen now, so the scroll below works on current
    // frames.
    if (!m_loaded)
        reloadData();
    finishReload();
    scrollToItemAtIndexPath(path, /*animated=*/false);
}

void CollectionView::tapItem(IndexPath path)
{
    if (!m_allowsSelection || !isValid(path))
        return;
    auto protector = base::sharedFrom(this);
    auto delegate = m_collectionDelegate.lock();
    // The delegate can veto the selection; with no delegate the tap always selects.
    if (delegate && !delegate->collectionViewShouldSelectItemAtIndexPath(*this, path))
        return;
    // Tapping the item that is already selected does not deselect it; it is selected again and
    // DidSelect is reported again.
    if (m_selected && m_selected != path) {
        auto previous = *m_selected;
        deselectItemAtIndexPath(previous, /*animated=*/false);
        if (delegate)
            delegate->collectionViewDidDeselectItemAtIndexPath(*this, previous);
    }
    selectItemAtIndexPath(path, /*animated=*/false);
    // The delegate is looked up again, so a delegate changed or released during the deselect
    // callback is respected.
    if (auto current = m_collectionDelegate.lock())
        current->collectionViewDidSelectItemAtIndexPath(*this, path);
}

} // namespace ui
