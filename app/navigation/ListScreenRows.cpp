/*
 * Carries out the rules that list screens share for load-more rows and refreshes: how a load-more
 * row coming into view or being tapped moves the model to its next page, how a load ends or fails,
 * and how the pull-down header is made and closed. The table helpers join loadMoreRowShown and
 * loadMoreRowTapped with a screen's PagedScreen. Its NextPageGate is told before each later page
 * is asked for, and it judges that page the next time the list wants to page. The gate keeps the
 * pending page, the fruitless count, a running pause and the wait-for-tap flag, and clears them
 * whenever it follows another model or is reset. Delayed header work locks weak references, and
 * the gate cancels its pause when it is destroyed.
 */
#include "app/navigation/ListScreenRows.h"

#include "app/navigation/QNScreenChrome.h"
#include "app/views/list/VelmoLoadMoreCell.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "app/views/list/VelmoRefreshTableHeaderView.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDModel.h"
#include "framework/KDUI/KDTableViewCTL.h"
#include "framework/KDUI/KDTableViewCell.h"
#include "framework/KDUI/KDTableViewDataSource.h"
#include "framework/KDUI/RefreshTableFooterView.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDErrorDescription.h"
#include "framework/Network/KDNetworkApiAdapter.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <algorithm>
#include <utility>

