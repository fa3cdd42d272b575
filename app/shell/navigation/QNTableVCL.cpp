/*
 * Drives a paged, pull-to-refresh table screen. loadModel asks the screen model for rows, and a
 * failure goes to dealError, which ends any refresh as failed through resetLoadState and then
 * either shows a full-page tip, shows a text tip, re-arms the load-more row or opens the login
 * page. A load-more row starts the next page when it is shown or tapped: it raises the model's
 * page number, marks the model loading and calls loadItems, and resetLoadMoreItem steps the page
 * back if that load fails. m_refreshFailing is set only around the resetLoadState call in
 * dealError, so doneLoadingHeaderRefresh can tell a failed refresh from a successful one. Scroll
 * offsets are compared with the offset at drag start to show or hide the navigation bar.
 */
#include "app/shell/navigation/QNTableVCL.h"

#include "app/shell/navigation/QNForwardSingleton.h"
#include "app/views/list/VelmoLoadMoreCell.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "app/views/list/VelmoRefreshTableHeaderView.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDTableViewDataSource.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDNetworkApiAdapter.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/NavigationController.h"

namespace app {

namespace {

// The table's top inset while the refresh header is open; resetLoadState treats exactly this value
// as a first-page refresh still under way.
constexpr double openHeaderInset = 60.0;
// How far the content must move down past the drag-start offset before the navigation bar hides.
constexpr double hidingBarDistance = 44;

// Rows are values; a row that is not an object yields null.
std::shared_ptr<VelmoLoadMoreItem> loadMoreItemOf(base::Value const& row)
{
    return row.isObject() ? row.objectAs<VelmoLoadMoreItem>() : nullptr;
}

} // namespace

QNTableVCL::~QNTableVCL()
{
    // Unregisters from every notification so that none is delivered to this object after it is
    // gone.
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

// Ends a header refresh. It clears the loading flags on the screen and the model, sets the
// header's finish message and closes the header after a delay. After a failure (m_refreshFailing)
// the header gets only the failed text and the failure delay; after a success it also enters the
// finished state and uses the success delay.
void QNTableVCL::doneLoadingHeaderRefresh()
{
    setIsLoading(false);
    if (auto const& screenModel = model())
        screenModel->setLoading(false);
    auto header = refreshHeaderView();
    double delay = successCloseDelay;
    if (m_refreshFailing) {
        if (header)
            header->setFinishMessage(refreshFailedText);
        delay = failureCloseDelay;
    } else if (header) {
        // The header shows its finish message as it enters the finished state.
        header->setFinishMessage(refreshSucceededText);
        header->setState(kd::RefreshFinished);
    }
    if (!header)
        return;
    // The header and the table are captured weakly so that neither is kept alive by the delay; if
    // either is gone, the close step is skipped.
    base::RunLoop::main().postDelayed(delay, [weakHeader = std::weak_ptr(header), weakTable = std::weak_ptr(tableView())] {
        auto header = weakHeader.lock();
        auto table = weakTable.lock();
        if (header && table)
            header->nuvoRefreshScrollViewDataSourceDidFinishedLoading(*table);
    });
}

// Rolls back a failed page load on a load-more row. The model's page number goes back one but
// never below 1 (page 3 becomes 2, page 1 stays 1). The item is then left waiting for a tap and
// shows the failed text. Returns false and changes nothing when the row holds no load-more item.
bool QNTableVCL::resetLoadMoreItem(base::Value const& row)
{
    auto item = loadMoreItemOf(row);
    if (!item)
        return false;
    if (auto const& screenModel = model())
        screenModel->setPageNumber(std::max(1, screenModel->pageNumber() - 1));
    item->loading = false;
    item->waitForLoading = true;
    item->text = loadMoreFailedText;
    if (auto table = tableView())
        table->reloadData();
    return true;
}

// Finds a load-more item among the model's rows, including rows nested in arrays, and resets it. A
// match at the top level ends the whole search; a match inside an array ends only that array's
// scan, so later rows are still searched.
void QNTableVCL::resetLoadMoreState()
{
    auto const& screenModel = model();
    if (!screenModel)
        return;
    auto const rows = screenModel->items();
    for (auto const& row : rows) {
        if (!row.isArray()) {
            if (resetLoadMoreItem(row))
                return;
            continue;
        }
        for (auto const& element : row.array()) {
            if (resetLoadMoreItem(element))
                break;
        }
    }
}

// True when there is no model, as well as when the model has no rows.
bool QNTableVCL::modelHasNoRows() const
{
    auto const& screenModel = model();
    return !screenModel || screenModel->items().empty();
}

// Emptiness is judged by the data source's own rows when the data source is a
// KDTableViewDataSource, and by the model when there is no data source; any other kind of data
// source never counts as empty.
bool QNTableVCL::listCountsAsEmpty() const
{
    auto const& source = dataSource();
    if (!source)
        return modelHasNoRows();
    if (auto const* rows = dynamic_cast<kd::KDTableViewDataSource const*>(source.get()))
        return rows->items().empty();
    return false;
}

void QNTableVCL::dealError(kd::KDErrorDescription const& error)
{
    // Holds a strong reference to this screen for the whole method.
    auto protector = base::sharedFrom(this);
    std::optional<std::string> message = qnchrome::unstableNetworkText;
    // A network status of 0 is taken to mean the network cannot be reached.
    bool const reachable = kd::KDNetworkApiAdapter::sharedInstance().networkStatus() != 0;
    // Offline, no text tip is shown; the banner appears only when rows are already on screen,
    // because an empty page gets the page tip below.
    if (!reachable) {
        message.reset();
        if (!modelHasNoRows())
            qnchrome::showNoNetworkBanner();
    }
    qnShowPageLoading(false);
    // A refresh that ends here ends as failed; the error is kept for the subclass as well.
    m_refreshFailing = true;
    // resetLoadState can reach doneLoadingHeaderRefresh, which reads the flag to show the failed
    // message; the flag is cleared right after so that later refreshes end as successful.
    resetLoadState();
    m_refreshFailing = false;
    m_netErrorDescription = std::make_shared<kd::KDErrorDescription>(error);

    // The page-tip kind, left at 0 when offline. For example, 503 gives 2 with the server text,
    // 404 gives 3 with the server text, 401 opens the login page and shows nothing, and 400 gives
    // 4 and keeps the unstable-network text.
    int tipType = 0;
    if (reachable) {
        if (error.errorCode >= 500) {
            tipType = 2;
            message = qnchrome::serverTroubleText;
        } else if (error.errorCode == 404) {
            tipType = 3;
            message = qnchrome::serverTroubleText;
        } else if (error.errorCode == 401) {
            QNForwardSingleton::sharedInstance()->openLoginPage({});
            return;
        } else {
            tipType = 4;
        }
    }

    // The page counts as empty when the controller's own items are not an array or hold at most
    // one entry, and the data source or the model has no rows. An empty page gets the page tip
    // when that is enabled; otherwise it gets the message as a text tip, if there is one.
    bool const fewOwnRows = !items().isArray() || items().count() <= 1;
    if (fewOwnRows && (listCountsAsEmpty() || modelHasNoRows())) {
        if (enableShowPageTip())
            qnShowPageTip(std::nullopt, std::nullopt, tipType);
        else if (message)
            kd::showTextTip(*this, *message);
    } else {
        // With rows on screen, a failure past page 1 (or with m_needShowLoadMore set) goes back to
        // the load-more row, while a failure on page 1 only shows the text.
        int const page = model() ? model()->pageNumber() : 1;
        if (page != 1 || m_needShowLoadMore)
            resetLoadMoreState();
        else if (message)
            kd::showTextTip(*this, *message);
    }
    // Codes from 10001 up also show the error's own message as a fail tip, or an empty string when
    // the error has none. This runs whichever branch above was taken, but never after a 401.
    if (error.errorCode >= 10001)
        kd::showFailTip(*this, error.errorMessage.value_or(""));
}

void QNTableVCL::startRefreshHeaderLoading()
{
    // Clears the last error before a new header refresh starts, so the stored error only ever
    // belongs to the latest failure.
    m_netErrorDescription.reset();
    KDTableViewCTL::startRefreshHeaderLoading();
}

// Creates the refresh header once, just above the table's content (its y is minus its own height),
// with this screen as a weak delegate. Later calls only update its last-updated date.
void QNTableVCL::addHeaderRefreshView()
{
    auto header = refreshHeaderView();
    if (!header) {
        auto made = VelmoRefreshTableHeaderView::create({ 0, -refreshViewHeight, headerWidth, refreshViewHeight });
        made->setDelegate(base::weakFrom(this));
        setRefreshHeaderView(made);
        if (auto table = tableView())
            table->addSubview(made);
        made->setActivityStyle(ui::ActivityIndicatorStyle::Gray);
        header = made;
    }
    header->refreshLastUpdatedDate();
}

// Load-more rows that come into view drive paging. While the model is loading, the row shows the
// loading text. An idle row that is not waiting for a tap starts the next page when the model has
// one. The model's loading flag keeps several such rows from sending more than one request during
// a single load.
void QNTableVCL::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path)
{
    KDTableViewCTL::tableViewWillDisplayCellForRowAtIndexPath(table, cell, path);
    auto* loadMore = dynamic_cast<VelmoLoadMoreCell*>(&cell);
    auto const& screenModel = model();
    if (!loadMore || !screenModel)
        return;
    auto item = loadMoreItemOf(loadMore->object());
    if (!item)
        return;
    if (screenModel->loading()) {
        item->text = qnchrome::loadingText;
        item->loading = true;
    }
    if (!item->loading && !item->waitForLoading && screenModel->hasNext()) {
        item->loading = true;
        // The item is marked loading even when the model is already loading, so that it does not
        // try again the next time it is shown.
        if (!screenModel->loading()) {
            screenModel->setLoading(true);
            screenModel->setPageNumber(screenModel->pageNumber() + 1);
            auto protector = base::sharedFrom(this);
            loadItems();
        }
    }
}

// A tap on a load-more row shows the loading text and clears waitForLoading. It then starts the
// next page unless the item is already loading, which also re-enables automatic loading after a
// failure.
void QNTableVCL::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    KDTableViewCTL::tableViewDidSelectRowAtIndexPath(table, path);
    auto* loadMore = dynamic_cast<VelmoLoadMoreCell*>(table.cellForRowAtIndexPath(path).get());
    auto item = loadMore ? loadMoreItemOf(loadMore->object()) : nullptr;
    if (!item)
        return;
    item->text = qnchrome::loadingText;
    table.reloadData();
    item->waitForLoading = false;
    if (item->loading)
        return;
    item->loading = true;
    if (auto const& screenModel = model()) {
        screenModel->setLoading(true);
        screenModel->setPageNumber(screenModel->pageNumber() + 1);
    }
    auto protector = base::sharedFrom(this);
    loadItems();
}

