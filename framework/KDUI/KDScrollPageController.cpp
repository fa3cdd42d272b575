/*
 * Drives a title bar and a horizontally paging scroll view from one item array, and keeps only the
 * pages under the viewport alive. Items enter through setItems, which sizes the scroll content and
 * calls toPage. Each scroll step calls tilePages, which recycles pages that left the visible range
 * and places the missing ones. Each scroll end goes through callBack, which settles the current
 * page and reports it. Taps on a title come back through didSelectItemAtIndex and move the pages
 * with animation. m_pageGap, m_moveToPageIndex and m_clickedPage carry one move across these
 * calls, so they are set before the scroll they govern starts.
 */
#include "framework/KDUI/KDScrollPageController.h"

#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDScrollPageView.h"
#include "framework/KDUI/KDSlidePage.h"
#include "framework/KDUI/UIViewKDCategory.h"
#include "platform/base/DeviceProfile.h"

#include <algorithm>
#include <cmath>

namespace kd {

// Drops the subclass's page controllers, then removes itself as the scroll view's delegate so the
// scroll view no longer points back at it.
KDScrollPageController::~KDScrollPageController()
{
    clearSubControllers();
    if (auto scroll = pagingScrollView())
        scroll->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>());
}

void KDScrollPageController::initWithNibName(std::optional<std::string> nibName)
{
    KDBaseViewCTL::initWithNibName(std::move(nibName));
    // Clears viewRect, so viewDidLoad applies only a rect set after initialisation (it needs a
    // width above 1).
    m_viewRect = {};
}

void KDScrollPageController::initWithCoder(ui::SceneCoder const& coder)
{
    KDBaseViewCTL::initWithCoder(coder);
    m_viewRect = {};
}

void KDScrollPageController::setEnableDragToRight(bool on)
{
    if (auto scroll = pagingScrollView())
        scroll->setEnableDragToRight(on);
}

void KDScrollPageController::viewDidLoad()
{
    KDBaseViewCTL::viewDidLoad();
    auto root = view();
    // From system version 7 on, the bar starts 20 points down; before that it starts at the top.
    double y0 = base::DeviceProfile::current()->systemVersionNumber() >= 7 ? 20 : 0;
    // An empty viewRect (width 0) leaves the root frame as loaded.
    if (m_viewRect.width() > 1)
        root->setFrame(m_viewRect);
    auto rootFrame = root->frame();
    std::shared_ptr<KDScrollPageTopBar> bar;
    // On a pad the bar is 1024 wide, and the root frame takes the oriented width and height.
    if (isPad()) {
        bar = KDScrollPageTopBar::create({ 0, y0, 1024, 40 });
        root->setFrame({ rootFrame.x(), rootFrame.y(), orientedWidth(rootFrame.width(), rootFrame.height()),
            orientedHeight(rootFrame.width(), rootFrame.height()) });
    } else {
        bar = KDScrollPageTopBar::create({ 0, y0, rootFrame.width(), 40 });
    }
    root->addSubview(bar);
    // The bar is stored before the scroll view is made, because frameForPagingScrollView starts
    // the scroll view at the bar's bottom. With y0 20 and a height of 40, that bottom is y 60.
    m_scrollPageTopBar = bar;
    bar->setDataSource(base::weakFrom(this));
    bar->setBarDelegate(base::weakFrom(this));

    // The controller is the scroll view's delegate, so every scroll step reaches tilePages and
    // every scroll end reaches callBack.
    auto scroll = ui::View::make<KDScrollPageView>(frameForPagingScrollView());
    m_pagingScrollView = scroll;
    scroll->setPagingEnabled(true);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setCanCancelContentTouches(false);
    scroll->setDelegate(base::weakFrom(this));
    scroll->setDirectionalLockEnabled(true);
    scroll->setScrollsToTop(false);
    root->addSubview(scroll);
    // A fresh scroll view holds no pages, so both collections start empty.
    m_recycledPages.clear();
    m_visiblePages.clear();
}

void KDScrollPageController::viewDidUnload()
{
    KDBaseViewCTL::viewDidUnload();
    // After an unload no page counts as selected or clicked (-1). reloadSelectedData then only
    // reloads titles until a page settles again.
    m_selectedPage = -1;
    m_clickedPage = -1;
    clearSubControllers();
    if (auto scroll = pagingScrollView())
        scroll->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>());
}

bool KDScrollPageController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation)
{
    // Only portrait.
    return orientation == ui::InterfaceOrientation::Portrait;
}

void KDScrollPageController::willRotateToInterfaceOrientation(ui::InterfaceOrientation, double)
{
    auto scroll = pagingScrollView();
    if (!scroll)
        return;
    // Saves the scroll position as the first visible page and how far the view has scrolled into
    // it, computed from the offset and the page width.
    auto position = pagingPosition(scroll->contentOffset().x, scroll->bounds().width());
    m_firstVisiblePageIndexBeforeRotation = position.firstVisiblePageIndex;
    m_percentScrolledIntoFirstVisiblePage = position.percentScrolledIntoFirstVisiblePage;
}

