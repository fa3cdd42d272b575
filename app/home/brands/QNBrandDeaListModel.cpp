/*
 * Loads one brand's deals page by page and turns each reply into two-deal rows, as the envelope
 * model does, but it leaves each deal's sourceType untouched. init makes the service, which
 * loadItems needs.
 */
#include "app/home/brands/QNBrandDeaListModel.h"

#include "app/catalogue/services/QNDealService.h"
#include "app/home/areas/QNBrandItem.h"
#include "app/records/catalogue/VelmoDealVo.h"

namespace app {

void QNBrandDeaListModel::init()
{
    VelmoDealListModel::init();
    setDisplayAsGrid(true);
    m_dealService = std::make_shared<QNDealService>();
}

void QNBrandDeaListModel::loadItems(base::Value const& params, Completion completion, Failure failure)
{
    if (!m_dealService)
        return;
    base::Dictionary query { { "page", pageNumber() }, { "per_page", pageSize() } };
    // brand_id is copied only when the caller gave one; without it the request carries only page
    // and size.
    if (params.contains("brand_id"))
        query.set("brand_id", params["brand_id"]);
    m_dealService->getBrandDeals(
        base::Value(std::move(query)),
        pageReplyHandler(std::move(completion)), pageFailureHandler(std::move(failure)));
}

void QNBrandDeaListModel::wrapperItems(base::Value const& reply)
{
    auto& rows = items();
    // Page 1 (or lower) replaces every row; later pages append.
    if (pageNumber() < 2)
        rows.clear();
    auto const& deals = reply["items"];
    std::shared_ptr<QNBrandDealListItem> row;
    std::size_t index = 0;
    for (auto const& entry : deals.isArray() ? deals.array() : base::Array {}) {
        if (!entry.objectAs<VelmoDealVo>())
            continue;
        // A row starts at every even count of kept deals. Non-deal entries are skipped without
        // being counted, so sortId is the first deal's place among the page's deals: 0, 2 and 4
        // for five deals.
        if (index % 2 == 0) {
            row = std::make_shared<QNBrandDealListItem>();
            row->items.reserve(2);
            row->sortId = static_cast<int>(index);
            row->pageNumber = pageNumber();
            rows.emplace_back(row);
        }
        row->items.push_back(entry);
        ++index;
    }
    // This reply's odd last deal gets an empty record as its partner; rows from earlier pages are
    // untouched.
    if (row && row->items.size() == 1)
        row->items.emplace_back(std::make_shared<VelmoDealVo>());
    wrapperLoadMoreItem();
}

} // namespace app
