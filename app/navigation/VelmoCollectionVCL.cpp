/*
 * Implements the grid list screen: it registers the load-more cell, closes header refreshes, and
 * asks for the next page when the load-more item is shown or tapped. setDataSource makes this
 * screen the delegate of a VelmoCollectionView2DataSource. Shown and tapped items pass through
 * listrows, which decides whether to wait, load or do nothing; in both paths askingNextPage
 * precedes loadItems, so the next-page gate sees the request. dealError records the failure, tells
 * the gate, and picks either a tip or the failed load-more item.
 */
#include "app/navigation/VelmoCollectionVCL.h"

#include "app/navigation/ListScreenRows.h"
#include "app/views/list/VelmoLoadMoreCollectionCell.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDModel.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/ui/CollectionView.h"

namespace app {

void VelmoCollectionVCL::viewDidLoad()
{
    KDCollectionViewCTL::viewDidLoad();
    if (auto collection = collectionView()) {
        collection->setBackgroundColor(kd::colorWithHex(0xF0F0F0));
        // The load-more cell class is registered under the reuse identifier
        // "VelmoLoadMoreCollectionCell".
        collection->registerClass(VelmoLoadMoreCollectionCell::staticClassName(), "VelmoLoadMoreCollectionCell");
    }
}

void VelmoCollectionVCL::doneLoadingHeaderRefresh()
{
    if (auto const& screenModel = model())
        screenModel->setLoading(false);
    // Only a failure of this refresh ends it as failed: the error kept from an earlier load
    // stays until a refresh by code, and a pull doesn't clear it.
    listrows::finishHeaderRefresh(refreshHeaderView(), collectionView(), m_refreshFailing);
}

void VelmoCollectionVCL::startRefreshHeaderLoading()
{
    m_netErrorDescription.reset();
    KDCollectionViewCTL::startRefreshHeaderLoading();
}

void VelmoCollectionVCL::firstPageRequested()
{
    nextPageGate().reset();
}

listrows::NextPageGate::List VelmoCollectionVCL::nextPageList()
{
    return listrows::NextPageGate::List::reloading(className(), collectionView(), loadMoreFailedText);
}

void VelmoCollectionVCL::setDataSource(std::shared_ptr<ui::CollectionViewDataSource> dataSource)
{
    KDCollectionViewCTL::setDataSource(dataSource);
    // Only a data source of that grid type gets this screen as its delegate; any other is set
    // without one.
    if (auto grid = std::dynamic_pointer_cast<VelmoCollectionView2DataSource>(dataSource))
        grid->setDelegate(std::static_pointer_cast<VelmoCollectionVCL>(shared_from_this()));
}

bool VelmoCollectionVCL::resetLoadMoreItem(base::Value const& row)
{
    if (!listrows::failLoadMoreItem(model().get(), row, loadMoreFailedText))
        return false;
    if (auto collection = collectionView())
        collection->reloadData();
    return true;
}

void VelmoCollectionVCL::resetLoadMoreState()
{
    if (auto const& screenModel = model())
        listrows::resetFirstLoadMoreRows(screenModel->items(), [this](base::Value const& row) { return resetLoadMoreItem(row); });
}

void VelmoCollectionVCL::collectionViewWillDisplayCellForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewCell& cell, ui::IndexPath)
{
    auto* loadMore = dynamic_cast<VelmoLoadMoreCollectionCell*>(&cell);
    auto const& screenModel = model();
    // Only load-more cells whose item converts to a load-more item go any further.
    auto item = loadMore ? listrows::loadMoreItemOf(loadMore->item()) : nullptr;
    if (!item || !screenModel)
        return;
    switch (listrows::loadMoreRowShown(*screenModel, item, [&](auto const& row) { return mayAskNextPage(*screenModel, row); })) {
    case listrows::RowShown::Waiting:
        cell.setNeedsLayout();
        break;
    case listrows::RowShown::LoadNext: {
        // On a pad the cell is also re-laid out before the next page is asked for.
        if (kd::isPad())
            cell.setNeedsLayout();
        auto protector = base::sharedFrom(this);
        askingNextPage(*screenModel);
        loadItems();
        break;
    }
    case listrows::RowShown::Idle:
        break;
    }
}

void VelmoCollectionVCL::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collection, ui::IndexPath path)
{
    auto const& screenModel = model();
    // Only the row is checked against the model's flat item list; the section is not read.
    if (!screenModel || path.row < 0 || std::size_t(path.row) >= screenModel->items().size())
        return;
    auto item = listrows::loadMoreItemOf(screenModel->items()[std::size_t(path.row)]);
    if (!item)
        return;
    nextPageRowTapped(*screenModel, *item);
    // The tap is reported to the gate first; when listrows declines the tap, no page is asked for.
    if (!listrows::loadMoreRowTapped(screenModel.get(), *item, [&collection] { collection.reloadData(); }))
        return;
    auto protector = base::sharedFrom(this);
    askingNextPage(*screenModel);
    loadItems();
}

void VelmoCollectionVCL::dealError(kd::KDErrorDescription const& error)
{
    auto protector = base::sharedFrom(this);
    auto const& screenModel = model();
    bool const hasRows = screenModel && !screenModel->items().empty();
    auto const failure = listrows::classify(error, hasRows);
    showPageLoading(false);
    // True only while resetLoadState runs, so the header refresh closing inside it reports failure
    // and later refreshes don't.
    m_refreshFailing = true;
    resetLoadState();
    m_refreshFailing = false;
    m_netErrorDescription = std::make_shared<kd::KDErrorDescription>(error);
    nextPageGate().failed();
    if (failure.unauthorised)
        return;
    // With no rows, a page tip of the failure's type is shown. On the first page with no further
    // page, the load-more item is put in its failed state. On the first page with more to come, a
    // text tip is shown when the failure has a message. On later pages, the load-more item is put
    // in its failed state.
    if (!hasRows) {
        showPageTip(std::nullopt, std::nullopt, failure.tipType);
    } else if (screenModel->pageNumber() == 1) {
        if (!screenModel->hasNext())
            resetLoadMoreState();
        else if (failure.message)
            kd::showTextTip(*this, *failure.message);
    } else {
        resetLoadMoreState();
    }
    // Error codes of 10001 and above also get a fail tip, whichever branch ran, with an empty text
    // when the error carries no message.
    if (error.errorCode >= 10001)
        kd::showFailTip(*this, error.errorMessage.value_or(""));
}

} // namespace app
