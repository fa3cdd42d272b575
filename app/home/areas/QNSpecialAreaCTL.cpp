/*
 * Runs the envelope deal area's list screen. viewDidLoad makes the table when none exists,
 * installs a QNSpecialAreaModel, starts the first load and adds pull-to-refresh. Replies come back
 * through weakly bound callbacks: success goes to reloadTableData, which readies the load-more row
 * and sets a fresh data source, and failure reports the error and resets the load state. Displayed
 * rows have their tiles' tap targets wired to clickItem, which opens the deal detail with a sort
 * id counted from the row's reply page.
 */
#include "app/home/areas/QNSpecialAreaCTL.h"

#include "app/home/areas/QNSpecailAreaDataSource.h"
#include "app/home/areas/QNSpecialAreaDealListItemView.h"
#include "app/home/areas/QNSpecialAreaItem.h"
#include "app/home/areas/QNSpecialAreaListCell.h"
#include "app/home/areas/QNSpecialAreaModel.h"
#include "app/navigation/ListScreenRows.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/BindWeak.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

#include <algorithm>

namespace app {

std::shared_ptr<QNSpecialAreaModel> QNSpecialAreaCTL::areaModel() const
{
    // Null when the installed model is not a QNSpecialAreaModel.
    return std::dynamic_pointer_cast<QNSpecialAreaModel>(model());
}

void QNSpecialAreaCTL::viewDidLoad()
{
    auto root = view();
    if (!tableView()) {
        auto frame = root->frame();
        // The table fills the root view except bottomBarHeight at its foot and resizes with it.
        auto table = ui::TableView::create({ frame.x(), frame.y(), frame.width(), frame.height() - bottomBarHeight }, ui::TableViewStyle::Plain);
        table->setBackgroundColor(kd::colorWithHex(backgroundHex));
        table->setSeparatorStyle(ui::TableSeparatorStyle::None);
        table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        root->addSubview(table);
        setTableView(table);
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(base::sharedFrom(this)));
    }
    // The base setup runs after the table exists, so it finds the table set here.
    VelmoDealListVCL::viewDidLoad();
    root->setBackgroundColor(kd::colorWithHex(backgroundHex));
    // The model is installed before loadItems, which does nothing without one.
    setModel(QNSpecialAreaModel::create());
    loadItems();
    addHeaderRefreshView();
}

void QNSpecialAreaCTL::loadItems()
{
    auto const& screenModel = model();
    if (!screenModel)
        return;
    qnHidePageTip();
    qnShowPageLoading(false);
    // The full-page loading view shows only when no rows are there yet; a refresh keeps the list
    // visible.
    if (screenModel->items().empty())
        showPageLoading(true);
    screenModel->setLoading(true);
    // The callbacks hold the controller only weakly, so a reply does not keep a closed screen
    // alive.
    std::weak_ptr<QNSpecialAreaCTL> weak = std::static_pointer_cast<QNSpecialAreaCTL>(shared_from_this());
    screenModel->loadItems(
        base::Value {},
        base::bindWeak(weak, [](auto const& self, base::Value const&) {
            self->reloadTableData();
        }),
        base::bindWeak(weak, [](auto const& self, kd::KDErrorDescription const& error) {
            self->dealError(error);
            self->showPageLoading(false);
            self->resetLoadState();
        }));
}

void QNSpecialAreaCTL::reloadTableData()
{
    // Keeps the controller alive until the method ends, even if a step below releases its last
    // other owner.
    auto protector = base::sharedFrom(this);
    qnHidePageTip();
    qnShowPageLoading(false);
    showPageLoading(false);
    resetLoadState();
    auto const& screenModel = model();
    if (!screenModel)
        return;
    // The row is readied: shown, it asks for the next page, unless the next-page gate holds it
    // after pages that brought nothing.
    for (auto const& row : screenModel->items()) {
        if (auto loadMore = row.objectAs<VelmoLoadMoreItem>()) {
            loadMore->loading = false;
            loadMore->waitForLoading = false;
            loadMore->text = VelmoDealListModel::loadMoreText;
            if (auto table = tableView())
                table->reloadData();
        }
    }
    if (screenModel->items().empty())
        qnShowPageTip(std::nullopt, std::nullopt, 5);
    // A new data source over the model's current rows on every reload.
    setDataSource(QNSpecailAreaDataSource::create(screenModel->items()));
}

