#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kd {

class BrioTouchView;
class KDHPagePaddingScrollView;

// Supplies the deck's pages. Page views implement KDPaddingPage (KDPaddingPageView does) to be
// reused and dimmed.
class KDHPagePaddingScrollViewDataSource {
public:
    virtual ~KDHPagePaddingScrollViewDataSource() = default;
    virtual std::shared_ptr<ui::View> pageScrollViewViewForPageAtIndex(KDHPagePaddingScrollView& deck, int index) = 0;
};

// The data source's optional page count; a data source without it has one page, and its updates
// are not checked.
class KDHPagePaddingScrollViewPageCount {
public:
    virtual ~KDHPagePaddingScrollViewPageCount() = default;
    virtual int numberOfPagesInScrollView(KDHPagePaddingScrollView& deck) = 0;
};

// Hears what the deck does; every operation is optional. A page change reports will-scroll-to,
// then did-scroll-to at once, or at the end of the drag when a finger moved the pages.
class KDHPagePaddingScrollViewDelegate {
public:
    virtual ~KDHPagePaddingScrollViewDelegate() = default;
    virtual void pageScrollViewDidSelectPageAtIndex(KDHPagePaddingScrollView&, int) { }
    virtual void pageScrollViewWillScrollToPageAtIndex(KDHPagePaddingScrollView&, std::shared_ptr<ui::View> const&, int) { }
    virtual void pageScrollViewDidScrollToPageAtIndex(KDHPagePaddingScrollView&, std::shared_ptr<ui::View> const&, int) { }
    virtual void pageScrollViewWillBeginDragging(KDHPagePaddingScrollView&) { }
    virtual void pageScrollViewDidEndDraggingWillDecelerate(KDHPagePaddingScrollView&, bool) { }
    virtual void pageScrollViewWillBeginDecelerating(KDHPagePaddingScrollView&) { }
    virtual void pageScrollViewDidEndDecelerating(KDHPagePaddingScrollView&) { }
};

// A horizontal deck of pages: a paging viewport narrower than the deck and centred in it, pages
// one viewport apart with padding between them, the neighbours showing on both sides, darkened
// by their distance from the centre and drawn with a shadow. Only a small window of pages is
// loaded (at most three after an insert); page views are reused by identifier. Pages can be
// inserted (sliding over 0.4 s) and reloaded. The data source and delegate are weak. Main thread
// only.
class KDHPagePaddingScrollView : public ui::View
    , public ui::ScrollViewDelegate
    , public ui::GestureRecognizerDelegate {
    BASE_CLASS(KDHPagePaddingScrollView)
public:
    static constexpr int notFound = std::numeric_limits<int>::max();
    static constexpr double defaultPagePadding = 14.0;
    static constexpr double defaultViewportWidth = 262.0;
    static constexpr double updateAnimationDuration = 0.4;
    static constexpr char const* invalidUpdateName = "BrioPageScrollView DeletePagesAtIndexes Invalid Update";

    enum class UpdateKind { Insert = 0,
        Delete = 1,
        Reload = 2 };
    struct Range {
        int location = 0;
        int length = 1;
        friend bool operator==(Range const&, Range const&) = default;
    };
    using IndexSet = std::set<int>;

    static std::shared_ptr<KDHPagePaddingScrollView> create(ui::Rect frame = {}) { return make<KDHPagePaddingScrollView>(frame); }
    static std::shared_ptr<KDHPagePaddingScrollView> create(ui::Rect frame, double pagePadding, double viewportWidth);
    void initWithFrame(ui::Rect frame) override;
    void setFrame(ui::Rect frame) override;

    std::shared_ptr<ui::ScrollView> const& scrollView() const { return m_scrollView; }
    std::shared_ptr<BrioTouchView> const& touchView() const { return m_touchView; }
    double pagePadding() const { return m_pagePadding; }
    double viewportWidth() const { return m_viewportWidth; }
    Range visibleIndexes() const { return m_visibleIndexes; }
    std::vector<std::shared_ptr<ui::View>> const& visiblePages() const { return m_visiblePages; }
    std::shared_ptr<ui::View> const& selectedPage() const { return m_selectedPage; }

    std::shared_ptr<KDHPagePaddingScrollViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<KDHPagePaddingScrollViewDataSource> source) { m_dataSource = std::move(source); }
    std::shared_ptr<KDHPagePaddingScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KDHPagePaddingScrollViewDelegate> listener) { m_delegate = std::move(listener); }
    IndexSet const& indexesBeforeVisibleRange() const { return m_indexesBefore; }
    IndexSet const& indexesWithinVisibleRange() const { return m_indexesWithin; }
    IndexSet const& indexesAfterVisibleRange() const { return m_indexesAfter; }

    int numberOfPages() const { return m_numberOfPages; }
    void setNumberOfPages(int count);
    // The loaded page at `index`; null outside the loaded window.
    std::shared_ptr<ui::View> pageAtIndex(int index) const;
    int indexForSelectedPage() const { return indexForVisiblePage(m_selectedPage.get()); }
    int indexForVisiblePage(ui::View const* page) const;
    void scrollToPageAtIndex(int index, bool animated);
    // Loads the window around `index`, centres that page and reports it as selected.
    void selectPageAtIndex(int index, bool animated);
    void reloadData();

    std::shared_ptr<ui::View> loadPageAtIndex(int index, int position);
    void addPageToScrollView(std::shared_ptr<ui::View> const& page, int index);
    void setLayerPropertiesForPage(ui::View& page);
    void insertPageInScrollView(std::shared_ptr<ui::View> const& page, int index, bool animated);
    void setFrameForPage(ui::View& page, int index);
    void shiftPage(ui::View& page, double offset);
    void setAlphaForPage(ui::View& page);
    void setOpacityForObstructionLayerOfPage(double opacity, ui::View& page);
    void updateScrolledPage(std::shared_ptr<ui::View> const& page, int index);
    void updateVisiblePages();
    std::shared_ptr<ui::View> dequeueReusablePageWithIdentifier(std::string const& identifier);

    // Checks the data source's new count against the update and splits `indexes` by the loaded
    // window. A count that doesn't match is reported on the log under invalidUpdateName and
    // refuses the update (false).
    bool prepareForDataUpdate(UpdateKind kind, IndexSet const& indexes);
    bool insertPagesAtIndexes(IndexSet const& indexes, bool animated);
    bool reloadPagesAtIndexes(IndexSet const& indexes);

    void handleTapGestureFrom(ui::GestureRecognizer& recognizer);
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, ui::Touch& touch) override;

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void removeVisiblePage(std::size_t position);
    void updateContentSize();

    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<BrioTouchView> m_touchView;
    int m_numberOfPages = 1;
    Range m_visibleIndexes;
    std::vector<std::shared_ptr<ui::View>> m_visiblePages;
    std::map<std::string, std::vector<std::shared_ptr<ui::View>>> m_reusablePages;
    std::shared_ptr<ui::View> m_selectedPage;
    bool m_pendingScrolledPageNotification = false;
    bool m_jumping = false;
    double m_pagePadding = 0;
    double m_viewportWidth = 0;
    std::weak_ptr<KDHPagePaddingScrollViewDataSource> m_dataSource;
    std::weak_ptr<KDHPagePaddingScrollViewDelegate> m_delegate;
    IndexSet m_indexesBefore;
    IndexSet m_indexesWithin;
    IndexSet m_indexesAfter;
};

} // namespace kd