namespace app::listrows {

namespace {

// The top inset of a table whose pull-down header is open. endTableLoad ends a refresh only when
// the inset equals this exactly.
constexpr double openHeaderInset = 60.0;

} // namespace

std::shared_ptr<VelmoLoadMoreItem> loadMoreItemOf(base::Value const& row)
{
    return row.isObject() ? row.objectAs<VelmoLoadMoreItem>() : nullptr;
}

base::Value cellItemOf(ui::View const& view)
{
    // The walk starts at the parent, so a view that is itself a cell is not matched. The nearest
    // enclosing KDTableViewCell wins.
    for (auto holder = view.superview(); holder; holder = holder->superview())
        if (auto cell = std::dynamic_pointer_cast<kd::KDTableViewCell>(holder))
            return cell->item();
    return {};
}

bool failLoadMoreItem(kd::KDModel* model, base::Value const& row, char const* text)
{
    auto item = loadMoreItemOf(row);
    if (!item)
        return false;
    if (model)
        model->setPageNumber(std::max(1, model->pageNumber() - 1));
    item->loading = false;
    // A waiting row makes loadMoreRowShown return Waiting, so only a tap asks again.
    item->waitForLoading = true;
    item->text = text;
    return true;
}

void resetFirstLoadMoreRows(base::Array const& rows, std::function<bool(base::Value const&)> const& reset)
{
    // A copy: resetting reloads the list, which may rebuild the model's rows.
    auto const walked = rows;
    for (auto const& row : walked) {
        // A top-level row that is not a list stops the whole walk once reset takes it. Inside a
        // section, only that section's walk stops, and the next section is still offered.
        if (!row.isArray()) {
            if (reset(row))
                return;
            continue;
        }
        for (auto const& element : row.array()) {
            if (reset(element))
                break;
        }
    }
}

RowShown loadMoreRowShown(kd::KDModel& model, std::shared_ptr<VelmoLoadMoreItem> const& row,
    std::function<bool(std::shared_ptr<VelmoLoadMoreItem> const&)> const& mayAsk)
{
    auto& item = *row;
    // A model that is already loading makes the row show the loading text, even when the row did
    // not start that load.
    if (model.loading()) {
        item.text = qnchrome::loadingText;
        item.loading = true;
    }
    if (item.loading || item.waitForLoading)
        return RowShown::Waiting;
    if (!model.hasNext())
        return RowShown::Idle;
    // The gate is asked only while the model is idle. It may set the row's state itself (held
    // loading, or waiting for a tap), so the caller gets Waiting.
    if (!model.loading() && mayAsk && !mayAsk(row))
        return RowShown::Waiting;
    item.loading = true;
    if (model.loading())
        return RowShown::Waiting;
    // The screen's next load uses the page stepped here. For example, page 2 becomes 3 and
    // LoadNext tells the caller to ask for it.
    model.setLoading(true);
    model.setPageNumber(model.pageNumber() + 1);
    return RowShown::LoadNext;
}

bool loadMoreRowTapped(kd::KDModel* model, VelmoLoadMoreItem& item, std::function<void()> const& reload)
{
    // The text is set before the reload, so the redrawn row already reads as loading.
    item.text = qnchrome::loadingText;
    if (reload)
        reload();
    item.waitForLoading = false;
    // A row that is already loading returns NO, so the page is not stepped twice. Its waiting
    // state is still cleared above.
    if (item.loading)
        return false;
    item.loading = true;
    if (model) {
        model->setLoading(true);
        model->setPageNumber(model->pageNumber() + 1);
    }
    return true;
}

void finishHeaderRefresh(std::shared_ptr<kd::RefreshTableHeaderView> const& header, std::shared_ptr<ui::ScrollView> const& list, bool failed)
{
    if (!header)
        return;
    // On success, the header enters the finished state and closes after 1.2 s. On failure, only
    // the message is set and the header closes after 0.2 s.
    double delay = successCloseDelay;
    if (failed) {
        header->setFinishMessage(refreshFailedText);
        delay = failureCloseDelay;
    } else {
        // The header shows its finish message as it enters the finished state.
        header->setFinishMessage(refreshSucceededText);
        header->setState(kd::RefreshFinished);
    }
    // If the header or the list is gone when the delay ends, nothing is closed.
    base::RunLoop::main().postDelayed(delay, [weakHeader = std::weak_ptr(header), weakList = std::weak_ptr(list)] {
        auto header = weakHeader.lock();
        auto list = weakList.lock();
        if (header && list)
            header->nuvoRefreshScrollViewDataSourceDidFinishedLoading(*list);
    });
}

Failure classify(kd::KDErrorDescription const& error, bool hasRows)
{
    Failure failure;
    // A network status of 0 gives a failure with no message and tip type 0. The banner shows only
    // when rows are already on screen.
    bool const reachable = kd::KDNetworkApiAdapter::sharedInstance().networkStatus() != 0;
    if (!reachable) {
        if (hasRows)
            qnchrome::showNoNetworkBanner();
        return failure;
    }
    failure.message = qnchrome::unstableNetworkText;
    // Codes of 500 and up give tip type 2, and 404 gives type 3, both with the server-trouble
    // text. 401 keeps the unstable-network text and type 0 but sets unauthorised. Any other code
    // gives type 4 with the unstable-network text; for example, 503 gives type 2.
    if (error.errorCode >= 500) {
        failure.tipType = 2;
        failure.message = qnchrome::serverTroubleText;
    } else if (error.errorCode == 404) {
        failure.tipType = 3;
        failure.message = qnchrome::serverTroubleText;
    } else if (error.errorCode == 401) {
        failure.unauthorised = true;
    } else {
        failure.tipType = 4;
    }
    return failure;
}

void endTableLoad(kd::KDTableViewCTL& screen, std::function<void()> const& doneRefresh)
{
    // The screen counts as in front when the top screen's class is registered as a subclass of
    // this screen's class.
    auto top = topScreen(screen);
    endTableLoad(screen, top && base::ClassRegistry::shared().isSubclass(top->className(), screen.className()), doneRefresh);
}

void endTableLoad(kd::KDTableViewCTL& screen, bool inFront, std::function<void()> const& doneRefresh)
{
    // Keeps the screen alive while doneRefresh and the resets below run.
    auto protector = base::sharedFrom(&screen);
    auto const& model = screen.model();
    auto table = screen.tableView();
    if (inFront) {
        // doneRefresh runs only for a running page-1 load whose header is open (inset top exactly
        // 60). A later page's load leaves the header as it is.
        if (model && model->loading() && model->pageNumber() < 2 && table && table->contentInset().top == openHeaderInset)
            doneRefresh();
    } else if (auto header = screen.refreshHeaderView(); header && table) {
        header->resetToDefaultState(*table);
    }
    // These run whether or not the screen is in front: the screen, its footer and the model all
    // stop loading.
    screen.setIsLoading(false);
    if (auto footer = screen.refreshFooterView())
        footer->setIsLoading(false);
    if (model)
        model->setLoading(false);
}

void showTableFailure(kd::KDTableViewCTL& screen, Failure const& failure, kd::KDErrorDescription const& error,
    std::function<void(int tipType)> const& pageTip, bool failedRowOnFirstPage, std::function<void()> const& resetLoadMore)
{
    auto const& model = screen.model();
    bool const modelEmpty = !model || model->items().empty();
    bool listEmpty = modelEmpty;
    if (auto const& source = screen.dataSource()) {
        // A data source that is not a KDTableViewDataSource counts as not empty, so such a screen
        // gets the page tip only through the model check below.
        auto const* rows = dynamic_cast<kd::KDTableViewDataSource const*>(source.get());
        listEmpty = rows && rows->items().empty();
    }
    auto const& ownRows = screen.items();
    // Own items that are not an array, or that hold at most one row, count as few.
    bool const fewOwnRows = !ownRows.isArray() || ownRows.count() <= 1;
    if (fewOwnRows && (listEmpty || modelEmpty)) {
        if (pageTip)
            pageTip(failure.tipType);
        else if (failure.message)
            kd::showTextTip(screen, *failure.message);
    } else {
        int const page = model ? model->pageNumber() : 1;
        // A failed later page resets the load-more row to its failed state. A failed page 1 on a
        // list with rows shows only the text, unless failedRowOnFirstPage is set.
        if (page != 1 || failedRowOnFirstPage)
            resetLoadMore();
        else if (failure.message)
            kd::showTextTip(screen, *failure.message);
    }
    // Codes of 10001 and up also get the fail tip with the server's message, on top of whatever
    // was shown above.
    if (error.errorCode >= 10001)
        kd::showFailTip(screen, error.errorMessage.value_or(""));
}

void addTableRefreshHeader(kd::KDTableViewCTL& screen)
{
    auto header = screen.refreshHeaderView();
    // The header is made only once, at y = -refreshViewHeight above the content, so it shows on a
    // pull. Every call still refreshes its last-update line.
    if (!header) {
        auto made = VelmoRefreshTableHeaderView::create(
            { 0, -kd::KDTableViewCTL::refreshViewHeight, kd::KDTableViewCTL::headerWidth, kd::KDTableViewCTL::refreshViewHeight });
        made->setDelegate(base::weakFrom(&screen));
        screen.setRefreshHeaderView(made);
        if (auto table = screen.tableView())
            table->addSubview(made);
        made->setActivityStyle(ui::ActivityIndicatorStyle::Gray);
        header = made;
    }
    header->refreshLastUpdatedDate();
}

void tableLoadMoreRowShown(kd::KDTableViewCTL& screen, PagedScreen& paged, ui::TableCell& cell)
{
    auto* loadMore = dynamic_cast<VelmoLoadMoreCell*>(&cell);
    auto const& model = screen.model();
    auto item = loadMore ? loadMoreItemOf(loadMore->object()) : nullptr;
    // Any cell other than a VelmoLoadMoreCell holding a load-more item is ignored, as is a screen
    // without a model.
    if (!item || !model)
        return;
    auto const shown = loadMoreRowShown(*model, item, [&](auto const& row) { return paged.mayAskNextPage(*model, row); });
    if (shown == RowShown::Waiting) {
        // The row may have been held or set waiting for a tap: the cell shows its state.
        cell.setNeedsLayout();
        return;
    }
    if (shown == RowShown::LoadNext) {
        // The gate records the stepped page and the shown count before loadItems, so the next
        // judgement can compare entries.
        auto protector = base::sharedFrom(&screen);
        paged.askingNextPage(*model);
        screen.loadItems();
    }
}

void tableLoadMoreRowTapped(kd::KDTableViewCTL& screen, PagedScreen& paged, ui::TableView& table, ui::IndexPath path)
{
    auto* loadMore = dynamic_cast<VelmoLoadMoreCell*>(table.cellForRowAtIndexPath(path).get());
    auto item = loadMore ? loadMoreItemOf(loadMore->object()) : nullptr;
    auto const& model = screen.model();
    if (!item)
        return;
    // The gate hears the tap first, ending any pause and any wait for a tap, so the row is free to
    // step the page.
    if (model)
        paged.nextPageRowTapped(*model, *item);
    // A row that was already loading asks for nothing more. The reload shows the loading text at
    // once.
    if (!loadMoreRowTapped(model.get(), *item, [&table] { table.reloadData(); }))
        return;
    auto protector = base::sharedFrom(&screen);
    if (model)
        paged.askingNextPage(*model);
    screen.loadItems();
}

std::size_t shownRowCount(base::Array const& rows)
{
    // Nested arrays are counted by their elements, recursively, and load-more items count zero.
    // For example, [shop, [shop, shop], loadMore] gives 3.
    std::size_t shown = 0;
    for (auto const& row : rows) {
        if (row.isArray())
            shown += shownRowCount(row.array());
        else if (!loadMoreItemOf(row))
            ++shown;
    }
    return shown;
}

double NextPageGate::pauseAfter(int fruitless)
{
    // Worked values: fruitless 0 or 1 gives 0, 2 gives 2 s, 3 gives 4 s, 4 gives 8 s, and 6
    // doubles to 32, which is capped at 30.
    if (fruitless < 2)
        return 0;
    double pause = firstPause;
    for (int n = 2; n < fruitless && pause < pauseCap; ++n)
        pause *= 2;
    return std::min(pause, pauseCap);
}

std::size_t PagedScreen::shownEntryCount(kd::KDModel const& model) const
{
    return shownRowCount(model.items());
}

bool PagedScreen::mayAskNextPage(kd::KDModel const& model, std::shared_ptr<VelmoLoadMoreItem> const& row)
{
    return m_nextPageGate.mayAskNext(
        model, row, [this, &model] { return shownEntryCount(model); }, [this] { return nextPageList(); });
}

NextPageGate::~NextPageGate()
{
    endPause();
}

void NextPageGate::follow(kd::KDModel const& model)
{
    // The same model, still alive, is kept. A different address, or a model that was shared and
    // has since expired, restarts the gate.
    if (m_model == &model && !(m_modelShared && m_modelAlive.expired()))
        return;
    reset();
    m_model = &model;
    m_modelAlive = model.weak_from_this();
    // A model never owned by a shared pointer cannot be seen to expire, so only its address is
    // compared.
    m_modelShared = !m_modelAlive.expired();
}

void NextPageGate::reset()
{
    endPause();
    m_pending.reset();
    m_lastFailed = false;
    m_fruitless = 0;
    m_waitingForTap = false;
}

void NextPageGate::endPause()
{
    // A token of 0 means no pause is running.
    if (m_pauseToken)
        base::RunLoop::main().cancel(m_pauseToken);
    m_pauseToken = 0;
}

bool NextPageGate::judge(kd::KDModel const& model, std::size_t shown)
{
    // A verdict is given only when a later page was asked for and has finished loading. Otherwise
    // the count stays as it is.
    if (!m_pending || model.loading())
        return false;
    // For example, if the page was asked with 20 entries shown and 20 are still shown, fruitless
    // goes up by one. With 25 shown, it returns to 0.
    bool const added = shown > m_pending->shown;
    m_judgedPage = m_pending->page;
    m_pending.reset();
    if (added) {
        m_fruitless = 0;
        m_lastFailed = false;
        return false;
    }
    ++m_fruitless;
    return true;
}

bool NextPageGate::mayAskNext(kd::KDModel const& model, std::shared_ptr<VelmoLoadMoreItem> const& row, std::function<std::size_t()> const& shown,
    std::function<List()> const& list)
{
    follow(model);
    // While a pause runs, no page is asked for, and the row keeps reading as loading.
    if (m_pauseToken) {
        if (row)
            row->loading = true;
        return false;
    }
    bool const fruitlessNow = m_pending && !model.loading() && judge(model, shown());
    auto const outcome = [&](std::string const& name) {
        return base::format("%@: page %d %@ %d times in a row", name, m_judgedPage, m_lastFailed ? "failed" : "added no rows", m_fruitless);
    };
    // From four fruitless loads in a row, or once the gate is already waiting, the row waits for a
    // tap with the list's wait text. The log line and list() run only when that state is entered.
    if (m_waitingForTap || m_fruitless >= fruitlessBeforeTap) {
        if (!m_waitingForTap) {
            auto const spoken = list();
            base::logLine(outcome(spoken.name) + "; the row waits for a tap");
            m_waitText = spoken.waitText;
            m_waitingForTap = true;
        }
        if (row) {
            row->loading = false;
            row->waitForLoading = true;
            row->text = m_waitText;
        }
        return false;
    }
    // A page not judged fruitless just now may be asked for at once.
    if (!fruitlessNow)
        return true;
    double const pause = pauseAfter(m_fruitless);
    // After the first fruitless load the pause is 0, so the next page is asked for at once.
    if (pause <= 0)
        return true;
    auto const spoken = list();
    base::logLine(outcome(spoken.name) + base::format("; asked again in %g s", pause));
    if (row)
        row->loading = true;
    // Captures this directly; the destructor cancels the callback through endPause. The token is
    // cleared first, so the row shown after the reload can ask.
    m_pauseToken = base::RunLoop::main().postDelayed(pause, [this, held = std::weak_ptr(row), reload = spoken.reload] {
        m_pauseToken = 0;
        // Free again: shown (now, by the reload, or later by scrolling) the row asks.
        if (auto freed = held.lock())
            freed->loading = false;
        if (reload)
            reload();
    });
    return false;
}

void NextPageGate::tapped(kd::KDModel const& model, std::size_t shown, VelmoLoadMoreItem& row)
{
    follow(model);
    // Judging on a tap counts a fruitless page too, so the count keeps rising while taps bring
    // nothing.
    judge(model, shown);
    if (m_pauseToken)
        row.loading = false;
    endPause();
    m_waitingForTap = false;
}

void NextPageGate::asking(kd::KDModel const& model, std::size_t shown)
{
    follow(model);
    // Records the page number, already stepped by the caller, with the shown count. The failed
    // flag stays clear until failed() marks it.
    m_pending = Pending { model.pageNumber(), shown };
    m_lastFailed = false;
}

std::shared_ptr<ui::ViewController> topScreen(ui::ViewController& screen)
{
    auto navigation = screen.navigationController();
    // The navigation's top screen wins. Otherwise comes the modal of the navigation controller (or
    // of the screen itself), then its presented screen on system 5.0 and up.
    if (navigation && navigation->topViewController())
        return navigation->topViewController();
    std::shared_ptr<ui::ViewController> base = navigation ? std::shared_ptr<ui::ViewController>(navigation)
                                                          : std::static_pointer_cast<ui::ViewController>(base::sharedFrom(&screen));
    if (auto presented = base->modalViewController())
        return presented;
    if (auto presented = screen.presentedViewController(); presented && kd::isSystemVersionAtLeast("5.0"))
        return presented;
    return base;
}

} // namespace app::listrows
