#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/RefreshTableFooterView.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "platform/ui/TableViewController.h"

#include <memory>

namespace kd {

class KDTableViewDataSourceInterface;

// The table list controller of screens laid out as table scenes of a storyboard: the same
// pull-to-refresh and load-more behaviour as KDTableViewCTL, on the table view controller's own
// table, without a list model or page chrome. Its paging state is always its own isLoading,
// pageNum and isNoMoreData. A release of the header asks for page 1 and a release of the footer
// for the next page through loadItems; the screen ends every load with doneLoadingHeaderRefresh
// or doneLoadingFooterRefresh. Only scroll events of the table itself feed the header and the
// footer, not those of scroll views inside its cells.
//
// The header and the footer are held weakly (the table owns them), the data source strongly.
// Until setDataSource gives the table its data source object, the table asks the controller,
// which answers no rows. Main thread only.
class KDStoryboardTableViewCTL : public ui::TableViewController
    , public RefreshTableHeaderDelegate
    , public RefreshTableHeaderLastUpdatedSource
    , public RefreshTableFooterDelegate
    , public RefreshTableFooterLastUpdatedSource
    , public KDLoadItemsHook
    , public KDResetLoadStateHook {
    BASE_CLASS(KDStoryboardTableViewCTL)
public:
    static constexpr double headerCloseDelay = 0.2;

    ~KDStoryboardTableViewCTL() override;

    void initWithNibName(std::optional<std::string> nibName) override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    void viewWillDisappear(bool animated) override;

    // The page parameters, as the routers hand them to any page.
    void assignParamDict(base::Value const& params) { m_paramDict = params; }
    base::Value const& paramDict() const { return m_paramDict; }

    // The screen requests page pageNum here.
    void loadItems() override { }
    // Run at the end of addFooterRefreshView.
    virtual void didAddFooterView() { }

    // A header made once with the plain initialiser: it tracks its states and moves the table's
    // insets but draws nothing, unless it is of a class that builds its own look.
    virtual void addHeaderRefreshView();
    virtual void addFooterRefreshView();
    virtual void startRefreshHeaderLoading();
    // Not loading, and the header closes headerCloseDelay later, with no finish message.
    virtual void doneLoadingHeaderRefresh();
    // Not loading, and the footer closes KDTableViewCTL::footerCloseDelay later.
    virtual void doneLoadingFooterRefresh();
    void resetLoadState() override;
    void scrollToFirstRow();
    // Gives the table the object as its data source and reloads it.
    void setDataSource(std::shared_ptr<KDTableViewDataSourceInterface> dataSource);
    std::shared_ptr<KDTableViewDataSourceInterface> const& dataSource() const { return m_dataSource; }

    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;

    void refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView& header) override;
    bool refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView&) override { return m_isLoading; }
    base::Date refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView& header) override;
    void RefreshTableFooterDidTriggerRefresh(RefreshTableFooterView& footer) override;
    bool RefreshTableFooterDataSourceIsLoading(RefreshTableFooterView&) override { return m_isLoading; }
    base::Date RefreshTableFooterDataSourceLastUpdated(RefreshTableFooterView& footer) override;

    std::shared_ptr<RefreshTableHeaderView> refreshHeaderView() const { return m_refreshHeaderView.lock(); }
    void setRefreshHeaderView(std::weak_ptr<RefreshTableHeaderView> header) { m_refreshHeaderView = std::move(header); }
    std::shared_ptr<RefreshTableFooterView> refreshFooterView() const { return m_refreshFooterView.lock(); }
    void setRefreshFooterView(std::weak_ptr<RefreshTableFooterView> footer) { m_refreshFooterView = std::move(footer); }
    base::Value& items() { return m_items; }
    void setItems(base::Value items) { m_items = std::move(items); }
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool loading) { m_isLoading = loading; }
    int pageSize() const { return m_pageSize; }
    void setPageSize(int size) { m_pageSize = size; }
    int pageNum() const { return m_pageNum; }
    void setPageNum(int page) { m_pageNum = page; }
    bool isNoMoreData() const { return m_isNoMoreData; }
    void setIsNoMoreData(bool noMore) { m_isNoMoreData = noMore; }

private:
    // The table if its view is loaded; never loads it.
    std::shared_ptr<ui::TableView> loadedTable();

    std::weak_ptr<RefreshTableHeaderView> m_refreshHeaderView;
    std::weak_ptr<RefreshTableFooterView> m_refreshFooterView;
    base::Value m_items;
    bool m_isLoading = false;
    int m_pageSize = 0;
    int m_pageNum = 0;
    bool m_isNoMoreData = false;
    std::shared_ptr<KDTableViewDataSourceInterface> m_dataSource;
    base::Value m_paramDict;
};

} // namespace kd
