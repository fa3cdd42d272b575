/*
 * A list screen whose loads end through resetLoadState, which ends in doneLoadingHeaderRefresh. On
 * failure, dealError raises m_refreshFailing for just that call, so the header refresh is finished
 * as a failed one. Load-more rows, the next-page gate and the failure tips are handed to the
 * listrows helpers with this screen as their PagedScreen. Scrolling the own table past a threshold
 * shows or hides the bar through displayNavBar, which does nothing here.
 */
#include "app/navigation/VelmoTableVCL.h"

#include "app/navigation/ListScreenRows.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

namespace app {

namespace {

// Points the table must scroll down past the offset where the drag began before the bar is hidden.
constexpr double scrollToHideBarDistance = 44;

} // namespace

void VelmoTableVCL::initWithNibName(std::optional<std::string> nibName)
{
    KDTableViewCTL::initWithNibName(std::move(nibName));
    setHidesBottomBarWhenPushed(true);
}

void VelmoTableVCL::loadView()
{
    KDTableViewCTL::loadView();
    // The landscape frame is taken once, from the view frame the base loadView leaves.
    if (kd::isPad())
        setViewRectPad(kd::padLandscapeFrame(view()->frame()));
}

void VelmoTableVCL::viewDidLayoutSubviews()
{
    KDTableViewCTL::viewDidLayoutSubviews();
    auto const pad = viewRectPad();
    // In portrait there is no landscape frame (the empty rectangle): the view keeps its own
    // rather than shrinking to nothing.
    if (!kd::isPad() || pad.isEmpty())
        return;
    view()->setFrame(pad);
    // The view ends at the origin with the landscape size.
    view()->setFrame({ 0, 0, pad.width(), pad.height() });
}

void VelmoTableVCL::viewDidLoad()
{
    KDTableViewCTL::viewDidLoad();
    view()->setBackgroundColor(kd::colorWithHex(0xE63955));
    if (auto table = tableView())
        table->setSeparatorStyle(ui::TableSeparatorStyle::None);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    resetStyleForIOS7();
    if (auto navigator = kdNavigatorView())
        navigator->setTitleColor(ui::Color::redColor());
}

void VelmoTableVCL::viewWillAppear(bool animated)
{
    KDTableViewCTL::viewWillAppear(animated);
    viewWillAppearDeal(animated);
}

void VelmoTableVCL::doneLoadingHeaderRefresh()
{
    // Both the screen and its model stop loading before the header is finished; m_refreshFailing
    // tells the helper whether this end is a failure.
    setIsLoading(false);
    if (auto const& screenModel = model())
        screenModel->setLoading(false);
    listrows::finishHeaderRefresh(refreshHeaderView(), tableView(), m_refreshFailing);
}

bool VelmoTableVCL::resetLoadMoreItem(base::Value const& row)
{
    // The text depends on the device. The table is reloaded only when the helper accepted the row,
    // and true tells the caller it did.
    if (!listrows::failLoadMoreItem(model().get(), row, kd::isPad() ? loadMoreFailedPadText : loadMoreFailedText))
        return false;
    if (auto table = tableView())
        table->reloadData();
    return true;
}

void VelmoTableVCL::resetLoadMoreState()
{
    if (auto const& screenModel = model())
        listrows::resetFirstLoadMoreRows(screenModel->items(), [this](base::Value const& row) { return resetLoadMoreItem(row); });
}

bool VelmoTableVCL::modelHasNoRows() const
{
    auto const& screenModel = model();
    // A missing model counts as an empty list.
    return !screenModel || screenModel->items().empty();
}

void VelmoTableVCL::dealError(kd::KDErrorDescription const& error)
{
    // Holds a strong reference so the screen outlives the callbacks below.
    auto protector = base::sharedFrom(this);
    // Whether rows already exist is measured before the load state is reset.
    auto const failure = listrows::classify(error, !modelHasNoRows());
    showPageLoading(false);
    // True only for the resetLoadState call, so doneLoadingHeaderRefresh passes a failure; reset
    // right after so later ends are normal.
    m_refreshFailing = true;
    resetLoadState();
    m_refreshFailing = false;
    // Kept until the next header refresh starts.
    m_netErrorDescription = std::make_shared<kd::KDErrorDescription>(error);
    // The gate hears of the failure even when the unauthorised case returns next.
    nextPageGate().failed();
    // Shared screens never open the sign-in page.
    if (failure.unauthorised)
        return;
    listrows::showTableFailure(
        *this, failure, error, [this](int tipType) { showPageTip(std::nullopt, std::nullopt, tipType); }, m_needShowLoadMore,
        [this] { resetLoadMoreState(); });
}

void VelmoTableVCL::startRefreshHeaderLoading()
{
    // Cleared before the base starts, so a new refresh begins without the old error.
    m_netErrorDescription.reset();
    KDTableViewCTL::startRefreshHeaderLoading();
}

void VelmoTableVCL::firstPageRequested()
{
    // Each first-page request starts the next-page gate afresh.
    nextPageGate().reset();
}

listrows::NextPageGate::List VelmoTableVCL::nextPageList()
{
    return listrows::NextPageGate::List::reloading(className(), tableView(), kd::isPad() ? loadMoreFailedPadText : loadMoreFailedText);
}

void VelmoTableVCL::addHeaderRefreshView()
{
    listrows::addTableRefreshHeader(*this);
}

void VelmoTableVCL::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path)
{
    KDTableViewCTL::tableViewWillDisplayCellForRowAtIndexPath(table, cell, path);
    listrows::tableLoadMoreRowShown(*this, *this, cell);
}

void VelmoTableVCL::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    KDTableViewCTL::tableViewDidSelectRowAtIndexPath(table, path);
    listrows::tableLoadMoreRowTapped(*this, *this, table, path);
}

void VelmoTableVCL::didNetworkError(base::Dictionary const& userInfo)
{
    auto protector = base::sharedFrom(this);
    // The load state ends and the loading view goes before the base handles the error.
    resetLoadState();
    hideLoadingView();
    KDTableViewCTL::didNetworkError(userInfo);
}

void VelmoTableVCL::resetLoadState()
{
    listrows::endTableLoad(*this, [this] { doneLoadingHeaderRefresh(); });
}

std::shared_ptr<ui::ViewController> VelmoTableVCL::topViewController()
{
    return listrows::topScreen(*this);
}

void VelmoTableVCL::scrollViewWillBeginDragging(ui::ScrollView& scrollView)
{
    KDTableViewCTL::scrollViewWillBeginDragging(scrollView);
    m_previousContentOffset = scrollView.contentOffset();
}

void VelmoTableVCL::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    KDTableViewCTL::scrollViewDidScroll(scrollView);
    // Only the own table counts, and only when its content is at least as tall as the view: a
    // shorter list never moves the bar.
    if (tableView().get() != &scrollView || scrollView.contentSize().height < view()->frame().height())
        return;
    double const y = scrollView.contentOffset().y;
    hideAction(y, y);
}

void VelmoTableVCL::hideAction(double current, double with)
{
    // With a drag starting at y 100, scrolling to 90 shows the bar, to 150 (past 144) hides it,
    // and anything from 100 to 144 leaves it as it is.
    if (m_previousContentOffset.y > current)
        displayNavBar(true);
    else if (m_previousContentOffset.y + scrollToHideBarDistance < with)
        displayNavBar(false);
}

} // namespace app