// With no bar nothing happens, not even the reload. With items, the first title is selected and
// the view jumps to page 0 without animation.
void KDScrollPageController::reloadData()
{
    auto bar = scrollPageTopBar();
    if (!bar)
        return;
    bar->reloadData();
    if (m_items.empty())
        return;
    bar->selectItem(0);
    toPage(0);
}

// Like reloadData, but keeps m_selectedPage when it lies in 0..count-1. Any other value only
// reloads the titles.
void KDScrollPageController::reloadSelectedData()
{
    auto bar = scrollPageTopBar();
    if (!bar)
        return;
    bar->reloadData();
    if (m_items.empty() || m_selectedPage < 0 || m_selectedPage >= static_cast<int>(m_items.size()))
        return;
    bar->selectItem(m_selectedPage);
    toPage(static_cast<unsigned>(m_selectedPage));
}

// The base makes no page. tilePages skips an index when slidePage gives no interface for its page.
KDScrollPageController::Page KDScrollPageController::pageForRowAtIndex(unsigned)
{
    return nullptr;
}

int KDScrollPageController::tableViewNumberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(m_items.size());
}

// A row outside the items gives an empty value.
base::Value KDScrollPageController::tableViewObjectForRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    if (path.row < 0 || path.row >= static_cast<int>(m_items.size()))
        return {};
    return m_items[static_cast<std::size_t>(path.row)];
}

KDScrollPageTopBarCellClass const& KDScrollPageController::tableViewCellClassForObject(ui::TableView&, base::Value const&)
{
    return topBarCellClass<KDScrollPageTopBarCell>();
}

// The reuse identifier is the cell class's name. A cell is made only when the table has none
// queued, and only title cells receive the item.
std::shared_ptr<ui::TableCell> KDScrollPageController::tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    auto object = tableViewObjectForRowAtIndexPath(table, path);
    auto const& cellClass = tableViewCellClassForObject(table, object);
    auto identifier = getNameFromClass(cellClass.name);
    std::shared_ptr<ui::TableCell> cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = cellClass.make(identifier);
    if (auto titleCell = std::dynamic_pointer_cast<KDScrollPageTopBarCell>(cell))
        titleCell->setObject(object);
    return cell;
}

// Highlights the tapped title, centred, then moves with animation. toPageAnimate records the tap
// in m_clickedPage, so tiling gives an item only to the tapped page.
void KDScrollPageController::didSelectItemAtIndex(ui::IndexPath path)
{
    if (m_items.empty())
        return;
    if (auto bar = scrollPageTopBar())
        bar->selectRowAtIndexPath(path, /*animated=*/true, ui::TableScrollPosition::Middle);
    toPageAnimate(static_cast<unsigned>(path.row), /*animate=*/true);
}

// Returns a copy, so callers cannot change the visible list.
std::vector<KDScrollPageController::Page> KDScrollPageController::visibleViews() const
{
    return m_visiblePages;
}

void KDScrollPageController::setItems(base::Array items)
{
    m_items = std::move(items);
    // The content size is set before toPage, so the target offset (index × page width) lies inside
    // it.
    auto scroll = pagingScrollView();
    if (scroll)
        scroll->setContentSize(contentSizeForPagingScrollView());
    if (!m_items.empty()) {
        // The selected page is kept when it lies in 1..count-1. Any other value goes to 0,
        // including an index past the end of a shorter new list.
        int page = m_selectedPage;
        if (page < 1 || page >= static_cast<int>(m_items.size()))
            page = 0;
        toPage(static_cast<unsigned>(page));
        return;
    }
    // The pages leave for the pool with their views, so that the next list places its pages
    // afresh rather than counting ones no longer in the scroll view as shown.
    recycleWhere([](int) { return true; });
    if (scroll)
        removeAllSubviews(*scroll);
}

// Hands out the pooled page under that key and removes it from the pool. The pool holds at most
// one page per key, so a second request gets null until another page is recycled.
KDScrollPageController::Page KDScrollPageController::dequeueReusablePageWithIdentifier(std::string const& identifier)
{
    auto found = m_recycledPages.find(identifier);
    if (found == m_recycledPages.end())
        return nullptr;
    auto page = found->second;
    m_recycledPages.erase(found);
    return page;
}

