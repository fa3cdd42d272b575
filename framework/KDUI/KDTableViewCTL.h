#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/RefreshTableFooterView.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "platform/ui/TableView.h"

#include <memory>

namespace kd {

class KDTableViewDataSourceInterface;

// The base of the table screens. It joins the screen's table, its row data source object, the
// pull-to-refresh header and the load-more footer, and the paging state: the screen's model
// (loading, pageNumber, hasNext) when it has one, else the controller's own isLoading, pageNum
// and isNoMoreData. A release of the header asks for page 1 and a release of the footer for the
// next page, both through the one hook loadItems, which the screen overrides; the screen ends
// every load with doneLoadingHeaderRefresh or doneLoadingFooterRefresh, which close the header
// (after headerCloseDelay) or the footer (after footerCloseDelay). No load starts while one runs.
//
// The screen makes its table, sets tableView and makes the controller the table's delegate (the
// scroll callbacks feed the header and the footer; screens that override them call these).
// The table, the header and the footer are held weakly (the view tree owns them), the data
// source strongly; the table's own data source is set from it. Main thread only.
class KDTableViewCTL : public KDBaseViewCTL
    , public ui::TableViewDataSource
    , public ui::TableViewDelegate
    , public RefreshTableHeaderDelegate
    , public RefreshTableHeaderLastUpdatedSource
    , public RefreshTableFooterDelegate
    , public RefreshTableFooterLastUpdatedSource
    , public KDLoadItemsHook
    , public KDResetLoadStateHook {
    BASE_CLASS(KDTableViewCTL)
public:
    static constexpr double refreshViewHeight = 65;
    static constexpr double headerWidth = 300;
    static constexpr double footerWidth = 320;
    // Where a new footer waits, far below any content, until the first scroll places it.
    static constexpr double footerParkedY = 3320;
    static constexpr double headerCloseDelay = 1.0;
    static constexpr double footerCloseDelay = 0.2;

    static std::shared_ptr<KDTableViewCTL> create(base::Value const& params = {}) { return makeWithParams<KDTableViewCTL>(params); }
    ~KDTableViewCTL() override;

    void initWithNibName(std::optional<std::string> nibName) override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;
    void didReceiveMemoryWarning() override;

    // The screen requests the current page here (the model's pageNumber, or pageNum).
    void loadItems() override { }
    // Run at the end of addFooterRefreshView.
    virtual void didAddFooterView() { }

    // The header (made once, with refreshTableHeaderViewParam) and the footer (made once, parked
    // at footerParkedY); both then refresh their last-update line.
    virtual void addHeaderRefreshView();
    virtual void addFooterRefreshView();
    // A refresh started by code: opens the header and asks for page 1, unless a load runs.
    virtual void startRefreshHeaderLoading();
    // The end of a refresh: not loading, the header shows its finish message and closes
    // headerCloseDelay later.
    virtual void doneLoadingHeaderRefresh();
    // The end of a footer load: not loading, the footer closes footerCloseDelay later.
    virtual void doneLoadingFooterRefresh();
    // Leaves the loading state: a screen still on top of its navigation ends its running load
    // as finished; otherwise the header and the footer are put back at once.
    void resetLoadState() override;
    // Row 0 at the top, unless the table is pulled down or holds fewer than 2 rows.
    void scrollToFirstRow();

    // ui::TableViewDataSource: the data source object feeds the table, never the controller.
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::TableCell> tableViewCellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return nullptr; }
    // The row height the cell class answers for the row's object, when the table's data source
    // is a KDTableViewDataSource; 44 otherwise.
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

    // Feed the header while the table is pulled below its top and the footer while it is
    // pushed past its bottom; neither while the other is loading.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;

    void refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView& header) override;
    bool refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView& header) override;
    base::Date refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView& header) override;
    void RefreshTableFooterDidTriggerRefresh(RefreshTableFooterView& footer) override;
    bool RefreshTableFooterDataSourceIsLoading(RefreshTableFooterView& footer) override;
    base::Date RefreshTableFooterDataSourceLastUpdated(RefreshTableFooterView& footer) override;

    std::shared_ptr<ui::TableView> tableView() const { return m_tableView.lock(); }
    void setTableView(std::weak_ptr<ui::TableView> table) { m_tableView = std::move(table); }
    std::shared_ptr<RefreshTableHeaderView> refreshHeaderView() const { return m_refreshHeaderView.lock(); }
    void setRefreshHeaderView(std::weak_ptr<RefreshTableHeaderView> header) { m_refreshHeaderView = std::move(header); }
    std::shared_ptr<RefreshTableFooterView> refreshFooterView() const { return m_refreshFooterView.lock(); }
    void setRefreshFooterView(std::weak_ptr<RefreshTableFooterView> footer) { m_refreshFooterView = std::move(footer); }
    std::shared_ptr<RefreshTableHeaderViewParam> const& refreshTableHeaderViewParam() const { return m_refreshTableHeaderViewParam; }
    void setRefreshTableHeaderViewParam(std::shared_ptr<RefreshTableHeaderViewParam> param) { m_refreshTableHeaderViewParam = std::move(param); }
    // Nil until the view loads, then an empty array.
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
    std::shared_ptr<KDTableViewDataSourceInterface> const& dataSource() const { return m_dataSource; }
    // Gives the table the object as its data source and reloads it.
    void setDataSource(std::shared_ptr<KDTableViewDataSourceInterface> dataSource);
    ui::TableViewStyle tableViewStyle() const { return m_tableViewStyle; }
    void setTableViewStyle(ui::TableViewStyle style) { m_tableViewStyle = style; }

private:
    // The model's loading when the screen has a model, else isLoading.
    bool loadingNow() const;

    std::weak_ptr<ui::TableView> m_tableView;
    std::weak_ptr<RefreshTableHeaderView> m_refreshHeaderView;
    std::weak_ptr<RefreshTableFooterView> m_refreshFooterView;
    std::shared_ptr<RefreshTableHeaderViewParam> m_refreshTableHeaderViewParam;
    base::Value m_items;
    bool m_isLoading = false;
    int m_pageSize = 0;
    int m_pageNum = 0;
    bool m_isNoMoreData = false;
    std::shared_ptr<KDTableViewDataSourceInterface> m_dataSource;
    ui::TableViewStyle m_tableViewStyle = ui::TableViewStyle::Plain;
};

} // namespace kd
