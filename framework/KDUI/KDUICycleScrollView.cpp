/*
 * Shows an endless page carousel. A paging scroll view three widths wide holds the previous,
 * current and next pages and is kept centred on the middle one. Scrolling into either side slot
 * wraps m_currentPage forward or back. loadData then empties the scroll view, asks the weakly held
 * data source for the three pages, places them and recentres. Pages are cached by reuse identifier
 * for dequeueReusablePage. Taps and drags go to the delegate, and the page control mirrors
 * m_currentPage.
 */
#include "framework/KDUI/KDUICycleScrollView.h"

#include "framework/KDUI/KDPageControlExt.h"
#include "framework/KDUI/KDUICycleScrollSubView.h"
#include "platform/base/BindWeak.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TapGesture.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kd {

namespace {

constexpr double pageControlHeight = 30;
constexpr double advanceDuration = 0.2;

// The identifier a page answers: the carousel's own pages and the platform's reusable cells. A
// cell made without one (and any other view) has none, and nothing could ask for it back.
std::optional<std::string> carouselReuseIdentifier(ui::View const& view)
{
    if (auto const* page = dynamic_cast<KDUICycleScrollSubView const*>(&view))
        return page->reuseIdentifier();
    if (auto const* cell = dynamic_cast<ui::TableCell const*>(&view))
        return cell->reuseIdentifier();
    if (auto const* cell = dynamic_cast<ui::CollectionViewCell const*>(&view)) {
        if (!cell->reuseIdentifier().empty())
            return cell->reuseIdentifier();
    }
    return std::nullopt;
}

} // namespace

void KDUICycleScrollView::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    ui::Rect const area = bounds();
    m_scrollView = ui::ScrollView::create(area);
    // For example, a width of 320 gives content 960 wide, and offset 320 shows the middle slot.
    m_scrollView->setContentSize({ 3 * area.width(), area.height() });
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setContentOffset({ area.width(), 0 });
    m_scrollView->setDelegate(base::weakFrom(this));
    m_scrollView->setPagingEnabled(true);
    addSubview(m_scrollView);

    // The page control is a strip along the bottom; a height of 150 puts it at y 120, 30 high.
    m_pageControl = KDPageControlExt::create({ area.x(), area.height() - pageControlHeight, area.width(), pageControlHeight });
    m_pageControl->setUserInteractionEnabled(false);
    addSubview(m_pageControl);
    m_currentPage = 0;
}

void KDUICycleScrollView::setDataSource(std::weak_ptr<KDUICycleScrollViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    reloadData();
}

void KDUICycleScrollView::reloadData()
{
    auto source = m_dataSource.lock();
    if (!source)
        return;
    m_totalPages = source->numberOfPagesInScrollView(*this);
    // With zero pages nothing is rebuilt, so the wrap arithmetic never runs with a page count of
    // 0.
    if (m_totalPages == 0)
        return;
    m_pageControl->setNumberOfPages(m_totalPages);
    loadData();
}

void KDUICycleScrollView::layoutSubviews()
{
    View::layoutSubviews();
    ui::Rect const area = bounds();
    m_scrollView->setFrame(area);
    m_scrollView->setContentSize({ 3 * area.width(), area.height() });
    m_pageControl->setFrame({ area.x(), area.height() - pageControlHeight, area.width(), pageControlHeight });
}

void KDUICycleScrollView::loadData()
{
    // Holds the carousel strongly for the whole rebuild.
    auto protector = base::sharedFrom(this);
    m_pageControl->setCurrentPage(m_currentPage);
    // The subview list is copied first, so removing views does not change the sequence being
    // walked.
    auto const shown = m_scrollView->subviews();
    for (auto const& view : shown)
        view->removeFromSuperview();
    getDisplayImagesWithCurpage(m_currentPage);
    placeCurrentViews();
    // The scroll view is recentred on the middle slot after every rebuild.
    m_scrollView->setContentOffset({ m_scrollView->frame().width(), 0 });
}

void KDUICycleScrollView::getDisplayImagesWithCurpage(int page)
{
    m_currentViews.clear();
    auto source = m_dataSource.lock();
    if (!source)
        return;
    // Each page keeps its own slot: a missing one leaves a gap rather than moving the others.
    for (int index : { validPageValue(page - 1), page, validPageValue(page + 1) }) {
        auto view = source->scrollViewPageAtIndex(*this, index);
        if (view)
            addToCache(view);
        // A null page is kept in its slot, so slot indexes always match positions.
        m_currentViews.push_back(std::move(view));
    }
}

