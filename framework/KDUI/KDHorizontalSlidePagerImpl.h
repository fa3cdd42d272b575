/*
 * Keeps one page per item in a paging scroll view, loading only the pages that the scroll view's
 * bounds touch and moving the rest into a pool of recycled pages. Pages are view controllers made
 * by name, placed one page width apart, handed their item and loaded when placed. Scrolling hides
 * the two arrow buttons and tiles again; when a scroll settles, callBack takes the first shown
 * page as selected, sets the arrows for it and reports it. viewDidLoad must run before setItems
 * can size the content or place pages.
 */
#pragma once

// The members of KDHorizontalSlidePager, for the sources that instantiate a pager on their base
// screen (explicitly: `template class kd::KDHorizontalSlidePager<Screen>;`). Nothing else
// includes this.

#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDHorizontalSlideViewCTL.h"
#include "framework/KDUI/KDSlidePage.h"
#include "framework/KDUI/UIViewKDCategory.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace kd {

template<class Screen>
KDHorizontalSlidePager<Screen>::~KDHorizontalSlidePager()
{
    clearSubControllers();
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::viewDidLoad()
{
    Screen::viewDidLoad();
    loadScreenViews();
    auto frame = frameForPagingScrollView();
    m_pagingScrollView = ui::ScrollView::create(frame);
    m_pagingScrollView->setPagingEnabled(true);
    m_pagingScrollView->setShowsVerticalScrollIndicator(false);
    m_pagingScrollView->setShowsHorizontalScrollIndicator(false);
    m_pagingScrollView->setCanCancelContentTouches(false);
    m_pagingScrollView->setDelegate(base::weakFrom(this));
    m_pagingScrollView->setDirectionalLockEnabled(true);
    this->view()->addSubview(m_pagingScrollView);
    // A load after viewDidUnload starts with empty lists.
    m_recycledPages.clear();
    m_visiblePages.clear();

    auto cache = KDURLCache::sharedCache();
    auto preImage = cache->imageForURL("bundle://pre_arrow.png");
    auto nextImage = cache->imageForURL("bundle://next_arrow.png");
    // Both arrows take the size of the left picture.
    ui::Size arrow = preImage ? preImage->size() : ui::Size {};
    // Centres the arrows vertically: a frame 400 high and an arrow 40 high give y 180.
    double y = (frame.height() - arrow.height) / 2;
    m_leftArrowButton = ui::Button::create(ui::ButtonType::Custom, { 0, y, arrow.width, arrow.height });
    m_leftArrowButton->setBackgroundImage(preImage, ui::ControlState::Normal);
    // The right arrow sits flush with the right edge.
    m_rightArrowButton = ui::Button::create(ui::ButtonType::Custom, { frame.width() - arrow.width, y, arrow.width, arrow.height });
    m_rightArrowButton->setBackgroundImage(nextImage, ui::ControlState::Normal);
    m_leftArrowButton->addTarget(base::sharedFrom(this), &KDHorizontalSlidePager::prePage, ui::ControlEvent::TouchUpInside);
    m_rightArrowButton->addTarget(base::sharedFrom(this), &KDHorizontalSlidePager::nextPage, ui::ControlEvent::TouchUpInside);
    this->view()->addSubview(m_leftArrowButton);
    this->view()->addSubview(m_rightArrowButton);
    // Both arrows stay hidden until a settled scroll decides which to show.
    m_leftArrowButton->setHidden(true);
    m_rightArrowButton->setHidden(true);
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::viewDidUnload()
{
    Screen::viewDidUnload();
    // Minus one is out of range, so the next setItems starts on page 0.
    m_selectedPage = -1;
    clearSubControllers();
}

template<class Screen>
bool KDHorizontalSlidePager<Screen>::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation)
{
    return orientation == ui::InterfaceOrientation::Portrait;
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::hideArrowButton(bool)
{
    if (!m_leftArrowButton || !m_rightArrowButton)
        return;
    // Both arrows show once two pages are loaded; settleArrows later hides the one that leads
    // nowhere.
    bool hide = m_visiblePages.size() < 2;
    m_leftArrowButton->setHidden(hide);
    m_rightArrowButton->setHidden(hide);
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::nextPage()
{
    int last = static_cast<int>(m_items.size()) - 1;
    // At or past the last item only the index is clamped; with no items it becomes -1.
    if (m_selectedPage >= last) {
        m_selectedPage = last;
        return;
    }
    // The animated scroll tiles through scrollViewDidScroll and reports through
    // scrollViewDidEndScrollingAnimation, so nothing else is done here.
    toPageAnimate(static_cast<unsigned>(m_selectedPage + 1), /*animate=*/true);
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::prePage()
{
    if (m_selectedPage < 1) {
        m_selectedPage = 0;
        return;
    }
    toPageAnimate(static_cast<unsigned>(m_selectedPage - 1), /*animate=*/true);
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::setItems(base::Array items)
{
    m_items = std::move(items);
    // Before the view loads the items are only stored.
    if (!m_pagingScrollView)
        return;
    m_pagingScrollView->setContentSize(contentSizeForPagingScrollView());
    if (m_items.empty()) {
        // The pages leave for the pool with their views, so that the next list places its pages
        // afresh rather than counting ones no longer in the scroll view as shown.
        recycleWhere([](int) { return true; });
        removeAllSubviews(*m_pagingScrollView);
        return;
    }
    int page = m_selectedPage;
    // The previous page is kept while it is still in range; otherwise the pager returns to page 0.
    if (page < 1 || page >= static_cast<int>(m_items.size()))
        page = 0;
    toPage(static_cast<unsigned>(page));
}

template<class Screen>
ui::Rect KDHorizontalSlidePager<Screen>::rectForPage(int index)
{
    auto frame = frameForPagingScrollView();
    // Example: index 2 on a frame 320 wide gives x 640, with the frame's own y.
    return { index * frame.width(), frame.y(), frame.width(), frame.height() };
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::toPageWithAnimate(unsigned page, bool animate)
{
    if (m_pagingScrollView)
        m_pagingScrollView->scrollRectToVisible(rectForPage(static_cast<int>(page)), animate);
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::toPage(unsigned page)
{
    // Unanimated, so tiling and reporting follow at once instead of waiting for a scroll callback.
    toPageWithAnimate(page, /*animate=*/false);
    tilePages();
    callBack();
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::toPageAnimate(unsigned page, bool animate)
{
    toPageWithAnimate(page, animate);
}

template<class Screen>
typename KDHorizontalSlidePager<Screen>::Page KDHorizontalSlidePager<Screen>::makePage(int)
{
    // Each page is made from the class named by m_instanceClass.
    auto page = ui::ViewController::makeNamed(m_instanceClass);
    if (!page)
        return nullptr;
    if (auto* parentHook = dynamic_cast<KDSlidePageParentHook*>(page.get()))
        parentHook->setHParentController(base::weakFrom(this));
    return page;
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::pageDidLeave(Page const& page)
{
    // A page out of the hierarchy hears only that it has gone (no will-step), which is also what
    // lets it appear again when it is reused.
    if (page)
        page->notifyDidDisappearWithoutWill(/*animated=*/false);
}

template<class Screen>
bool KDHorizontalSlidePager<Screen>::shouldLoadPlacedPage(int)
{
    // Returning false places a page without giving it its item or loading it.
    return true;
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::recycleWhere(std::function<bool(int index)> const& leaving)
{
    std::vector<Page> kept;
    // The loop runs over a copy and writes m_visiblePages only once it ends; each leaving page is
    // pooled, taken out of the view, then told it has gone and reported as hidden.
    auto pages = m_visiblePages;
    for (auto const& page : pages) {
        if (!leaving(slidePageIndex(page))) {
            kept.push_back(page);
            continue;
        }
        m_recycledPages.push_back(page);
        page->view()->removeFromSuperview();
        pageDidLeave(page);
        didHidePage(page);
    }
    m_visiblePages = std::move(kept);
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::tilePages()
{
    if (m_items.empty() || !m_pagingScrollView)
        return;
    auto bounds = m_pagingScrollView->bounds();
    int const count = static_cast<int>(m_items.size());
    int first = std::max(pageAt(bounds.minX(), bounds.width(), count), 0);
    // Clamped into 0 to count-1; one point is taken off the right edge so that a page starting
    // exactly there is not counted as shown.
    int last = std::min(pageAt(bounds.maxX() - 1, bounds.width(), count), count - 1);
    recycleWhere([&](int index) { return index < first || index > last; });

    for (int index = first; index <= last; ++index) {
        // A page already on screen is refreshed in place rather than replaced.
        if (auto shown = getDisplayingPageForIndex(static_cast<unsigned>(index))) {
            refreshShownPage(shown, index);
            continue;
        }
        // Pooled pages are tried before a new one is made.
        auto page = dequeueRecycledPageForIndex(index);
        if (!page)
            page = makePage(index);
        auto* protocol = slidePage(page);
        if (!protocol)
            continue;
        // Placing sets the frame before the view joins the scroll view, and may record this index
        // as selected.
        configurePage(page, index);
        m_pagingScrollView->addSubview(page->view());
        if (shouldLoadPlacedPage(index)) {
            // The item is set before loadData so the load sees it.
            protocol->setObject(m_items[static_cast<std::size_t>(index)]);
            protocol->loadData();
        }
        slidePageAppear(page);
        m_visiblePages.push_back(page);
        hideArrowButton(false);
    }
}

template<class Screen>
typename KDHorizontalSlidePager<Screen>::Page KDHorizontalSlidePager<Screen>::dequeueRecycledPage()
{
    if (m_recycledPages.empty())
        return nullptr;
    // The most recently pooled page goes out first.
    auto page = m_recycledPages.back();
    m_recycledPages.pop_back();
    return page;
}

template<class Screen>
typename KDHorizontalSlidePager<Screen>::Page KDHorizontalSlidePager<Screen>::dequeueRecycledPageForIndex(int)
{
    // Index is not used here, so any pooled page may serve any index.
    return dequeueRecycledPage();
}

template<class Screen>
typename KDHorizontalSlidePager<Screen>::Page KDHorizontalSlidePager<Screen>::takeRecycledPage(std::function<bool(Page const&)> const& matches)
{
    // Searches from the newest pooled page back.
    for (auto page = m_recycledPages.rbegin(); page != m_recycledPages.rend(); ++page) {
        if (!matches(*page))
            continue;
        auto taken = *page;
        // std::next(page).base() is the forward iterator to the same element, which erase needs.
        m_recycledPages.erase(std::next(page).base());
        return taken;
    }
    return nullptr;
}

template<class Screen>
typename KDHorizontalSlidePager<Screen>::Page KDHorizontalSlidePager<Screen>::getDisplayingPageForIndex(unsigned index) const
{
    return slidePageForIndex(m_visiblePages, static_cast<int>(index));
}

template<class Screen>
bool KDHorizontalSlidePager<Screen>::isDisplayingPageForIndex(unsigned index) const
{
    return getDisplayingPageForIndex(index) != nullptr;
}

template<class Screen>
int KDHorizontalSlidePager<Screen>::currentIndex() const
{
    // With nothing shown the index is 0.
    return m_visiblePages.empty() ? 0 : slidePageIndex(m_visiblePages.front());
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::configurePage(Page const& page, int index)
{
    if (placeSlidePage(page, index, frameForPageAtIndex(static_cast<unsigned>(index))))
        m_selectedPage = index;
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::scrollViewDidScroll(ui::ScrollView&)
{
    if (m_leftArrowButton && m_rightArrowButton) {
        // Arrows stay hidden while the pages move; callBack brings them back.
        m_leftArrowButton->setHidden(true);
        m_rightArrowButton->setHidden(true);
    }
    tilePages();
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::settleArrows()
{
    if (!m_leftArrowButton || !m_rightArrowButton)
        return;
    int count = static_cast<int>(m_items.size());
    if (count < 2) {
        m_leftArrowButton->setHidden(true);
        m_rightArrowButton->setHidden(true);
        return;
    }
    // First page shows only the right arrow.
    if (m_selectedPage == 0) {
        m_leftArrowButton->setHidden(true);
        m_rightArrowButton->setHidden(false);
        return;
    }
    m_leftArrowButton->setHidden(false);
    // Example: three items with page 2 selected show the left arrow and hide the right.
    m_rightArrowButton->setHidden(m_selectedPage >= count - 1);
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::callBack()
{
    // Arrows are first set by how many pages are loaded; with none loaded that is all that
    // happens.
    hideArrowButton(true);
    if (m_visiblePages.empty())
        return;
    auto current = m_visiblePages.front();
    m_selectedPage = slidePageIndex(current);
    // reportsPageBeforeArrows decides whether didShowPage runs before or after the arrows are
    // settled.
    if (reportsPageBeforeArrows())
        didShowPage(current);
    settleArrows();
    if (!reportsPageBeforeArrows())
        didShowPage(current);
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::scrollViewDidEndDecelerating(ui::ScrollView&)
{
    callBack();
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::scrollViewDidEndScrollingAnimation(ui::ScrollView&)
{
    callBack();
}

template<class Screen>
void KDHorizontalSlidePager<Screen>::willRotateToInterfaceOrientation(ui::InterfaceOrientation, double)
{
    if (!m_pagingScrollView)
        return;
    // Stores which page is first visible and how far into it the scroll stands.
    auto position = pagingPosition(m_pagingScrollView->contentOffset().x, m_pagingScrollView->bounds().width());
    m_firstVisiblePageIndexBeforeRotation = position.firstVisiblePageIndex;
    m_percentScrolledIntoFirstVisiblePage = position.percentScrolledIntoFirstVisiblePage;
}

template<class Screen>
ui::Rect KDHorizontalSlidePager<Screen>::frameForPagingScrollView()
{
    return this->view()->frame();
}

template<class Screen>
ui::Rect KDHorizontalSlidePager<Screen>::frameForPageAtIndex(unsigned index) const
{
    if (!m_pagingScrollView)
        return {};
    auto bounds = m_pagingScrollView->bounds();
    // Example: index 2 with bounds 320 wide starts at x 640, at the bounds' y.
    return { index * bounds.width(), bounds.y(), bounds.width(), bounds.height() };
}

template<class Screen>
ui::Size KDHorizontalSlidePager<Screen>::contentSizeForPagingScrollView() const
{
    if (!m_pagingScrollView)
        return {};
    auto size = m_pagingScrollView->bounds().size;
    // Example: three items on bounds 320 wide give a content width of 960.
    return { size.width * static_cast<double>(m_items.size()), size.height };
}

} // namespace kd
