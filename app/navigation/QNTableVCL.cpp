/*
 * Implements the app's list-screen base over the framework table screen: styling at load, ending
 * loads and header refreshes, routing failures to tips, the sign-in page or a failed load-more
 * row, loading the model, and hiding the bar while scrolling. dealError sets m_refreshFailing only
 * around resetLoadState, so the refresh that closes inside it reports failure, and it keeps the
 * error until the next pull. The offset recorded at drag start is what hideAction compares later
 * scroll positions against.
 */
#include "app/navigation/QNTableVCL.h"

#include "app/navigation/ListScreenRows.h"
#include "app/navigation/QNForwardSingleton.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDTableViewDataSource.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDNetworkApiAdapter.h"
#include "platform/base/BindWeak.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ThreadCheck.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace app {

namespace {

// The list must scroll this many points below the drag-start offset before the bar hides: from a
// start of y = 100, it hides once y passes 144.
constexpr double hidingBarDistance = 44;

} // namespace

QNTableVCL::~QNTableVCL()
{
    // Drops any notification observation registered for this screen, so none is delivered to it
    // after destruction.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void QNTableVCL::viewDidLoad()
{
    KDTableViewCTL::viewDidLoad();
    view()->setBackgroundColor(kd::colorWithHex(0xF05044));
    if (auto table = tableView())
        table->setSeparatorStyle(ui::TableSeparatorStyle::None);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    qnResetStyleForIOS7();
}

void QNTableVCL::doneLoadingHeaderRefresh()
{
    BASE_ASSERT_MAIN_THREAD();
    setIsLoading(false);
    if (auto const& screenModel = model())
        screenModel->setLoading(false);
    listrows::finishHeaderRefresh(refreshHeaderView(), tableView(), m_refreshFailing);
}

bool QNTableVCL::resetLoadMoreItem(base::Value const& row)
{
    // Rows that are not load-more rows leave the table untouched; only a changed row leads to a
    // full reload.
    if (!listrows::failLoadMoreItem(model().get(), row, loadMoreFailedText))
        return false;
    if (auto table = tableView())
        table->reloadData();
    return true;
}

void QNTableVCL::resetLoadMoreState()
{
    if (auto const& screenModel = model())
        listrows::resetFirstLoadMoreRows(screenModel->items(), [this](base::Value const& row) { return resetLoadMoreItem(row); });
}

bool QNTableVCL::modelHasNoRows() const
{
    auto const& screenModel = model();
    return !screenModel || screenModel->items().empty();
}

void QNTableVCL::dealError(kd::KDErrorDescription const& error)
{
    BASE_ASSERT_MAIN_THREAD();
    // Holds a strong reference for the whole call, since the steps below can release the screen's
    // last owner.
    auto protector = base::sharedFrom(this);
    auto const failure = listrows::classify(error, !modelHasNoRows());
    qnShowPageLoading(false);
    // A refresh that ends here ends as failed; the error is kept for the subclass as well.
    m_refreshFailing = true;
    // The flag is true only while resetLoadState runs, which ends in doneLoadingHeaderRefresh;
    // clearing it right after keeps later successful refreshes from reporting failure.
    resetLoadState();
    m_refreshFailing = false;
    m_netErrorDescription = std::make_shared<kd::KDErrorDescription>(error);
    nextPageGate().failed();
    // A 401 skips every tip and opens the sign-in page instead.
    if (failure.unauthorised) {
        QNForwardSingleton::sharedInstance()->openLoginPage({});
        return;
    }

    // Left empty when page tips are turned off, so showTableFailure has no way to show one.
    std::function<void(int)> pageTip;
    if (enableShowPageTip())
        pageTip = [this](int tipType) { qnShowPageTip(std::nullopt, std::nullopt, tipType); };
    listrows::showTableFailure(*this, failure, error, pageTip, m_needShowLoadMore, [this] { resetLoadMoreState(); });
}

void QNTableVCL::startRefreshHeaderLoading()
{
    m_netErrorDescription.reset();
    KDTableViewCTL::startRefreshHeaderLoading();
}

void QNTableVCL::firstPageRequested()
{
    nextPageGate().reset();
}

listrows::NextPageGate::List QNTableVCL::nextPageList()
{
    return listrows::NextPageGate::List::reloading(className(), tableView(), loadMoreFailedText);
}

void QNTableVCL::addHeaderRefreshView()
{
    listrows::addTableRefreshHeader(*this);
}

void QNTableVCL::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path)
{
    KDTableViewCTL::tableViewWillDisplayCellForRowAtIndexPath(table, cell, path);
    listrows::tableLoadMoreRowShown(*this, *this, cell);
}

