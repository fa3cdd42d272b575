/*
 * Lays out a waterfall grid and keeps only the cells near the visible area on screen.
 * relayoutViews recycles every shown cell, recomputes each index's rectangle into the shortest
 * column, sizes the content and then calls removeAndAddCellsIfNecessary to fill the band around
 * the viewport. layoutSubviews, run after every offset change, chooses between a full relayout
 * (orientation or width changed) and a band refresh (offset moved more than the threshold).
 * Recycled cells wait in idle lists keyed by reuse identifier until the data source dequeues them.
 * Each placed cell gets one tap recognizer whose taps reach the delegate with the index found by
 * matching the cell's frame.
 */
#include "framework/KDUI/TesselCollectionView.h"

#include "framework/KDUI/TesselCollectionViewCell.h"
#include "framework/KDUI/TesselCollectionViewTapGestureRecognizer.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Touch.h"

#include <algorithm>
#include <cmath>

namespace kd {

namespace {

// Rows scanned on each side of the shown indexes; with 3 columns that is 24 indexes before the
// lowest and after the highest.
constexpr int rangeRowsAround = 8;

// The key of the idle sets: a cell's reuse identifier, or the class name for any other view.
std::string identifierOf(ui::View const& view)
{
    if (auto cell = dynamic_cast<TesselCollectionViewCell const*>(&view))
        return cell->reuseIdentifier();
    return view.className();
}

} // namespace

void TesselCollectionView::initWithFrame(ui::Rect frame)
{
    ScrollView::initWithFrame(frame);
    // Both creation paths, in code and decoded, end here so they start from the same state.
    initContent();
}

void TesselCollectionView::decode(base::KeyedUnarchiver& unarchiver)
{
    ScrollView::decode(unarchiver);
    initContent();
}

void TesselCollectionView::initContent()
{
    setAlwaysBounceVertical(true);
    m_lastOffset = 0;
    // A quarter of the frame height at setup, floored; e.g. height 480 gives 120, used both as the
    // band margin and as the scroll distance that triggers a band refresh.
    m_offsetThreshold = std::floor(frame().height() * 0.25);
    m_colWidth = 0;
    m_numCols = m_numColsPortrait = m_numColsLandscape = 0;
    // Taking the current orientation here keeps the first layout from counting as an orientation
    // change.
    m_orientation = ui::Application::shared().statusBarOrientation();
    m_reuseableViews.clear();
    m_visibleViews.clear();
    m_indexToRectMap.clear();
    m_viewGap = 8.0;
}

void TesselCollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    int const statusBar = ui::Application::shared().statusBarOrientation();
    double const width = frame().width();
    // The checks run in order: orientation first, then width, then offset. m_lastWidth starts at
    // 0, so the first layout with a real width relayouts.
    if (statusBar != m_orientation) {
        m_orientation = statusBar;
        relayoutViews();
    } else if (m_lastWidth != width) {
        relayoutViews();
    } else if (std::abs(m_lastOffset - contentOffset().y) > m_offsetThreshold) {
        m_lastOffset = contentOffset().y;
        removeAndAddCellsIfNecessary();
    }
    m_lastWidth = width;
}

void TesselCollectionView::offsetDidChange()
{
    // Every scroll step is a layout pass, which recycles the cells that left the band.
    setNeedsLayout();
}

void TesselCollectionView::relayoutViews()
{
    // Keeps this view alive through the data source calls and serves as the notification's object.
    auto protector = base::sharedFrom(this);
    auto const orientation = static_cast<ui::InterfaceOrientation>(m_orientation);
    // With a column count of 0 for this orientation no rectangles are computed.
    m_numCols = ui::isLandscape(orientation) ? m_numColsLandscape : m_numColsPortrait;

    // Every shown cell goes back to the idle sets first, so the data source can dequeue them again
    // for the new rectangles.
    auto const shown = m_visibleViews;
    for (auto const& [index, cell] : shown)
        enqueueReusableView(cell);
    m_visibleViews.clear();
    m_indexToRectMap.clear();

    auto source = m_dataSource.lock();
    int const count = source ? source->numberOfViewsInCollectionView(*this) : 0;
    double const gap = m_viewGap;
    double const width = frame().width();

    double start = gap;
    if (m_headerView) {
        ui::Rect header = m_headerView->frame();
        header.size.width = width;
        m_headerView->setFrame(header);
        addSubview(m_headerView);
        // Under a header the first row starts at the header's bottom with no gap; without one it
        // starts one gap down.
        start = header.y() + header.height();
    }

    double contentHeight = frame().height();
    if (count >= 1 && m_numCols >= 1) {
        std::vector<double> bottoms(static_cast<std::size_t>(m_numCols), start);
        // E.g. width 320, gap 8, 2 columns: (320 - 24) / 2 = 148.
        m_colWidth = std::floor((width - gap * (m_numCols + 1)) / m_numCols);
        for (int i = 0; i < count; ++i) {
            // min_element returns the first of equal bottoms, so ties go to the leftmost column;
            // column 1 then has x = 8 + 1 * 156 = 164.
            auto const shortest = std::min_element(bottoms.begin(), bottoms.end());
            auto const column = static_cast<double>(shortest - bottoms.begin());
            double const height = source->collectionViewHeightForRowAtIndex(*this, i);
            m_indexToRectMap[i] = { gap + column * (gap + m_colWidth), *shortest, m_colWidth, height };
            // A cell of height 0 or less still gets a rectangle but does not lengthen its column.
            if (height > 0)
                *shortest += height + gap;
        }
        // The tallest column's bottom, which includes its trailing gap; without cells or columns
        // the frame height is kept.
        contentHeight = *std::max_element(bottoms.begin(), bottoms.end());
    }

    if (m_footerView) {
        ui::Rect footer = m_footerView->frame();
        footer.origin.y = contentHeight;
        footer.size.width = width;
        m_footerView->setFrame(footer);
        addSubview(m_footerView);
        contentHeight += footer.height();
    }

    setContentSize({ width, contentHeight });
    removeAndAddCellsIfNecessary();
    base::NotificationCenter::defaultCenter().post(didRelayoutNotification, protector);
}

