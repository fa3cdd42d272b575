/*
 * Loads the envelope area page by page from the deal service and turns each reply into two-deal
 * rows. init must run before loadItems, because it makes the service. loadItems passes its
 * callbacks through the base's page handlers, and wrapperItems builds the rows from the reply's
 * items array.
 */
#include "app/home/areas/QNSpecialAreaModel.h"

#include "app/catalogue/services/QNDealService.h"
#include "app/home/areas/QNSpecialAreaItem.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/list/VelmoLoadMoreItem.h"

namespace app {

void QNSpecialAreaModel::init()
{
    VelmoDealListModel::init();
    setDisplayAsGrid(true);
    m_dealService = std::make_shared<QNDealService>();
}

void QNSpecialAreaModel::loadItems(base::Value const&, Completion completion, Failure failure)
{
    // Without a service no request is sent and neither callback runs.
    if (!m_dealService)
        return;
    m_dealService->getFendraDeals(
        base::Dictionary { { "page", pageNumber() }, { "per_page", pageSize() } },
        pageReplyHandler(std::move(completion)), pageFailureHandler(std::move(failure)));
}

void QNSpecialAreaModel::wrapperItems(base::Value const& reply)
{
    auto& rows = items();
    if (pageNumber() < 2)
        rows.clear();
    auto const& deals = reply["items"];
    std::shared_ptr<QNSpecialAreaItem> row;
    std::size_t index = 0;
    // A missing or non-array items adds no rows; on page 1 that leaves the list empty.
    for (auto const& entry : deals.isArray() ? deals.array() : base::Array {}) {
        auto deal = entry.objectAs<VelmoDealVo>();
        if (!deal)
            continue;
        deal->sourceType = 1;
        // index counts only entries that are deals, so skipped entries don't shift places: five
        // deals give rows with sortId 0, 2 and 4.
        if (index % 2 == 0) {
            row = std::make_shared<QNSpecialAreaItem>();
            row->items.reserve(QNSpecialAreaItem::capacity);
            row->sortId = static_cast<int>(index);
            row->pageNumber = pageNumber();
            rows.emplace_back(row);
        }
        row->items.push_back(entry);
        ++index;
    }
    // Only this reply's last row is padded, with an empty record, so every row holds two entries.
    if (row && row->items.size() == 1)
        row->items.emplace_back(std::make_shared<VelmoDealVo>());
    wrapperLoadMoreItem();
}

} // namespace app