void QNTableVCL::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    KDTableViewCTL::tableViewDidSelectRowAtIndexPath(table, path);
    listrows::tableLoadMoreRowTapped(*this, *this, table, path);
}

void QNTableVCL::didNetworkError(base::Dictionary const& userInfo)
{
    BASE_ASSERT_MAIN_THREAD();
    auto protector = base::sharedFrom(this);
    resetLoadState();
    qnHideLoadingView();
    hideLoadingView();
    auto request = userInfo.get("request").objectAs<kd::KDASIFormDataRequest>();
    dealError(*kd::KDBaseNetworkApi::getErrorDescription(request));
    qnHideLoadingView();
}

void QNTableVCL::resetLoadState()
{
    // The framework ends its load state and calls back into doneLoadingHeaderRefresh to close the
    // header.
    listrows::endTableLoad(*this, [this] { doneLoadingHeaderRefresh(); });
}

void QNTableVCL::loadModel(base::Value const& params, std::function<void()> loaded)
{
    auto const& screenModel = model();
    if (!screenModel)
        return;
    qnHidePageTip();
    // Hidden first, then shown only for an empty model, so reloading a list that already has rows
    // shows no in-page loading.
    qnShowPageLoading(false);
    if (screenModel->items().empty())
        qnShowPageLoading(true);
    // The model's callbacks hold only a weak pointer, so a screen closed mid-load is neither kept
    // alive nor called; `loaded` runs only while the screen still exists.
    std::weak_ptr<QNTableVCL> weak = std::static_pointer_cast<QNTableVCL>(shared_from_this());
    screenModel->loadItems(
        params,
        [weak, loaded = std::move(loaded)](base::Value const&) {
            if (weak.lock() && loaded)
                loaded();
        },
        base::bindWeak(weak, [](auto const& self, kd::KDErrorDescription const& error) {
            self->dealError(error);
        }));
}

void QNTableVCL::finishModelLoad()
{
    qnHidePageTip();
    qnShowPageLoading(false);
    resetLoadState();
    if (modelHasNoRows())
        qnShowPageTip(std::nullopt, std::nullopt, 5);
}

std::shared_ptr<ui::ViewController> QNTableVCL::topViewController()
{
    // A shake screen alone on its stack would be asked for its selected screen, which no screen
    // answers; its own top is used.
    return listrows::topScreen(*this);
}

void QNTableVCL::scrollViewWillBeginDragging(ui::ScrollView& scrollView)
{
    KDTableViewCTL::scrollViewWillBeginDragging(scrollView);
    m_previousContentOffset = scrollView.contentOffset();
}

void QNTableVCL::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    KDTableViewCTL::scrollViewDidScroll(scrollView);
    auto table = tableView();
    // Only this screen's own table drives the bar; other scroll views reporting here are ignored.
    if (table.get() != &scrollView)
        return;
    // A list shorter than the view never hides or shows the bar through scrolling.
    if (scrollView.contentSize().height >= view()->frame().height()) {
        double const y = scrollView.contentOffset().y;
        hideAction(y, y);
    }
}

void QNTableVCL::hideAction(double current, double with)
{
    // With a drag started at y = 100, y = 90 shows the bar, y = 150 hides it (150 > 144), and y =
    // 120 leaves it as it is.
    if (m_previousContentOffset.y > current)
        displayNavBar(true);
    else if (m_previousContentOffset.y + hidingBarDistance < with)
        displayNavBar(false);
}

} // namespace app
