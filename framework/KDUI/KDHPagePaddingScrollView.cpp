/*
 * Shows a horizontal deck of pages from a data source inside a centred paging scroll view narrower
 * than the deck, with a touch layer over the whole deck. Only a window of page indexes
 * (m_visibleIndexes) is loaded; m_visiblePages holds those pages in index order and m_selectedPage
 * the one in view. Scrolling slides the window a page at a time at either end and fades each page
 * by its distance from the offset. It reports page changes to the delegate, holding a report made
 * mid-drag until the drag ends. Insert and reload updates are checked against the source's page
 * count, then split around the window.
 */
#include "framework/KDUI/KDHPagePaddingScrollView.h"

#include "framework/KDUI/KDPaddingPageView.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TapGesture.h"

#include <algorithm>
#include <cmath>

namespace kd {

namespace {

// Null for a view that is not a KDPaddingPage, so reuse and obstruction handling skip it.
KDPaddingPage* asPage(ui::View& view)
{
    return dynamic_cast<KDPaddingPage*>(&view);
}

} // namespace

std::shared_ptr<KDHPagePaddingScrollView> KDHPagePaddingScrollView::create(ui::Rect frame, double pagePadding, double viewportWidth)
{
    // Padding and viewport width are set before initWithFrame, which reads them to size the scroll
    // view.
    auto deck = base::allocate<KDHPagePaddingScrollView>();
    deck->m_pagePadding = pagePadding;
    deck->m_viewportWidth = viewportWidth;
    deck->initWithFrame(frame);
    return deck;
}

void KDHPagePaddingScrollView::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    // A viewport width under one point counts as none given: both defaults replace the values, so
    // a padding given alone is dropped.
    if (m_viewportWidth < 1.0) {
        m_viewportWidth = defaultViewportWidth;
        m_pagePadding = defaultPagePadding;
    }
    setBackgroundColor(ui::Color::lightGray());

    double const width = frame.width(), height = frame.height();
    // The scroll view is centred: a 1024-wide deck with a 600 viewport starts it at x = 212. Its
    // width is the unit of every page frame and offset.
    m_scrollView = ui::ScrollView::create({ (width - m_viewportWidth) * 0.5, 0, m_viewportWidth, height });
    auto tap = ui::TapGesture::create();
    tap->addTarget(base::sharedFrom(this), &KDHPagePaddingScrollView::handleTapGestureFrom);
    tap->setDelegate(base::weakFrom(this));
    m_scrollView->addGestureRecognizer(tap);
    m_scrollView->setPagingEnabled(true);
    // With clipping off, neighbouring pages show outside the scroll view's bounds.
    m_scrollView->setClipsToBounds(false);
    m_scrollView->setDecelerationRate(1.0);
    m_scrollView->setDelaysContentTouches(false);
    m_scrollView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    m_scrollView->setDelegate(base::weakFrom(this));
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    addSubview(m_scrollView);

    // The touch layer covers the whole deck (its bounds), wherever the deck sits in its superview.
    m_touchView = BrioTouchView::create(bounds());
    m_touchView->setReceiver(m_scrollView);
    addSubview(m_touchView);

    // Starts with one page and a two-page window at 0; reloadData replaces the count from the data
    // source.
    m_numberOfPages = 1;
    m_visibleIndexes = { 0, 1 };
    m_visiblePages.reserve(9);
}

void KDHPagePaddingScrollView::setFrame(ui::Rect frame)
{
    View::setFrame(frame);
    // Resizing the deck recomputes the content width from the scroll view's new bounds.
    updateContentSize();
}

void KDHPagePaddingScrollView::updateContentSize()
{
    if (!m_scrollView)
        return;
    ui::Rect const area = m_scrollView->bounds();
    // One viewport width per page: 5 pages in a 600-wide scroll view give 3000.
    m_scrollView->setContentSize({ m_numberOfPages * area.width(), area.height() });
}

void KDHPagePaddingScrollView::setNumberOfPages(int count)
{
    m_numberOfPages = count;
    updateContentSize();
}