// m_pageGap is the distance from the first visible page to the target. For example, from page 1 to
// page 5 the gap is 4: the page for index 5 is placed in page 2's frame and the view scrolls one
// width, to 2 × width. callBack later moves that page to index 5.
void KDScrollPageController::toPageWithAnimate(unsigned page, bool animate)
{
    auto scroll = pagingScrollView();
    if (m_items.empty() || !scroll)
        return;
    auto frame = frameForPagingScrollView();
    int current = m_visiblePages.empty() ? 0 : slidePageIndex(m_visiblePages.front());
    int target = static_cast<int>(page);
    m_pageGap = std::abs(current - target);
    // For the same or the neighbouring page, a plain scroll is made and tilePages fills the pages.
    if (m_pageGap < 2) {
        scroll->scrollRectToVisible({ page * frame.width(), frame.y(), frame.width(), frame.height() }, animate);
        return;
    }
    // A jump reads the target's item: an index past the list is not followed.
    auto controller = page < m_items.size() ? pageForRowAtIndex(page) : nullptr;
    auto* protocol = slidePage(controller);
    // With no page for the target, the gap is cleared, so tiling and callBack act as for a plain
    // move.
    if (!protocol) {
        m_pageGap = 0;
        return;
    }
    // The page takes the target's index while it sits in the neighbour's frame. This is how
    // callBack keeps it and finds its real place.
    protocol->setIndex(target);
    m_moveToPageIndex = target;
    int neighbour = current < target ? current + 1 : current - 1;
    controller->view()->setFrame(frameForPageAtIndex(static_cast<unsigned>(neighbour)));
    m_selectedPage = target;
    scroll->addSubview(controller->view());
    m_visiblePages.push_back(controller);
    // The item is given after the page view is in the scroll view, and before the scroll starts.
    protocol->setObject(m_items.at(page));
    scroll->scrollRectToVisible({ neighbour * frame.width(), frame.y(), frame.width(), frame.height() }, animate);
}

// Jumps without animation. tilePages returns at once while a jump is pending (gap ≥ 2), and
// callBack is called directly here rather than waiting for a scroll end.
void KDScrollPageController::toPage(unsigned page)
{
    toPageWithAnimate(page, /*animate=*/false);
    tilePages();
    callBack();
}

// Records the target as clicked before moving. The settle comes from the scroll-end delegate
// calls.
void KDScrollPageController::toPageAnimate(unsigned page, bool animate)
{
    m_clickedPage = static_cast<int>(page);
    toPageWithAnimate(page, animate);
}

// The base names no key, so tilePages never reuses a page and always asks pageForRowAtIndex.
std::optional<std::string> KDScrollPageController::getIdentifierByIndex(unsigned)
{
    return std::nullopt;
}

// The pool is keyed by class name, so a recycled page replaces any page of the same class already
// waiting there. Its view leaves the scroll view before the page is told it disappeared and is
// reset for reuse.
void KDScrollPageController::recycle(Page const& page)
{
    m_recycledPages[page->className()] = page;
    page->view()->removeFromSuperview();
    slidePageDisappear(page);
    if (auto* protocol = slidePage(page))
        protocol->prepareForReuse();
}

// Splits the visible pages by their slide-page index: the ones the predicate picks are recycled,
// and the rest stay in their order. It loops over a copy and writes the kept list back at the end.
void KDScrollPageController::recycleWhere(std::function<bool(int index)> const& leaving)
{
    std::vector<Page> kept;
    auto pages = m_visiblePages;
    for (auto const& page : pages) {
        if (leaving(slidePageIndex(page)))
            recycle(page);
        else
            kept.push_back(page);
    }
    m_visiblePages = std::move(kept);
}

// Nothing is tiled during a jump (gap ≥ 2), so no page between the current one and the target is
// ever made. callBack clears the gap when the jump ends.
void KDScrollPageController::tilePages()
{
    auto scroll = pagingScrollView();
    if (m_items.empty() || m_pageGap >= 2 || !scroll)
        return;
    auto size = pagingSize();
    double minX = scroll->bounds().x();
    int const count = static_cast<int>(m_items.size());
    // first and last are clamped to 0..count-1 and cover the bounds from minX to minX + width - 1.
    int first = std::max(pageAt(minX, size.width, count), 0);
    int last = std::min(pageAt(minX + size.width - 1, size.width, count), count - 1);
    // Pages outside the range go to the pool first, so a page freed here can be dequeued below for
    // a newly visible index.
    recycleWhere([&](int index) { return index < first || index > last; });

    for (int index = first; index <= last; ++index) {
        auto item = m_items[static_cast<std::size_t>(index)];
        // A page already shown only has its item refreshed.
        if (auto shown = getDisplayingPageForIndex(static_cast<unsigned>(index))) {
            refreshSlidePageObject(shown, item);
            continue;
        }
        Page page;
        // A page comes from the pool when a key is named for the index; otherwise it is made new.
        if (auto key = getIdentifierByIndex(static_cast<unsigned>(index)))
            page = dequeueReusablePageWithIdentifier(*key);
        if (!page)
            page = pageForRowAtIndex(static_cast<unsigned>(index));
        auto* protocol = slidePage(page);
        if (!protocol)
            continue;
        configurePage(page, index);
        scroll->addSubview(page->view());
        // With no pending tap, every new page gets its item. After a tap only the tapped index
        // gets one, and the first page placed clears the tap.
        if (m_clickedPage == -1) {
            protocol->setObject(item);
        } else {
            if (index == m_clickedPage)
                protocol->setObject(item);
            m_clickedPage = -1;
        }
        // The page is told it appears only after it is framed, added and given its item.
        slidePageAppear(page);
        m_visiblePages.push_back(page);
    }
}

