#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kd {

class KDPageControlExt;
class KDUICycleScrollView;

// Supplies the carousel's pages. A page with a reuse identifier (a KDUICycleScrollSubView, or a
// table or collection cell made with one) is cached for reuse under it; any other view is shown
// but never cached. A null page leaves its slot empty.
class KDUICycleScrollViewDataSource {
public:
    virtual ~KDUICycleScrollViewDataSource() = default;
    virtual int numberOfPagesInScrollView(KDUICycleScrollView& carousel) = 0;
    virtual std::shared_ptr<ui::View> scrollViewPageAtIndex(KDUICycleScrollView& carousel, int index) = 0;
};

// Hears of taps and drags; every operation is optional. A drag reports will-begin, then
// did-end with whether the pages still move.
class KDUICycleScrollViewDelegate {
public:
    virtual ~KDUICycleScrollViewDelegate() = default;
    virtual void cycleScrollViewDidClickPageAtIndex(KDUICycleScrollView&, int) { }
    virtual void cycleScrollViewWillBeginDragging(KDUICycleScrollView&) { }
    virtual void cycleScrollViewDidEndDraggingWillDecelerate(KDUICycleScrollView&, bool) { }
};

// An endless horizontal carousel of banner pages: swiping past the last page shows the first
// and before the first the last. Only three pages are on screen (previous, current, next) in a
// paging scroll view three pages wide; after every page change the pages are asked for again
// and the middle one is centred. A page control along the bottom shows the current page. Page
// views are cached by reuse identifier for the data source to take back with
// dequeueReusablePage(). Nothing advances it on its own. The data source and delegate are weak.
// Main thread only.
class KDUICycleScrollView : public ui::View
    , public ui::ScrollViewDelegate {
    BASE_CLASS(KDUICycleScrollView)
public:
    static std::shared_ptr<KDUICycleScrollView> create(ui::Rect frame = {}) { return make<KDUICycleScrollView>(frame); }
    void initWithFrame(ui::Rect frame) override;

    std::shared_ptr<ui::ScrollView> const& scrollView() const { return m_scrollView; }
    std::shared_ptr<KDPageControlExt> const& pageControl() const { return m_pageControl; }
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page) { m_currentPage = page; }
    bool isAnimating() const { return m_animating; }
    void setAnimating(bool animating) { m_animating = animating; }
    // Reuse identifier -> every page view supplied under it, in the order first seen.
    std::map<std::string, std::vector<std::shared_ptr<ui::View>>> const& cacheDict() const { return m_cacheDict; }
    // The three pages on screen: previous, current, next, each in its own slot; a slot whose
    // page the data source didn't give is null.
    std::vector<std::shared_ptr<ui::View>> const& currentViews() const { return m_currentViews; }

    std::shared_ptr<KDUICycleScrollViewDataSource> dataSource() const { return m_dataSource.lock(); }
    // Also reloads.
    void setDataSource(std::weak_ptr<KDUICycleScrollViewDataSource> dataSource);
    std::shared_ptr<KDUICycleScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KDUICycleScrollViewDelegate> delegate) { m_delegate = std::move(delegate); }

    // Takes the count again; a count of 0 leaves everything as it is.
    void reloadData();
    void layoutSubviews() override;
    // Asks for the three pages around currentPage and centres the middle one.
    void loadData();
    void getDisplayImagesWithCurpage(int page);
    // Keeps the page under its reuse identifier; a page without one is not kept.
    void addToCache(std::shared_ptr<ui::View> const& view);
    // -1 is the last page and the count is page 0; every other value is returned as it is.
    int validPageValue(int value) const;
    void handleTap(ui::GestureRecognizer& recognizer);
    // Shows `view` as the current page when `index` is the current page.
    void setViewContent(std::shared_ptr<ui::View> const& view, int index);
    // Moves on to the next page (over 0.2 s when animated); `index` only has to be a page.
    void setCenterPageIndex(int index, int oldIndex, bool animated);
    bool isInCurViews(ui::View const* view) const;
    // A cached page of that identifier that is not on screen, or null.
    std::shared_ptr<ui::View> dequeueReusablePage(std::string const& identifier) const;

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;

private:
    void placeCurrentViews();

    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<KDPageControlExt> m_pageControl;
    int m_totalPages = 0;
    int m_currentPage = 0;
    std::vector<std::shared_ptr<ui::View>> m_currentViews;
    std::map<std::string, std::vector<std::shared_ptr<ui::View>>> m_cacheDict;
    bool m_animating = false;
    std::weak_ptr<KDUICycleScrollViewDataSource> m_dataSource;
    std::weak_ptr<KDUICycleScrollViewDelegate> m_delegate;
};

} // namespace kd