std::shared_ptr<ui::View> KDHPagePaddingScrollView::pageAtIndex(int index) const
{
    // notFound, an index before the window or one past the loaded pages gives null.
    if (index == notFound || index < m_visibleIndexes.location)
        return nullptr;
    auto const position = static_cast<std::size_t>(index - m_visibleIndexes.location);
    if (position >= m_visiblePages.size())
        return nullptr;
    return m_visiblePages[position];
}

int KDHPagePaddingScrollView::indexForVisiblePage(ui::View const* page) const
{
    if (!page)
        return notFound;
    // Compares pointers over the loaded pages only; a page outside the window gives notFound.
    for (std::size_t i = 0; i < m_visiblePages.size(); ++i) {
        if (m_visiblePages[i].get() == page)
            return m_visibleIndexes.location + static_cast<int>(i);
    }
    return notFound;
}

void KDHPagePaddingScrollView::scrollToPageAtIndex(int index, bool animated)
{
    // Page n sits at n viewport widths, so index 2 in a 600-wide view scrolls to x = 1200.
    m_scrollView->setContentOffset({ index * m_scrollView->frame().width(), 0 }, animated);
}

void KDHPagePaddingScrollView::selectPageAtIndex(int index, bool)
{
    if (index == notFound || m_numberOfPages == 0)
        return;
    // Holds a strong reference so the deck stays alive through the delegate calls below.
    auto protector = base::sharedFrom(this);
    if (index != indexForSelectedPage()) {
        // The new window spans the target and its neighbours, and position is the target's place
        // in it: index 0 gives {0, 2} at 0, the last of 5 pages gives {3, 2} at 1, and index 2
        // gives {1, 3} at 1.
        int position = 1;
        if (m_numberOfPages == 1) {
            m_visibleIndexes = { index, 1 };
            position = 0;
        } else if (index == m_numberOfPages - 1) {
            m_visibleIndexes = { index - 1, 2 };
        } else if (index == 0) {
            m_visibleIndexes = { 0, 2 };
            position = 0;
        } else {
            m_visibleIndexes = { index - 1, 3 };
        }
        // The jump is not a scroll: the old pages no longer match the new window, so they must
        // not report a page change while the offset moves.
        m_jumping = true;
        m_scrollView->setContentOffset({ index * m_scrollView->frame().width(), 0 });
        m_jumping = false;
        // reloadData rebuilds the pages for the new window; the selected page is then taken by its
        // place there, overriding the one reloadData kept.
        reloadData();
        if (static_cast<std::size_t>(position) < m_visiblePages.size())
            m_selectedPage = m_visiblePages[static_cast<std::size_t>(position)];
    }
    // The delegate is told even when the index was already selected.
    if (auto listener = m_delegate.lock())
        listener->pageScrollViewDidSelectPageAtIndex(*this, indexForSelectedPage());
}

void KDHPagePaddingScrollView::reloadData()
{
    auto protector = base::sharedFrom(this);
    auto source = m_dataSource.lock();
    // A data source that does not answer a page count gives one page.
    auto counting = std::dynamic_pointer_cast<KDHPagePaddingScrollViewPageCount>(source);
    int const count = counting ? counting->numberOfPagesInScrollView(*this) : 1;

    std::optional<std::size_t> selectedPosition;
    // The selected page's place in the old window is noted before the pages go, so the same place
    // can be chosen afterwards.
    for (std::size_t i = 0; m_selectedPage && i < m_visiblePages.size(); ++i) {
        if (m_visiblePages[i] == m_selectedPage)
            selectedPosition = i;
    }

    m_visiblePages.clear();
    // Every subview of the scroll view is removed, not only the loaded pages.
    auto const shown = m_scrollView->subviews();
    for (auto const& view : shown)
        view->removeFromSuperview();
    setNumberOfPages(count);
    if (count < 1)
        return;

    for (int i = 0; i < m_visibleIndexes.length; ++i) {
        int const index = m_visibleIndexes.location + i;
        // A page the data source does not give is skipped, so the loaded pages can be fewer than
        // the window length.
        if (auto page = loadPageAtIndex(index, i))
            addPageToScrollView(page, index);
    }
    // One pass may add or drop a single page at each end to match the current offset.
    updateVisiblePages();
    for (auto const& page : std::vector(m_visiblePages))
        setAlphaForPage(*page);
    if (m_visiblePages.empty())
        return;
    std::size_t const position = selectedPosition.value_or(0);
    // An old place past the new end is clamped to the last page; with no old selection the first
    // page is chosen.
    m_selectedPage = m_visiblePages[std::min(position, m_visiblePages.size() - 1)];
}