void QNSpecialAreaCTL::resetLoadStateSupper()
{
    // Outside the area container the header goes back to its default state at once.
    auto parent = parentViewController();
    // The container is recognised by class name through the registry, so any subclass of it counts
    // too.
    bool const inContainer = parent && base::ClassRegistry::shared().isSubclass(parent->className(), containerClass);
    listrows::endTableLoad(*this, inContainer, [this] { doneLoadingHeaderRefresh(); });
}

void QNSpecialAreaCTL::resetLoadState()
{
    auto protector = base::sharedFrom(this);
    resetLoadStateSupper();
    auto const& screenModel = model();
    // The all-loaded tip shows only when there is no next page, the list is not empty and its
    // first row is an area item.
    showAllLoadedTip(screenModel && !screenModel->hasNext() && !screenModel->items().empty()
            && screenModel->items().front().objectAs<QNSpecialAreaItem>(),
        footerHeight);
}

void QNSpecialAreaCTL::resetLoadMoreState()
{
    auto const& screenModel = model();
    if (!screenModel)
        return;
    // Searches top-level rows and rows nested inside arrays, stopping at the first load-more row
    // found.
    for (auto const& row : screenModel->items()) {
        if (row.isArray()) {
            for (auto const& inner : row.array()) {
                if (resetLoadMoreItem(inner))
                    return;
            }
            continue;
        }
        if (resetLoadMoreItem(row))
            return;
    }
}

bool QNSpecialAreaCTL::resetLoadMoreItem(base::Value const& row)
{
    auto loadMore = listrows::loadMoreItemOf(row);
    auto const& screenModel = model();
    if (!loadMore || !screenModel)
        return false;
    // Back one page, the row free: shown, it asks for the failed page again as the next-page
    // gate allows (at once after a first failure, then after pauses, then on a tap).
    screenModel->setPageNumber(std::max(1, screenModel->pageNumber() - 1));
    loadMore->loading = false;
    loadMore->waitForLoading = false;
    loadMore->text = VelmoDealListModel::loadMoreText;
    if (auto table = tableView())
        table->reloadData();
    return true;
}

listrows::NextPageGate::List QNSpecialAreaCTL::nextPageList()
{
    auto list = VelmoDealListVCL::nextPageList();
    // Names this list in the next-page gate.
    list.name = "envelope area";
    return list;
}

ui::Rect QNSpecialAreaCTL::getLoadingRect()
{
    return tableFrame();
}

void QNSpecialAreaCTL::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path)
{
    VelmoDealListVCL::tableViewWillDisplayCellForRowAtIndexPath(table, cell, path);
    auto* row = dynamic_cast<QNSpecialAreaListCell*>(&cell);
    if (!row)
        return;
    // Each time a row is displayed, every tile's tap target is wired to this controller again, so
    // reused cells tap through it too.
    for (auto const& tile : row->itemViews())
        attachTileTap(tile->maskButton());
}

void QNSpecialAreaCTL::clickItem(ui::Button& sender)
{
    // Only a button whose superview is a deal tile opens anything; any other sender is ignored.
    auto tile = std::dynamic_pointer_cast<QNSpecialAreaDealListItemView>(sender.superview());
    if (!tile || !model())
        return;
    // The sort id counts from the page of the tile's row, found through the enclosing cell.
    int rowPage = 0;
    // When the tile's row item is not found, the page stays 0.
    if (auto row = listrows::cellItemOf(*tile).objectAs<QNSpecialAreaItem>())
        rowPage = row->pageNumber;
    openDealPage(std::dynamic_pointer_cast<VelmoDealVo>(tile->userData()), sortIdOf(sender, rowPage));
}

void QNSpecialAreaCTL::openDealPage(std::shared_ptr<VelmoDealVo> const& deal, int sortId)
{
    if (!deal)
        return;
    // The detail request: the deal object, where it was opened from and the sort id as a decimal
    // string, e.g. 7 becomes "7".
    base::Dictionary params {
        { "_standard_identifier", "VelmoDealDetail@VelmoDealDetailWebVCL" },
        { "deal", base::Value(std::static_pointer_cast<base::Object>(deal)) },
        { "pageFrom", dealDetailFrom() },
        { "sortId", base::format("%d", sortId) },
    };
    QNForwardSingleton::sharedInstance()->openDealDetailPage(base::Value(std::move(params)));
}

} // namespace app