// Handles a failed-request notification: the request stored under "request" in userInfo supplies
// the error description passed to dealError. The custom loading view is hidden both before and
// after dealError.
void QNTableVCL::didNetworkError(base::Dictionary const& userInfo)
{
    auto protector = base::sharedFrom(this);
    resetLoadState();
    qnHideLoadingView();
    hideLoadingView();
    auto request = userInfo.get("request").objectAs<kd::KDASIFormDataRequest>();
    dealError(*kd::KDBaseNetworkApi::getErrorDescription(request));
    qnHideLoadingView();
}

// Ends every loading state. When the screen on top is of this screen's class or a subclass, an
// open first-page header refresh (model loading, page below 2, inset exactly openHeaderInset) is
// finished through doneLoadingHeaderRefresh. When another screen is on top, the header just goes
// back to its default state with no message.
void QNTableVCL::resetLoadState()
{
    auto protector = base::sharedFrom(this);
    auto const& screenModel = model();
    auto table = tableView();
    auto top = topViewController();
    if (top && base::ClassRegistry::shared().isSubclass(top->className(), className())) {
        if (screenModel && screenModel->loading() && screenModel->pageNumber() < 2 && table
            && table->contentInset().top == openHeaderInset)
            doneLoadingHeaderRefresh();
    } else if (auto header = refreshHeaderView(); header && table) {
        header->resetToDefaultState(*table);
    }
    setIsLoading(false);
    if (auto footer = refreshFooterView())
        footer->setIsLoading(false);
    if (screenModel)
        screenModel->setLoading(false);
}