void TesselCollectionView::removeAndAddCellsIfNecessary()
{
    auto source = m_dataSource.lock();
    int const count = source ? source->numberOfViewsInCollectionView(*this) : 0;
    // With no cells this returns before recycling, so any cells already shown stay.
    if (count == 0)
        return;
    ui::Point const offset = contentOffset();
    ui::Size const size = frame().size;
    // The band reaches one threshold above and below the viewport; e.g. offset 500, height 480,
    // threshold 120 spans y 380 to 1100.
    ui::Rect const band { offset.x, offset.y - m_offsetThreshold, size.width, size.height + 2 * m_offsetThreshold };

    for (auto it = m_visibleViews.begin(); it != m_visibleViews.end();) {
        if (it->second->frame().intersects(band)) {
            ++it;
            continue;
        }
        auto cell = it->second;
        it = m_visibleViews.erase(it);
        enqueueReusableView(cell);
    }

    // With nothing shown every index is scanned; otherwise only the range around the lowest and
    // highest shown indexes, as the map is ordered.
    int first = 0, last = count;
    if (!m_visibleViews.empty()) {
        int const around = m_numCols * rangeRowsAround;
        first = std::max(0, m_visibleViews.begin()->first - around);
        last = std::min(count, m_visibleViews.rbegin()->first + around);
    }
    for (int index = first; index < last; ++index) {
        if (m_visibleViews.contains(index))
            continue;
        auto rect = m_indexToRectMap.find(index);
        if (rect == m_indexToRectMap.end() || !rect->second.intersects(band))
            continue;
        auto cell = source->collectionViewCellForRowAtIndex(*this, index);
        if (!cell)
            continue;
        cell->setFrame(rect->second);
        addSubview(cell);
        // Only a cell with no recognizers at all gets one, so a reused cell is not given a second
        // tap recognizer.
        if (cell->gestureRecognizers().empty()) {
            auto tap = TesselCollectionViewTapGestureRecognizer::create();
            tap->addTarget(base::sharedFrom(this), &TesselCollectionView::didSelectView);
            tap->setDelegate(base::weakFrom(this));
            cell->addGestureRecognizer(tap);
            cell->setUserInteractionEnabled(true);
        }
        m_visibleViews[index] = cell;
    }
}

std::shared_ptr<ui::View> TesselCollectionView::dequeueReusableViewForIdentifier(std::string const& identifier)
{
    auto found = m_reuseableViews.find(identifier);
    if (found == m_reuseableViews.end() || found->second.empty())
        return nullptr;
    // The most recently idled cell is handed out first.
    auto cell = found->second.back();
    found->second.pop_back();
    return cell;
}

void TesselCollectionView::enqueueReusableView(std::shared_ptr<ui::View> const& view)
{
    if (auto cell = std::dynamic_pointer_cast<TesselCollectionViewCell>(view))
        cell->prepareForReuse();
    view->setFrame({});
    auto& idle = m_reuseableViews[identifierOf(*view)];
    // A view already idle is not stored twice.
    if (std::find(idle.begin(), idle.end(), view) == idle.end())
        idle.push_back(view);
    view->removeFromSuperview();
}

std::optional<int> TesselCollectionView::indexForView(ui::View const& view) const
{
    std::optional<int> index;
    ui::Rect const frame = view.frame();
    // Scans every rectangle, so the cost grows with the cell count.
    for (auto const& [key, rect] : m_indexToRectMap) {
        if (rect == frame)
            index = key;
    }
    return index;
}

bool TesselCollectionView::isTapOnCell(ui::View const& cell, ui::View const* touched) const
{
    auto index = indexForView(cell);
    if (!index || !touched)
        return false;
    auto shown = m_visibleViews.find(*index);
    return shown != m_visibleViews.end() && touched->className() == shown->second->className();
}

void TesselCollectionView::didSelectView(ui::GestureRecognizer& recognizer)
{
    auto cell = recognizer.view();
    if (!cell || !isTapOnCell(*cell, cell.get()))
        return;
    if (auto listener = m_delegate.lock())
        listener->collectionViewDidSelectCellAtIndex(*this, cell, *indexForView(*cell));
}

bool TesselCollectionView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, ui::Touch& touch)
{
    if (!dynamic_cast<TesselCollectionViewTapGestureRecognizer*>(&recognizer))
        return true;
    auto cell = recognizer.view();
    auto touched = touch.view();
    // A touch is accepted only when the touched view has the same class as the cell shown at that
    // index, so touches landing on a subview of another class are refused.
    return cell && isTapOnCell(*cell, touched.get());
}

} // namespace kd