std::shared_ptr<ui::View> KDHPagePaddingScrollView::loadPageAtIndex(int index, int position)
{
    auto source = m_dataSource.lock();
    if (!source)
        return nullptr;
    auto page = source->pageScrollViewViewForPageAtIndex(*this, index);
    if (!page)
        return nullptr;
    // Pages with a reuse identifier are pooled once each under it for
    // dequeueReusablePageWithIdentifier, and stay pooled after leaving the window.
    if (auto reusable = asPage(*page); reusable && !reusable->reuseIdentifier().empty()) {
        auto& pages = m_reusablePages[reusable->reuseIdentifier()];
        if (pages.empty())
            pages.reserve(4);
        if (std::find(pages.begin(), pages.end(), page) == pages.end())
            pages.push_back(page);
    }
    // The place is clamped to the list, so a position past the end appends and a negative one
    // prepends.
    auto const at = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(position, 0)), 0, m_visiblePages.size());
    m_visiblePages.insert(m_visiblePages.begin() + static_cast<std::ptrdiff_t>(at), page);
    return page;
}

void KDHPagePaddingScrollView::addPageToScrollView(std::shared_ptr<ui::View> const& page, int index)
{
    setFrameForPage(*page, index);
    auto reusable = asPage(*page);
    // A reusable page that already has a mask layer keeps its shadow and obstruction; any other
    // view gets the shadow each time it is added.
    if (!reusable || !reusable->maskLayer())
        setLayerPropertiesForPage(*page);
    // Inserted beneath the other subviews, so a newly added page is drawn behind those already
    // shown.
    m_scrollView->insertSubviewAt(page, 0);
}

void KDHPagePaddingScrollView::setLayerPropertiesForPage(ui::View& page)
{
    auto const& layer = page.layer();
    layer->setShadowColor(ui::Color::black());
    layer->setShadowOffset({ 3, 8 });
    layer->setShadowOpacity(0.3);
    layer->setShadowRadius(7);
    layer->setMasksToBounds(false);
    layer->setShadowPath(ui::Path::rect(page.bounds()));

    auto reusable = asPage(page);
    if (!reusable)
        return;
    // A black sublayer over the whole page, clear at first; setAlphaForPage raises its opacity to
    // darken pages away from the offset.
    auto obstruction = ui::Layer::create();
    obstruction->setFrame({ 0, 0, page.frame().width(), page.frame().height() });
    obstruction->setBackgroundColor(ui::Color::black());
    obstruction->setOpacity(0);
    layer->addSublayer(obstruction);
    reusable->setMaskLayer(obstruction);
}

void KDHPagePaddingScrollView::insertPageInScrollView(std::shared_ptr<ui::View> const& page, int index, bool animated)
{
    addPageToScrollView(page, index);
    double const x = page->frame().x();
    double const shift = m_scrollView->frame().width();
    // Taken after the new page is added; the page itself is excluded below.
    auto const others = m_scrollView->subviews();
    auto moveOthers = [&] {
        for (auto const& other : others) {
            // Each page at or right of the new page's place moves one viewport width right to open
            // its slot.
            if (other != page && other->frame().x() >= x)
                shiftPage(*other, shift);
        }
    };
    auto dim = [&] { setAlphaForPage(*page); };
    if (!animated) {
        moveOthers();
        dim();
        return;
    }
    // The shift and the new page's dimming run as two animations of the same duration.
    View::animate(updateAnimationDuration, moveOthers);
    View::animate(updateAnimationDuration, dim);
}

void KDHPagePaddingScrollView::setFrameForPage(ui::View& page, int index)
{
    double const width = m_scrollView->frame().width();
    // Each page is a viewport width minus the padding, inset by half the padding: with width 600
    // and padding 40, page 2 is 560 wide at x = 1220.
    ui::Size const size { width - m_pagePadding, m_scrollView->frame().height() };
    page.setFrame({ index * width + m_pagePadding * 0.5, 0, size.width, size.height });
}

