#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/RefreshTableDelegates.h"

#include <memory>

namespace ui {
class ScrollView;
class ViewController;
} // namespace ui

namespace kd {

class KDListLoadCycle;
class KDModel;
class RefreshTableFooterView;
class RefreshTableHeaderView;
struct RefreshTableHeaderViewParam;

// How a list controller's load cycle is set up; the defaults are the code-built table's.
struct KDListLoadSettings {
    // Loading, page and next page are the model's only: without a model the list reads as not
    // loading with no next page, so a pull still asks for items and the footer asks for none.
    bool pagesByModelOnly = false;
    // addFooterRefreshView ends with the host's didAddFooterView.
    bool announcesFooter = true;
    // The header is made with its plain initialiser (no parameters, no finish message).
    bool plainHeader = false;
    // The header shows its finished state at the end of a load, then closes this much later.
    bool headerShowsFinished = true;
    double headerCloseDelay = 1.0;
    double footerCloseDelay = 0.2;
    // Only scroll events of the list itself feed the header and the footer.
    bool feedsOnlyItsOwnList = false;
};

// A list controller (table, storyboard table, grid and the list screens built on them): the
// one pull-to-refresh and load-more cycle, run by a KDListLoadCycle the controller owns. The
// controller answers its list, its model and its cycle; the header and footer delegate
// operations are answered here from the cycle. The operations below are virtual so screens can
// replace them; their default versions run the cycle's.
class KDListLoadHost : public RefreshTableHeaderDelegate
    , public RefreshTableHeaderLastUpdatedSource
    , public RefreshTableFooterDelegate
    , public RefreshTableFooterLastUpdatedSource
    , public KDLoadItemsHook
    , public KDResetLoadStateHook {
public:
    // The list the header and footer live in, if it is there (never loads a view).
    virtual std::shared_ptr<ui::ScrollView> listScrollView() = 0;
    // The screen's list model; null for controllers that page by their own fields.
    virtual std::shared_ptr<KDModel> listModel() const = 0;
    virtual KDListLoadCycle& loadCycle() = 0;
    virtual KDListLoadCycle const& loadCycle() const = 0;

    // The screen requests the current page here (the model's pageNumber, or pageNum).
    void loadItems() override { }
    // Run at the end of addFooterRefreshView (not for a grid, see KDListLoadSettings).
    virtual void didAddFooterView() { }
    // Run as page 1 is asked for again (a pull, or a refresh by code), before loadItems.
    virtual void firstPageRequested() { }

    // The header and the footer, each made once, then refreshing their last-update line.
    virtual void addHeaderRefreshView();
    virtual void addFooterRefreshView();
    // A refresh started by code: opens the header and asks for page 1, unless a load runs.
    virtual void startRefreshHeaderLoading();
    // The end of a refresh: not loading, and the header closes (see KDListLoadSettings).
    virtual void doneLoadingHeaderRefresh();
    // The end of a footer load: not loading, and the footer closes footerCloseDelay later.
    virtual void doneLoadingFooterRefresh();
    // Leaves the loading state: a screen still on top of its navigation ends its running load
    // as finished; otherwise the header and the footer are put back at once.
    void resetLoadState() override;

    void refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView& header) override;
    bool refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView& header) override;
    base::Date refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView& header) override;
    void RefreshTableFooterDidTriggerRefresh(RefreshTableFooterView& footer) override;
    bool RefreshTableFooterDataSourceIsLoading(RefreshTableFooterView& footer) override;
    base::Date RefreshTableFooterDataSourceLastUpdated(RefreshTableFooterView& footer) override;
};

// The refresh and paging state machine of a list controller. A release of the header asks for
// page 1 and a release of the footer for the next page, both through the host's loadItems;
// the screen ends every load with doneLoadingHeaderRefresh or doneLoadingFooterRefresh. No load
// starts while one runs. The paging state is the host's model (loading, pageNumber, hasNext)
// when it has one, else the cycle's own isLoading, pageNum and isNoMoreData.
//
// Owned by its controller (`owner`, which is also the host); holds the header and the footer
// weakly (the list owns them). Main thread only.
class KDListLoadCycle {
public:
    KDListLoadCycle(ui::ViewController& owner, KDListLoadHost& host, KDListLoadSettings settings = {});
    // Detaches the header and the footer from the controller.
    ~KDListLoadCycle();
    KDListLoadCycle(KDListLoadCycle const&) = delete;
    KDListLoadCycle& operator=(KDListLoadCycle const&) = delete;

    KDListLoadSettings const& settings() const { return m_settings; }

    void addHeaderRefreshView();
    void addFooterRefreshView();
    void startRefreshHeaderLoading();
    void doneLoadingHeaderRefresh();
    void doneLoadingFooterRefresh();
    void resetLoadState();
    void headerTriggered();
    void footerTriggered(RefreshTableFooterView& footer);
    // The list's scroll events, fed to the header and the footer.
    void scrolled(ui::ScrollView& scrollView);
    void endedDragging(ui::ScrollView& scrollView);

    // The model's loading when the host has a model, else isLoading.
    bool loadingNow() const;

    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool loading) { m_isLoading = loading; }
    int pageNum() const { return m_pageNum; }
    void setPageNum(int page) { m_pageNum = page; }
    bool isNoMoreData() const { return m_isNoMoreData; }
    void setIsNoMoreData(bool noMore) { m_isNoMoreData = noMore; }

    std::shared_ptr<RefreshTableHeaderView> refreshHeaderView() const { return m_header.lock(); }
    void setRefreshHeaderView(std::weak_ptr<RefreshTableHeaderView> header) { m_header = std::move(header); }
    std::shared_ptr<RefreshTableFooterView> refreshFooterView() const { return m_footer.lock(); }
    void setRefreshFooterView(std::weak_ptr<RefreshTableFooterView> footer) { m_footer = std::move(footer); }
    std::shared_ptr<RefreshTableHeaderViewParam> const& headerParam() const { return m_headerParam; }
    void setHeaderParam(std::shared_ptr<RefreshTableHeaderViewParam> param) { m_headerParam = std::move(param); }

private:
    // Marks a load running; false (nothing marked) when one runs or the cycle can't load.
    bool beginLoad();
    void endLoad();
    void requestFirstPage();

    ui::ViewController& m_owner;
    KDListLoadHost& m_host;
    KDListLoadSettings m_settings;
    std::weak_ptr<RefreshTableHeaderView> m_header;
    std::weak_ptr<RefreshTableFooterView> m_footer;
    std::shared_ptr<RefreshTableHeaderViewParam> m_headerParam;
    bool m_isLoading = false;
    // While a refresh started by code feeds its header: the header's release asks for nothing.
    bool m_startingRefresh = false;
    int m_pageNum = 0;
    bool m_isNoMoreData = false;
};

} // namespace kd