void KDUICycleScrollView::placeCurrentViews()
{
    for (std::size_t slot = 0; slot < m_currentViews.size(); ++slot) {
        auto const& view = m_currentViews[slot];
        if (!view)
            continue;
        view->setUserInteractionEnabled(true);
        // Only a view with no recognizers gets a tap, so a reused page does not collect a second
        // one.
        if (view->gestureRecognizers().empty()) {
            auto tap = ui::TapGesture::create();
            tap->addTarget(base::sharedFrom(this), &KDUICycleScrollView::handleTap);
            view->addGestureRecognizer(tap);
        }
        ui::Rect frame = view->frame();
        // The x offset uses the page's own width; for example, a 320-wide page in slot 2 sits at x
        // 640.
        frame.origin.x = static_cast<double>(slot) * frame.width();
        view->setFrame(frame);
        m_scrollView->addSubview(view);
        view->layoutSubviews();
    }
}

void KDUICycleScrollView::addToCache(std::shared_ptr<ui::View> const& view)
{
    auto identifier = view ? carouselReuseIdentifier(*view) : std::nullopt;
    if (!identifier)
        return;
    auto& cached = m_cacheDict[*identifier];
    if (cached.empty())
        cached.reserve(3);
    // A page returned again for another slot is cached once only.
    if (std::find(cached.begin(), cached.end(), view) == cached.end())
        cached.push_back(view);
}

int KDUICycleScrollView::validPageValue(int value) const
{
    // Only one step outside the range is wrapped: -1 becomes the last page and the page count
    // becomes 0.
    if (value == -1)
        return m_totalPages - 1;
    if (value == m_totalPages)
        return 0;
    return value;
}

void KDUICycleScrollView::handleTap(ui::GestureRecognizer&)
{
    // The reported index is m_currentPage, the page in the centre slot.
    if (auto listener = m_delegate.lock())
        listener->cycleScrollViewDidClickPageAtIndex(*this, m_currentPage);
}

void KDUICycleScrollView::setViewContent(std::shared_ptr<ui::View> const& view, int index)
{
    // Only the centre slot (index 1) can be replaced, and only for the current page.
    if (index != m_currentPage || !view || m_currentViews.size() < 2)
        return;
    // NOTE: the replaced page stays under the new one until the next re-centring, and the new
    // page is not cached.
    m_currentViews[1] = view;
    placeCurrentViews();
}

void KDUICycleScrollView::setCenterPageIndex(int index, int, bool animated)
{
    // The index only gates the call. The animation always slides to the right-hand slot, where
    // scrollViewDidScroll moves to the next page.
    if (index >= m_totalPages)
        return;
    // A call without animation, or one made while an animation runs, just rebuilds at the current
    // page and clears the flag.
    if (!animated || m_animating) {
        loadData();
        m_animating = false;
        return;
    }
    m_animating = true;
    // Both blocks are bound weakly, so they are skipped if the carousel is gone by the time they
    // run.
    auto weak = base::weakFrom(this);
    View::animate(
        advanceDuration,
        base::bindWeak(weak, [](auto const& self) {
            self->m_scrollView->setContentOffset({ 2 * self->m_scrollView->frame().width(), 0 }, /*animated=*/true);
        }),
        base::bindWeak(weak, [](auto const& self, bool) {
            self->loadData();
            self->m_animating = false;
        }));
}

bool KDUICycleScrollView::isInCurViews(ui::View const* view) const
{
    return view && std::any_of(m_currentViews.begin(), m_currentViews.end(), [view](auto const& shown) { return shown.get() == view; });
}

std::shared_ptr<ui::View> KDUICycleScrollView::dequeueReusablePage(std::string const& identifier) const
{
    auto found = m_cacheDict.find(identifier);
    if (found == m_cacheDict.end() || found->second.empty())
        return nullptr;
    // With no pages shown, the first cached page is returned. Otherwise the first cached page not
    // in a slot is returned, or null if every cached page is shown.
    if (m_currentViews.empty())
        return found->second.front();
    for (auto const& view : found->second) {
        if (!isInCurViews(view.get()))
            return view;
    }
    return nullptr;
}

void KDUICycleScrollView::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // The offset is truncated, and the threshold is the carousel's own frame width. With width
    // 320, offset 640 advances one page and offset 0.5 truncates to 0, which steps back one page.
    auto const x = static_cast<int>(std::trunc(scrollView.contentOffset().x));
    if (x >= 2 * frame().width()) {
        m_currentPage = validPageValue(m_currentPage + 1);
        loadData();
    }
    if (x < 1) {
        m_currentPage = validPageValue(m_currentPage - 1);
        loadData();
    }
}

void KDUICycleScrollView::scrollViewDidEndDecelerating(ui::ScrollView&)
{
    // When scrolling settles, the carousel is rebuilt and recentred even if the page did not
    // change.
    loadData();
}

void KDUICycleScrollView::scrollViewWillBeginDragging(ui::ScrollView&)
{
    if (auto listener = m_delegate.lock())
        listener->cycleScrollViewWillBeginDragging(*this);
}

void KDUICycleScrollView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool decelerate)
{
    if (auto listener = m_delegate.lock())
        listener->cycleScrollViewDidEndDraggingWillDecelerate(*this, decelerate);
}

} // namespace kd