void KDHPagePaddingScrollView::shiftPage(ui::View& page, double offset)
{
    ui::Rect frame = page.frame();
    frame.origin.x += offset;
    page.setFrame(frame);
    // Moving a page changes its distance from the offset, so its fading is recomputed.
    setAlphaForPage(page);
}

void KDHPagePaddingScrollView::setAlphaForPage(ui::View& page)
{
    // ratio is the page's distance from the offset in deck widths; a KDPaddingPageView darkens by
    // two fifths of it, capped at 0.2: 300 points off in a 1000-wide deck gives 0.12.
    double const ratio = (m_scrollView->contentOffset().x - page.frame().x()) / frame().width();
    double opacity = std::min(std::abs(ratio) * 2 / 5, 0.2);
    if (dynamic_cast<KDPaddingPageView*>(&page)) {
        // Darkening under 0.05 is treated as none.
        if (opacity < 0.05)
            opacity = 0;
        setOpacityForObstructionLayerOfPage(opacity, page);
        return;
    }
    // NOTE: any other page view stays fully visible except when it is a whole deck width away.
    double alpha = 1 - std::abs(ratio);
    page.setAlpha(alpha > 0 ? 1.0 : alpha);
}

void KDHPagePaddingScrollView::setOpacityForObstructionLayerOfPage(double opacity, ui::View& page)
{
    auto reusable = asPage(page);
    // A page with no mask layer, or not a KDPaddingPage, is left as it is.
    if (auto layer = reusable ? reusable->maskLayer() : nullptr)
        layer->setOpacity(opacity);
}

void KDHPagePaddingScrollView::removeVisiblePage(std::size_t position)
{
    if (position >= m_visiblePages.size())
        return;
    // The page leaves the scroll view as well as the list; the caller adjusts m_visibleIndexes.
    m_visiblePages[position]->removeFromSuperview();
    m_visiblePages.erase(m_visiblePages.begin() + static_cast<std::ptrdiff_t>(position));
}

void KDHPagePaddingScrollView::updateVisiblePages()
{
    double const width = m_scrollView->frame().width();
    // shift maps content x into deck x; left and right are the deck x of the first and last window
    // pages. Deck 1024, scroll view at 212 and 600 wide, offset 1200, window {1, 3}: left = -388,
    // right = 812, so nothing changes.
    double const shift = m_scrollView->frame().x() - m_scrollView->contentOffset().x;
    double const left = shift + m_visibleIndexes.location * width;
    double const right = shift + (m_visibleIndexes.location + m_visibleIndexes.length - 1) * width;
    double const deckWidth = frame().width();
    auto& range = m_visibleIndexes;

    // When the first page's left edge is inside the deck and an earlier page exists, that page is
    // loaded at the front; when the first page starts more than a viewport width off the left, it
    // is dropped.
    if (left > 0 && range.location > 0) {
        if (auto page = loadPageAtIndex(range.location - 1, 0)) {
            addPageToScrollView(page, range.location - 1);
            range.location -= 1;
            range.length += 1;
        }
    } else if (left < -width && !m_visiblePages.empty()) {
        removeVisiblePage(0);
        range.location += 1;
        range.length -= 1;
    }

    // A last page starting past the deck's right edge is dropped; otherwise one more is loaded
    // when the next page would start inside the deck and pages remain.
    if (right > deckWidth && !m_visiblePages.empty()) {
        removeVisiblePage(m_visiblePages.size() - 1);
        range.length -= 1;
    } else if (right + width < deckWidth && range.location + range.length < m_numberOfPages) {
        int const index = range.location + range.length;
        if (auto page = loadPageAtIndex(index, static_cast<int>(m_visiblePages.size()))) {
            addPageToScrollView(page, index);
            range.length += 1;
        }
    }
}

std::shared_ptr<ui::View> KDHPagePaddingScrollView::dequeueReusablePageWithIdentifier(std::string const& identifier)
{
    // An unknown identifier gives null, as does a pool whose pages are all in the window.
    auto found = m_reusablePages.find(identifier);
    if (found == m_reusablePages.end())
        return nullptr;
    for (auto const& page : found->second) {
        // A pooled page still in the window is in use and is passed over.
        if (std::find(m_visiblePages.begin(), m_visiblePages.end(), page) != m_visiblePages.end())
            continue;
        if (auto reusable = asPage(*page))
            reusable->prepareForReuse();
        return page;
    }
    return nullptr;
}

