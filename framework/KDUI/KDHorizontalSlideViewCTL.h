#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"
#include "platform/ui/Forward.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
}

namespace kd {

// What every horizontal pager is, whatever screen it is built on (its pages ask, to know they
// lie inside one).
class KDHorizontalSlidePaging {
public:
    virtual ~KDHorizontalSlidePaging() = default;
};

// A screen that pages horizontally through its items, one full-width page controller (a
// KDSlidePage) per item. Only the pages overlapping the visible bounds are in the scroll view;
// the others wait in recycledPages and are reused, whatever their class, for the next page that
// scrolls in. New pages are made by class name (instanceClass, from the class registry) with a
// plain initialiser and stay out of the controller hierarchy. Two arrows at the edges step one
// page back or forward.
//
// Order of a move: every scroll step hides the arrows and tiles (a placed page is given its item
// and loads); the end of the scroll (deceleration or animation) settles in callBack, which gives
// the arrows their final state and reports the current page through didShowPage.
//
// The pager is built on a base screen of the caller's choice (Screen: KDBaseViewCTL or a screen
// derived from it), whose view and look come first; KDHorizontalSlideViewCTL is the pager on
// KDBaseViewCTL. The members are defined in KDHorizontalSlidePagerImpl.h, which the source that
// instantiates a pager includes. Owns its pages; main thread only.
template<class Screen>
class KDHorizontalSlidePager : public Screen
    , public ui::ScrollViewDelegate
    , public KDHorizontalSlidePaging {
public:
    using Page = std::shared_ptr<ui::ViewController>;
    ~KDHorizontalSlidePager() override;

    virtual void didShowPage(Page const&) { }
    virtual void didHidePage(Page const&) { }
    std::vector<Page> visibleViews() const { return m_visiblePages; }
    // Both arrows shown while a slide has two pages in view, else both hidden; `hide` is not
    // read here.
    virtual void hideArrowButton(bool hide);
    void nextPage();
    void prePage();
    virtual void setItems(base::Array items);
    void viewDidLoad() override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;
    virtual void clearSubControllers() { }
    virtual void toPageWithAnimate(unsigned page, bool animate);
    void toPage(unsigned page);
    virtual void toPageAnimate(unsigned page, bool animate);
    virtual void tilePages();
    // Any recycled page, taken out of the pool; null when the pool is empty.
    virtual Page dequeueRecycledPage();
    // The recycled page to place at `index`: any recycled page, unless the pager's pages are of
    // more than one kind. The pager places each page through it.
    virtual Page dequeueRecycledPageForIndex(int index);
    Page getDisplayingPageForIndex(unsigned index) const;
    bool isDisplayingPageForIndex(unsigned index) const;
    void configurePage(Page const& page, int index);
    virtual void callBack();
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
    ui::Rect frameForPagingScrollView();
    ui::Rect frameForPageAtIndex(unsigned index) const;
    ui::Size contentSizeForPagingScrollView() const;

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

    // The registered class new pages are made from; set before the first page is needed.
    std::string const& instanceClass() const { return m_instanceClass; }
    void setInstanceClass(std::string className) { m_instanceClass = std::move(className); }
    base::Array const& items() const { return m_items; }
    int selectedPage() const { return m_selectedPage; }
    std::shared_ptr<ui::ScrollView> const& pagingScrollView() const { return m_pagingScrollView; }
    std::vector<Page> const& recycledPages() const { return m_recycledPages; }
    std::vector<Page> const& visiblePages() const { return m_visiblePages; }
    std::shared_ptr<ui::Button> const& leftArrowButton() const { return m_leftArrowButton; }
    std::shared_ptr<ui::Button> const& rightArrowButton() const { return m_rightArrowButton; }
    int firstVisiblePageIndexBeforeRotation() const { return m_firstVisiblePageIndexBeforeRotation; }
    float percentScrolledIntoFirstVisiblePage() const { return m_percentScrolledIntoFirstVisiblePage; }

protected:
    // Runs in viewDidLoad before the paging scroll view and the arrows are added: the views of a
    // subclass's base screen, which lie behind the pages.
    virtual void loadScreenViews() { }
    // A new page for the index; null when instanceClass names no page controller.
    virtual Page makePage(int index);
    // After a leaving page's view left the scroll view: here, did-disappear alone.
    virtual void pageDidLeave(Page const& page);
    // Whether a page placed at the index gets its item and loads.
    virtual bool shouldLoadPlacedPage(int index);
    // A page still shown at the index when the bounds are tiled again.
    virtual void refreshShownPage(Page const&, int) { }
    // Whether didShowPage comes before the arrows get their final state.
    virtual bool reportsPageBeforeArrows() const { return false; }
    void recycleWhere(std::function<bool(int index)> const& leaving);
    void placeOnPool(Page page) { m_recycledPages.push_back(std::move(page)); }
    // The most recently recycled page that `matches`, taken out of the pool; null when none does.
    Page takeRecycledPage(std::function<bool(Page const&)> const& matches);
    void addVisiblePage(Page page) { m_visiblePages.push_back(std::move(page)); }
    void setSelectedPage(int page) { m_selectedPage = page; }
    // The index of any one visible page, 0 when none.
    int currentIndex() const;
    ui::Rect rectForPage(int index);

private:
    void settleArrows();

    std::shared_ptr<ui::ScrollView> m_pagingScrollView;
    std::vector<Page> m_recycledPages;
    std::vector<Page> m_visiblePages;
    int m_firstVisiblePageIndexBeforeRotation = 0;
    float m_percentScrolledIntoFirstVisiblePage = 0;
    std::string m_instanceClass;
    base::Array m_items;
    std::shared_ptr<ui::Button> m_leftArrowButton;
    std::shared_ptr<ui::Button> m_rightArrowButton;
    int m_selectedPage = 0;
};

extern template class KDHorizontalSlidePager<KDBaseViewCTL>;

class KDHorizontalSlideViewCTL : public KDHorizontalSlidePager<KDBaseViewCTL> {
    BASE_CLASS(KDHorizontalSlideViewCTL)
};

} // namespace kd
