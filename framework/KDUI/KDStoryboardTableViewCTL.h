#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDListLoadCycle.h"
#include "platform/ui/TableViewController.h"

#include <memory>

namespace kd {

class KDTableViewDataSourceInterface;

// The table list controller of screens laid out as table scenes of a storyboard: the same
// pull-to-refresh and load-more behaviour as KDTableViewCTL, on the table view controller's own
// table, without a list model or page chrome, through the same load cycle (KDListLoadCycle).
// Its paging state is always its own isLoading, pageNum and isNoMoreData. Its header is made
// with the plain initialiser: it tracks its states and moves the table's insets but draws
// nothing, unless it is of a class that builds its own look; at the end of a refresh it closes
// headerCloseDelay later, with no finish message. Only scroll events of the table itself feed
// the header and the footer, not those of scroll views inside its cells.
//
// The header and the footer are held weakly (the table owns them), the data source strongly.
// Until setDataSource gives the table its data source object, the table asks the controller,
// which answers no rows. Main thread only.
class KDStoryboardTableViewCTL : public ui::TableViewController
    , public KDListLoadHost {
    BASE_CLASS(KDStoryboardTableViewCTL)
public:
    static constexpr double headerCloseDelay = 0.2;

    KDStoryboardTableViewCTL();
    ~KDStoryboardTableViewCTL() override;

    void initWithNibName(std::optional<std::string> nibName) override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    void viewWillDisappear(bool animated) override;

    // The page parameters, as the routers hand them to any page.
    void assignParamDict(base::Value const& params) { m_paramDict = params; }
    base::Value const& paramDict() const { return m_paramDict; }

    void scrollToFirstRow();
    // Gives the table the object as its data source and reloads it.
    void setDataSource(std::shared_ptr<KDTableViewDataSourceInterface> dataSource);
    std::shared_ptr<KDTableViewDataSourceInterface> const& dataSource() const { return m_dataSource; }

    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;

    std::shared_ptr<ui::ScrollView> listScrollView() override;
    std::shared_ptr<KDModel> listModel() const override { return nullptr; }
    KDListLoadCycle& loadCycle() override { return m_loadCycle; }
    KDListLoadCycle const& loadCycle() const override { return m_loadCycle; }

    std::shared_ptr<RefreshTableHeaderView> refreshHeaderView() const { return m_loadCycle.refreshHeaderView(); }
    void setRefreshHeaderView(std::weak_ptr<RefreshTableHeaderView> header) { m_loadCycle.setRefreshHeaderView(std::move(header)); }
    std::shared_ptr<RefreshTableFooterView> refreshFooterView() const { return m_loadCycle.refreshFooterView(); }
    void setRefreshFooterView(std::weak_ptr<RefreshTableFooterView> footer) { m_loadCycle.setRefreshFooterView(std::move(footer)); }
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

private:
    // The table if its view is loaded; never loads it.
    std::shared_ptr<ui::TableView> loadedTable();

    KDListLoadCycle m_loadCycle;
    base::Value m_items;
    int m_pageSize = 0;
    std::shared_ptr<KDTableViewDataSourceInterface> m_dataSource;
    base::Value m_paramDict;
};

} // namespace kd
