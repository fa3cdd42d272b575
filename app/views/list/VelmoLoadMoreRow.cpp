/*
 * Moves a load-more row and its model between idle, loading and waiting for a tap. Showing the row
 * and tapping it both move the page forward through loadNextPage, and a failure moves it back.
 */
#include "app/views/list/VelmoLoadMoreRow.h"

#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/KDUI/KDModel.h"

#include <algorithm>

namespace app {

namespace {

void loadNextPage(kd::KDModel& model, std::function<void()> const& loadItems)
{
    model.setLoading(true);
    // The page number goes up before loadItems runs, so the request sees the new page; e.g. page 2
    // becomes 3.
    model.setPageNumber(model.pageNumber() + 1);
    if (loadItems)
        loadItems();
}

} // namespace

void loadMoreRowWillDisplay(kd::KDModel& model, VelmoLoadMoreItem& item, std::function<void()> const& loadItems)
{
    // While the model loads, the row is marked loading, which makes the check below return without
    // asking for another page.
    if (model.loading()) {
        item.text = loadMoreLoadingText;
        item.loading = true;
    }
    if (item.loading || item.waitForLoading || !model.hasNext())
        return;
    item.loading = true;
    if (!model.loading())
        loadNextPage(model, loadItems);
}

void loadMoreRowTapped(kd::KDModel& model, VelmoLoadMoreItem& item, std::function<void()> const& reloadList,
    std::function<void()> const& loadItems)
{
    item.text = loadMoreLoadingText;
    if (reloadList)
        reloadList();
    item.waitForLoading = false;
    if (item.loading)
        return;
    item.loading = true;
    loadNextPage(model, loadItems);
}

void loadMoreRowFailed(kd::KDModel& model, VelmoLoadMoreItem& item, std::string const& failureText,
    std::function<void()> const& reloadList)
{
    // The page never goes below 1: page 1 stays 1, and page 3 goes back to 2.
    model.setPageNumber(std::max(1, model.pageNumber() - 1));
    item.loading = false;
    item.waitForLoading = true;
    item.text = failureText;
    if (reloadList)
        reloadList();
}

} // namespace app
