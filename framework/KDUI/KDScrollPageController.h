#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDScrollPageTopBar.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kd {

class KDScrollPageView;

// A screen with a bar of item titles at the top and, below it, a horizontally paging scroll view
// with one page controller (a KDSlidePage) per item. Tapping a title scrolls to its page. A
// subclass makes the pages (pageForRowAtIndex) and names the reuse key of each index
// (getIdentifierByIndex); pages that leave the visible bounds wait in recycledPages, one per
// class name. A jump of two or more pages puts the target page next to the current one, scrolls
// one page width and then moves it to its own place (callBack), so no page in between is made.
//
// Order of a move: scrollViewDidScroll tiles on every step; the end of the scroll (deceleration
// or animation) settles in callBack, which reports the current page through didShowPage. The
// bar's selection is not moved by swiping; didShowPage is where a subclass follows it.
// Owns its pages (through the two collections); main thread only.
class KDScrollPageController : public KDBaseViewCTL
    , public KDScrollPageTopBarDataSource
    , public KDScrollPageTopBarDelegate
    , public ui::ScrollViewDelegate {
    BASE_CLASS(KDScrollPageController)
public:
    using Page = std::shared_ptr<ui::ViewController>;
    ~KDScrollPageController() override;

    void initWithNibName(std::optional<std::string> nibName) override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;

    void setEnableDragToRight(bool on);
    void reloadData();
    void reloadSelectedData();
    virtual Page pageForRowAtIndex(unsigned index);
    static std::string getNameFromClass(std::string const& className) { return className; }
    std::vector<Page> visibleViews() const;
    virtual void setItems(base::Array items);
    virtual void clearSubControllers() { }
    Page dequeueReusablePageWithIdentifier(std::string const& identifier);
    virtual void didShowPage(Page const&) { }
    void toPageWithAnimate(unsigned page, bool animate);
    void toPage(unsigned page);
    void toPageAnimate(unsigned page, bool animate);
    virtual std::optional<std::string> getIdentifierByIndex(unsigned index);
    void tilePages();
    Page getDisplayingPageForIndex(unsigned index) const;
    bool isDisplayingPageForIndex(unsigned index) const;
    void configurePage(Page const& page, int index);
    void callBack();
    ui::Rect frameForPagingScrollView();
    ui::Rect frameForPageAtIndex(unsigned index) const;
    ui::Size contentSizeForPagingScrollView() const;

    // The bar's data source and delegate.
    int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
    base::Value tableViewObjectForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    KDScrollPageTopBarCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
    std::shared_ptr<ui::TableCell> tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    void didSelectItemAtIndex(ui::IndexPath path) override;

    // The paging scroll view's delegate.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

    std::shared_ptr<KDScrollPageView> pagingScrollView() const { return m_pagingScrollView.lock(); }
    std::shared_ptr<KDScrollPageTopBar> scrollPageTopBar() const { return m_scrollPageTopBar.lock(); }
    std::map<std::string, Page> const& recycledPages() const { return m_recycledPages; }
    std::vector<Page> const& visiblePages() const { return m_visiblePages; }
    base::Array const& items() const { return m_items; }
    int selectedPage() const { return m_selectedPage; }
    int clickedPage() const { return m_clickedPage; }
    int pageGap() const { return m_pageGap; }
    void setPageGap(int gap) { m_pageGap = gap; }
    int moveToPageIndex() const { return m_moveToPageIndex; }
    void setMoveToPageIndex(int index) { m_moveToPageIndex = index; }
    ui::Rect viewRect() const { return m_viewRect; }
    void setViewRect(ui::Rect rect) { m_viewRect = rect; }
    int firstVisiblePageIndexBeforeRotation() const { return m_firstVisiblePageIndexBeforeRotation; }
    float percentScrolledIntoFirstVisiblePage() const { return m_percentScrolledIntoFirstVisiblePage; }

private:
    // The paging scroll view's bounds size, turned on a tablet held in landscape.
    ui::Size pagingSize() const;
    void recycle(Page const& page);
    void recycleWhere(std::function<bool(int index)> const& leaving);

    std::map<std::string, Page> m_recycledPages;
    std::vector<Page> m_visiblePages;
    int m_firstVisiblePageIndexBeforeRotation = 0;
    float m_percentScrolledIntoFirstVisiblePage = 0;
    base::Array m_items;
    int m_selectedPage = 0;
    int m_clickedPage = 0;
    std::weak_ptr<KDScrollPageView> m_pagingScrollView;
    std::weak_ptr<KDScrollPageTopBar> m_scrollPageTopBar;
    int m_pageGap = 0;
    int m_moveToPageIndex = 0;
    ui::Rect m_viewRect;
};

} // namespace kd