bool KDHPagePaddingScrollView::prepareForDataUpdate(UpdateKind kind, IndexSet const& indexes)
{
    auto counting = std::dynamic_pointer_cast<KDHPagePaddingScrollViewPageCount>(m_dataSource.lock());
    if (counting) {
        int const changed = static_cast<int>(indexes.size());
        int const added = kind == UpdateKind::Insert ? changed : 0;
        int const removed = kind == UpdateKind::Delete ? changed : 0;
        int const newCount = counting->numberOfPagesInScrollView(*this);
        // The new count must be the old one plus insertions minus deletions: 5 pages with 2
        // inserted must now report 7, and a reload must leave it unchanged.
        if (newCount != m_numberOfPages + added - removed) {
            base::logLine(std::string(invalidUpdateName) + ": "
                + base::format("The number of pages contained BrioPageScrollView after the update (%d) must be equal to the number of pages contained in it before the update (%d), plus or minus the number of pages added or removed from it (%d added, %d removed).",
                    newCount, m_numberOfPages, added, removed));
            // On a mismatch the update is logged and refused before any state changes.
            return false;
        }
    }
    int const location = m_visibleIndexes.location;
    int const end = location + m_visibleIndexes.length;
    m_indexesBefore.clear();
    m_indexesWithin.clear();
    m_indexesAfter.clear();
    // Indexes are sorted against the old window: before it, inside it or after it; with an empty
    // window every index counts as inside.
    for (int index : indexes) {
        if (index < location)
            m_indexesBefore.insert(index);
        else if (m_visibleIndexes.length == 0 || index < end)
            m_indexesWithin.insert(index);
        else
            m_indexesAfter.insert(index);
    }
    return true;
}

bool KDHPagePaddingScrollView::insertPagesAtIndexes(IndexSet const& indexes, bool animated)
{
    auto protector = base::sharedFrom(this);
    if (!prepareForDataUpdate(UpdateKind::Insert, indexes))
        return false;
    double const width = m_scrollView->frame().width();
    // Insertions before the window push every shown page and the offset right by that many widths,
    // so the same pages stay in view.
    if (int const before = static_cast<int>(m_indexesBefore.size())) {
        setNumberOfPages(m_numberOfPages + before);
        auto const shown = m_scrollView->subviews();
        for (auto const& view : shown)
            shiftPage(*view, before * width);
        m_visibleIndexes.location += before;
        ui::Point offset = m_scrollView->contentOffset();
        offset.x += before * width;
        m_scrollView->setContentOffset(offset);
    }

    // Read after the shift, so it already counts insertions before the window.
    int const selectedIndex = m_numberOfPages == 0 ? 0 : indexForSelectedPage();
    setNumberOfPages(m_numberOfPages + static_cast<int>(m_indexesWithin.size()));
    for (int index : m_indexesWithin) {
        // Each page inside the window is loaded at its place in it and slides the later ones
        // right.
        auto page = loadPageAtIndex(index, index - m_visibleIndexes.location);
        if (!page)
            continue;
        insertPageInScrollView(page, index, animated);
        m_visibleIndexes.length += 1;
        // The window is held to three pages: a fourth drops the last one.
        if (m_visibleIndexes.length == 4) {
            removeVisiblePage(m_visiblePages.size() - 1);
            m_visibleIndexes.length -= 1;
        }
    }
    // When the selected index was inserted, the page now at that index becomes selected and the
    // delegate is told.
    if (indexes.contains(selectedIndex))
        updateScrolledPage(pageAtIndex(selectedIndex), selectedIndex);
    // Insertions after the window only widen the content.
    setNumberOfPages(m_numberOfPages + static_cast<int>(m_indexesAfter.size()));
    return true;
}

