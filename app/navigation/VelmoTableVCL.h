#pragma once

#include "app/navigation/ListScreenRows.h"
#include "framework/KDUI/KDTableViewCTL.h"
#include "framework/Network/KDErrorDescription.h"

#include <memory>

namespace app {

// The list screen shared with the sibling app: the app's list screen (QNTableVCL) on the
// framework's own page operations. Failures always use the page tip, a 401 ends quietly (no
// sign-in page), the router hand-over is the framework's and there are no analytics. On a
// tablet the view takes the landscape frame. Later pages go through the same next-page gate.
// Only a storyboard scene makes one. Main thread.
class VelmoTableVCL : public kd::KDTableViewCTL
    , public listrows::PagedScreen {
    BASE_CLASS(VelmoTableVCL)
public:
    static constexpr char const* loadMoreFailedText = "加载失败，点击重新加载";
    static constexpr char const* loadMoreFailedPadText = "加载失败，点击重试";

    static int loadMorePageSize() { return 1; }

    void initWithNibName(std::optional<std::string> nibName) override;
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void doneLoadingHeaderRefresh() override;
    bool resetLoadMoreItem(base::Value const& row);
    void resetLoadMoreState();
    void dealError(kd::KDErrorDescription const& error) override;
    void startRefreshHeaderLoading() override;
    void firstPageRequested() override;
    listrows::NextPageGate::List nextPageList() override;
    void addHeaderRefreshView() override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    void didNetworkError(base::Dictionary const& userInfo) override;
    void resetLoadState() override;
    std::shared_ptr<ui::ViewController> topViewController();

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override
    {
        return orientation == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return 2; }
    bool shouldAutorotate() override { return false; }

    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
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
    bool listCountsAsEmpty() const;

    std::shared_ptr<kd::KDErrorDescription> m_netErrorDescription;
    bool m_refreshFailing = false;
    ui::Point m_previousContentOffset;
    bool m_needShowLoadMore = false;
};

} // namespace app