// Starts a model load. It hides any page tip and shows the full-page loading state only when the
// model has no rows yet. Success calls loaded and failure calls dealError, but both are skipped
// once this screen is gone, because the callbacks hold it only weakly. With no model nothing
// happens, and loaded is never called.
void QNTableVCL::loadModel(base::Value const& params, std::function<void()> loaded)
{
    auto const& screenModel = model();
    if (!screenModel)
        return;
    qnHidePageTip();
    qnShowPageLoading(false);
    if (screenModel->items().empty())
        qnShowPageLoading(true);
    std::weak_ptr<QNTableVCL> weak = std::static_pointer_cast<QNTableVCL>(shared_from_this());
    screenModel->loadItems(
        params,
        [weak, loaded = std::move(loaded)](base::Value const&) {
            if (weak.lock() && loaded)
                loaded();
        },
        [weak](kd::KDErrorDescription const& error) {
            if (auto self = weak.lock())
                self->dealError(error);
        });
}

// After a successful load, clears the tips and loading states and shows page-tip kind 5 when the
// model has no rows.
void QNTableVCL::finishModelLoad()
{
    qnHidePageTip();
    qnShowPageLoading(false);
    resetLoadState();
    if (modelHasNoRows())
        qnShowPageTip(std::nullopt, std::nullopt, 5);
}