bool KDHPagePaddingScrollView::reloadPagesAtIndexes(IndexSet const& indexes)
{
    auto protector = base::sharedFrom(this);
    if (!prepareForDataUpdate(UpdateKind::Reload, indexes))
        return false;
    // Only indexes inside the window with a loaded page are replaced.
    for (int index : m_indexesWithin) {
        auto const position = static_cast<std::size_t>(index - m_visibleIndexes.location);
        if (position >= m_visiblePages.size())
            continue;
        bool const wasSelected = m_visiblePages[position] == m_selectedPage;
        removeVisiblePage(position);
        // The replacement goes back into the old page's place in the list.
        auto page = loadPageAtIndex(index, static_cast<int>(position));
        if (!page)
            continue;
        addPageToScrollView(page, index);
        // The centre page keeps being the selected one when it is replaced.
        if (wasSelected)
            m_selectedPage = page;
    }
    return true;
}

void KDHPagePaddingScrollView::handleTapGestureFrom(ui::GestureRecognizer&)
{
    // A tap selects the current page again, so the delegate hears of it; with the same index no
    // jump happens.
    if (m_selectedPage)
        selectPageAtIndex(indexForSelectedPage(), /*animated=*/true);
}

bool KDHPagePaddingScrollView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, ui::Touch&)
{
    // Taps are ignored while the scroll view is dragging or decelerating.
    return !m_scrollView->isDecelerating() && !m_scrollView->isDragging();
}

void KDHPagePaddingScrollView::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // Offset moves made during a jump in selectPageAtIndex are ignored.
    if (m_jumping)
        return;
    auto protector = base::sharedFrom(this);
    updateVisiblePages();
    for (auto const& page : std::vector(m_visiblePages))
        setAlphaForPage(*page);
    if (!m_selectedPage || m_visiblePages.size() < 2)
        return;
    double const delta = scrollView.contentOffset().x - m_selectedPage->frame().x();
    // The selection moves once the offset is over half a viewport width past the selected page:
    // width 600 with the page at x = 1220 moves on at an offset of 1530.
    if (std::abs(delta) <= scrollView.frame().width() / 2)
        return;
    auto const found = std::find(m_visiblePages.begin(), m_visiblePages.end(), m_selectedPage);
    if (found == m_visiblePages.end())
        return;
    auto position = static_cast<std::size_t>(found - m_visiblePages.begin());
    // Moves one page toward the offset; at the end of the loaded list nothing changes.
    if (delta > 0 && position + 1 < m_visiblePages.size())
        position += 1;
    else if (delta < 0 && position > 0)
        position -= 1;
    else
        return;
    updateScrolledPage(m_visiblePages[position], m_visibleIndexes.location + static_cast<int>(position));
}

void KDHPagePaddingScrollView::updateScrolledPage(std::shared_ptr<ui::View> const& page, int index)
{
    // A null page clears the selection without telling the delegate.
    if (!page) {
        m_selectedPage = nullptr;
        return;
    }
    auto listener = m_delegate.lock();
    if (listener)
        listener->pageScrollViewWillScrollToPageAtIndex(*this, page, index);
    m_selectedPage = page;
    // Mid-drag, the did-scroll report waits for the drag to end; the will-scroll report goes out
    // at once.
    if (m_scrollView->isDragging()) {
        m_pendingScrolledPageNotification = true;
        return;
    }
    if (listener)
        listener->pageScrollViewDidScrollToPageAtIndex(*this, page, index);
}

void KDHPagePaddingScrollView::scrollViewWillBeginDragging(ui::ScrollView&)
{
    if (auto listener = m_delegate.lock())
        listener->pageScrollViewWillBeginDragging(*this);
}

void KDHPagePaddingScrollView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool decelerate)
{
    auto listener = m_delegate.lock();
    if (listener)
        listener->pageScrollViewDidEndDraggingWillDecelerate(*this, decelerate);
    // A report held back during the drag is sent now, with the selected page as it stands at the
    // drag's end.
    if (!m_pendingScrolledPageNotification)
        return;
    m_pendingScrolledPageNotification = false;
    if (listener)
        listener->pageScrollViewDidScrollToPageAtIndex(*this, m_selectedPage, indexForSelectedPage());
}

void KDHPagePaddingScrollView::scrollViewWillBeginDecelerating(ui::ScrollView&)
{
    if (auto listener = m_delegate.lock())
        listener->pageScrollViewWillBeginDecelerating(*this);
}

void KDHPagePaddingScrollView::scrollViewDidEndDecelerating(ui::ScrollView&)
{
    if (auto listener = m_delegate.lock())
        listener->pageScrollViewDidEndDecelerating(*this);
}

} // namespace kd
