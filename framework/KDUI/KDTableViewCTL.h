#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDListLoadCycle.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TableViewStyle.h"

#include <memory>

namespace kd {

class KDTableViewDataSourceInterface;

// The base of the table screens. It joins the screen's table, its row data source object and
// the load cycle (KDListLoadCycle: pull-to-refresh header, load-more footer and paging state:
// the screen's model when it has one, else the controller's own isLoading, pageNum and
// isNoMoreData). The screen overrides loadItems; the header closes headerCloseDelay after a
// load ends, the footer footerCloseDelay after.
//
// The screen makes its table, sets tableView and makes the controller the table's delegate (the
// scroll callbacks feed the header and the footer; screens that override them call these).
// The table, the header and the footer are held weakly (the view tree owns them), the data
// source strongly; the table's own data source is set from it. Main thread only.
class KDTableViewCTL : public KDBaseViewCTL
    , public ui::TableViewDataSource
    , public ui::TableViewDelegate
    , public KDListLoadHost {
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
    KDTableViewCTL();
    ~KDTableViewCTL() override;

    void initWithNibName(std::optional<std::string> nibName) override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;
    void didReceiveMemoryWarning() override;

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

    std::shared_ptr<ui::ScrollView> listScrollView() override;
    std::shared_ptr<KDModel> listModel() const override { return model(); }
    KDListLoadCycle& loadCycle() override { return m_loadCycle; }
    KDListLoadCycle const& loadCycle() const override { return m_loadCycle; }

    std::shared_ptr<ui::TableView> tableView() const { return m_tableView.lock(); }
    // The table's frame (empty without a table): the loading area of the screens whose content is the table.
    ui::Rect tableFrame() const;
    void setTableView(std::weak_ptr<ui::TableView> table) { m_tableView = std::move(table); }
    std::shared_ptr<RefreshTableHeaderView> refreshHeaderView() const { return m_loadCycle.refreshHeaderView(); }
    void setRefreshHeaderView(std::weak_ptr<RefreshTableHeaderView> header) { m_loadCycle.setRefreshHeaderView(std::move(header)); }
    std::shared_ptr<RefreshTableFooterView> refreshFooterView() const { return m_loadCycle.refreshFooterView(); }
    void setRefreshFooterView(std::weak_ptr<RefreshTableFooterView> footer) { m_loadCycle.setRefreshFooterView(std::move(footer)); }
    std::shared_ptr<RefreshTableHeaderViewParam> const& refreshTableHeaderViewParam() const { return m_loadCycle.headerParam(); }
    void setRefreshTableHeaderViewParam(std::shared_ptr<RefreshTableHeaderViewParam> param) { m_loadCycle.setHeaderParam(std::move(param)); }
    // Nil until the view loads, then an empty array.
    base::Value& items() { return m_items; }
    void setItems(base::Value items) { m_items = std::move(items); }
    bool isLoading() const { return m_loadCycle.isLoading(); }
    void setIsLoading(bool loading) { m_loadCycle.setIsLoading(loading); }
    int pageSize() const { return m_pageSize; }
    void setPageSize(int size) { m_pageSize = size; }
    int pageNum() const { return m_loadCycle.pageNum(); }
    void setPageNum(int page) { m_loadCycle.setPageNum(page); }
    bool isNoMoreData() const { return m_loadCycle.isNoMoreData(); }
    void setIsNoMoreData(bool noMore) { m_loadCycle.setIsNoMoreData(noMore); }
    std::shared_ptr<KDTableViewDataSourceInterface> const& dataSource() const { return m_dataSource; }
    // Gives the table the object as its data source and reloads it.
    void setDataSource(std::shared_ptr<KDTableViewDataSourceInterface> dataSource);
    ui::TableViewStyle tableViewStyle() const { return m_tableViewStyle; }
    void setTableViewStyle(ui::TableViewStyle style) { m_tableViewStyle = style; }

private:
    std::weak_ptr<ui::TableView> m_tableView;
    KDListLoadCycle m_loadCycle;
    base::Value m_items;
    int m_pageSize = 0;
    std::shared_ptr<KDTableViewDataSourceInterface> m_dataSource;
    ui::TableViewStyle m_tableViewStyle = ui::TableViewStyle::Plain;
};

} // namespace kd
