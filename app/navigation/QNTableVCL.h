#pragma once

#include "app/navigation/ListScreenRows.h"
#include "app/navigation/QNScreenOperations.h"
#include "framework/KDUI/KDTableViewCTL.h"
#include "framework/Network/KDErrorDescription.h"

#include <functional>
#include <memory>

namespace app {

// The base of the app's list screens: the framework's paged table screen in the app's look,
// with the end-of-refresh messages and delays, the load-more row (loads when shown or tapped,
// rolls its page back after a failure and waits for a tap), failed requests shown as a page tip,
// a text tip or the sign-in page (401), analytics page views and the router hand-over.
//
// Later pages asked for on their own go through a listrows::NextPageGate: a page that fails or
// adds nothing is followed by growing pauses, then by a row waiting for a tap.
//
// A subclass answers loadItems (the model's pageNumber), getLoadingRect, a model and a data
// source, and calls addHeaderRefreshView in viewDidLoad when it has a pull-down header; it ends
// a load with doneLoadingHeaderRefresh or resetLoadState, or dealError on failure. Main thread.
class QNTableVCL : public QNScreenOperations<kd::KDTableViewCTL, qnchrome::listScreenLook>
    , public listrows::PagedScreen {
    BASE_CLASS(QNTableVCL)
public:
    static constexpr char const* loadMoreFailedText = "加载失败，点击重新加载";

    static int loadMorePageSize() { return 1; }
    ~QNTableVCL() override;

    void viewDidLoad() override;

    // Ends a refresh: "刷新成功!" closing after 1.2 s, or "刷新失败!" after 0.2 s when the last
    // load failed since the previous successful one.
    void doneLoadingHeaderRefresh() override;
    // Puts a load-more row into its failed state: the page back by one (not below 1), waiting
    // for a tap. NO for any other row.
    virtual bool resetLoadMoreItem(base::Value const& row);
    // The first load-more row of the model's rows (of each section, for nested rows).
    virtual void resetLoadMoreState();
    void dealError(kd::KDErrorDescription const& error) override;
    void startRefreshHeaderLoading() override;
    // Page 1 again (a pull or a refresh by code): the next-page gate starts afresh.
    void firstPageRequested() override;

    // The list by its class name in the log, reloaded as a whole, its waiting row reading
    // loadMoreFailedText.
    listrows::NextPageGate::List nextPageList() override;
    void addHeaderRefreshView() override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    void didNetworkError(base::Dictionary const& userInfo) override;
    void resetLoadState() override;
    // How the list screens load their model: the page tip hidden, the in-page loading shown while
    // the model has no rows, then the model's load with `params`; `loaded` runs after a load (the
    // screen shows the rows, starting with finishModelLoad), a failure goes to dealError.
    void loadModel(base::Value const& params, std::function<void()> loaded);
    // After a load: the tips and the loading label gone, the load state reset, and the no-data
    // page tip when the model has no rows.
    void finishModelLoad();

    // The navigation controller's top screen, else what is presented, else the screen itself.
    std::shared_ptr<ui::ViewController> topViewController();

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override
    {
        return orientation == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return 2; }
    bool shouldAutorotate() override { return false; }

    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    // Scrolled back up: the bar shows; scrolled down by more than 44 points: it hides.
    virtual void hideAction(double current, double with);
    virtual void displayNavBar(bool) { }

    std::shared_ptr<kd::KDErrorDescription> const& netErrorDescription() const { return m_netErrorDescription; }
    void setNetErrorDescription(std::shared_ptr<kd::KDErrorDescription> error) { m_netErrorDescription = std::move(error); }
    ui::Point previousContentOffset() const { return m_previousContentOffset; }
    void setPreviousContentOffset(ui::Point offset) { m_previousContentOffset = offset; }
    bool needShowLoadMore() const { return m_needShowLoadMore; }
    void setNeedShowLoadMore(bool on) { m_needShowLoadMore = on; }

private:
    bool modelHasNoRows() const;

    std::shared_ptr<kd::KDErrorDescription> m_netErrorDescription;
    // Set while a failure ends the running load, so a refresh closing then says it failed.
    bool m_refreshFailing = false;
    ui::Point m_previousContentOffset;
    bool m_needShowLoadMore = false;
};

} // namespace app