// Finds a visible page by its slide-page index, or null when none has it.
KDScrollPageController::Page KDScrollPageController::getDisplayingPageForIndex(unsigned index) const
{
    return slidePageForIndex(m_visiblePages, static_cast<int>(index));
}

bool KDScrollPageController::isDisplayingPageForIndex(unsigned index) const
{
    return getDisplayingPageForIndex(index) != nullptr;
}

// Frames the page at its index; when placeSlidePage reports true, that index becomes the selected
// page.
void KDScrollPageController::configurePage(Page const& page, int index)
{
    if (placeSlidePage(page, index, frameForPageAtIndex(static_cast<unsigned>(index))))
        m_selectedPage = index;
}

// Re-tiles on every scroll step, including the steps caused by scrollRectToVisible.
void KDScrollPageController::scrollViewDidScroll(ui::ScrollView&)
{
    tilePages();
}

// After a jump, every page but the target is recycled, and the target is placed in its own frame
// and scrolled to without animation. The gap is then cleared so tiling resumes. In every case the
// first visible page becomes the selected page and is passed to didShowPage.
void KDScrollPageController::callBack()
{
    auto scroll = pagingScrollView();
    if (m_pageGap >= 2 && scroll) {
        recycleWhere([&](int index) { return index != m_moveToPageIndex; });
        if (!m_visiblePages.empty()) {
            auto page = m_visiblePages.front();
            int index = slidePageIndex(page);
            configurePage(page, index);
            auto frame = frameForPagingScrollView();
            scroll->scrollRectToVisible({ index * frame.width(), frame.y(), frame.width(), frame.height() }, /*animated=*/false);
        }
        m_pageGap = 0;
    }
    // With no visible pages nothing is reported, and selectedPage stays as it was.
    if (m_visiblePages.empty())
        return;
    auto current = m_visiblePages.front();
    m_selectedPage = slidePageIndex(current);
    didShowPage(current);
}

void KDScrollPageController::scrollViewDidEndDecelerating(ui::ScrollView&)
{
    callBack();
}

void KDScrollPageController::scrollViewDidEndScrollingAnimation(ui::ScrollView&)
{
    // The tap is cleared after the settle, so later swipes give every new page its item.
    callBack();
    m_clickedPage = -1;
}

// Runs from the bar's bottom to the view's height. For example, a 320 × 480 view with the bar
// ending at 60 gives {x, 60, 320, 420}. On a pad the oriented size is used, with a width of 1044
// taken as 1024 and a height of 812 taken as 768.
ui::Rect KDScrollPageController::frameForPagingScrollView()
{
    auto viewFrame = view()->frame();
    auto bar = scrollPageTopBar();
    double barBottom = bar ? bar->frame().maxY() : 0;
    double width = viewFrame.width();
    double height = viewFrame.height();
    if (isPad()) {
        width = orientedWidth(viewFrame.width(), viewFrame.height());
        height = orientedHeight(viewFrame.width(), viewFrame.height());
        if (width == 1044)
            width = 1024;
        if (height == 812)
            height = 768;
    }
    return { viewFrame.x(), barBottom, width, height - barBottom };
}

// Without a scroll view the size is zero, so page frames and the content size collapse to zero.
ui::Size KDScrollPageController::pagingSize() const
{
    auto scroll = pagingScrollView();
    if (!scroll)
        return {};
    auto size = scroll->bounds().size;
    if (isPad())
        return { orientedWidth(size.width, size.height), orientedHeight(size.width, size.height) };
    return size;
}

// Puts page index × page width along x, at the current bounds y. For example, index 3 at width 320
// starts at x 960.
ui::Rect KDScrollPageController::frameForPageAtIndex(unsigned index) const
{
    auto scroll = pagingScrollView();
    auto size = pagingSize();
    double y = scroll ? scroll->bounds().y() : 0;
    return { index * size.width, y, size.width, size.height };
}

// One page width per item: 5 items at 320 give a content width of 1600.
ui::Size KDScrollPageController::contentSizeForPagingScrollView() const
{
    auto size = pagingSize();
    return { size.width * static_cast<double>(m_items.size()), size.height };
}

} // namespace kd