// Returns the screen in front. That is the navigation stack's top when there is one. Otherwise it
// is a modal on the navigation controller (or on this screen when there is no navigation
// controller). Failing that, on system 5.0 or later, it is what this screen presents. Otherwise it
// is the navigation controller or this screen itself.
std::shared_ptr<ui::ViewController> QNTableVCL::topViewController()
{
    auto navigation = navigationController();
    if (navigation && navigation->topViewController()) {
        // A shake screen alone on its stack would be asked for its selected screen, which no
        // screen answers; its own top is used.
        return navigation->topViewController();
    }
    std::shared_ptr<ui::ViewController> base = navigation ? std::shared_ptr<ui::ViewController>(navigation)
                                                          : std::static_pointer_cast<ui::ViewController>(base::sharedFrom(this));
    if (auto presented = base->modalViewController())
        return presented;
    if (auto presented = presentedViewController(); presented && kd::isSystemVersionAtLeast("5.0"))
        return presented;
    return base;
}

void QNTableVCL::scrollViewWillBeginDragging(ui::ScrollView& scrollView)
{
    KDTableViewCTL::scrollViewWillBeginDragging(scrollView);
    // The drag-start offset is the reference that hideAction compares against.
    m_previousContentOffset = scrollView.contentOffset();
}

void QNTableVCL::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    KDTableViewCTL::scrollViewDidScroll(scrollView);
    auto table = tableView();
    if (table.get() != &scrollView)
        return;
    // Only the table's own scrolling counts, and only when its content is at least as tall as the
    // view, so shorter content never moves the bar.
    if (scrollView.contentSize().height >= view()->frame().height()) {
        double const y = scrollView.contentOffset().y;
        hideAction(y, y);
    }
}

// Scrolling above the drag-start offset shows the bar, and scrolling more than hidingBarDistance
// below it hides the bar; anything in between changes nothing. Example: with a drag starting at y
// 100, y 90 shows the bar, y 150 hides it and y 130 does neither.
void QNTableVCL::hideAction(double current, double with)
{
    if (m_previousContentOffset.y > current)
        displayNavBar(true);
    else if (m_previousContentOffset.y + hidingBarDistance < with)
        displayNavBar(false);
}

} // namespace app
