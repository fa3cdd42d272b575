/*
 * Loads the brand sales of one category through QNDealService and turns each reply into
 * QNBrandItem rows. loadItems builds the query from the current page number and page size and
 * passes the completion and failure through the base class's page handlers. wrapperItems merges
 * the rows. wrapperLoadMoreItem posts the change notice that the category's page listens for, then
 * switches loading off.
 */
#include "app/home/brands/QNBrandModel.h"

#include "app/catalogue/services/QNDealService.h"
#include "app/home/areas/QNBrandItem.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "framework/Core/Additions/KDDictionaryAdditions.h"
#include "platform/base/NotificationCenter.h"

namespace app {

void QNBrandModel::init()
{
    VelmoDealListModel::init();
    m_dealService = std::make_shared<QNDealService>();
}

void QNBrandModel::loadItems(base::Value const& params, Completion completion, Failure failure)
{
    // Without a service nothing is requested and neither callback runs.
    if (!m_dealService)
        return;
    auto const& tag = params["tag"];
    base::Dictionary query {
        { "tag", tag.isText() ? tag : base::Value(std::string()) },
        { "page", pageNumber() },
        { "per_page", pageSize() },
        { "counts", counts },
    };
    m_dealService->getBrand(
        base::Value(std::move(query)),
        pageReplyHandler(std::move(completion)), pageFailureHandler(std::move(failure)));
}

void QNBrandModel::wrapperItems(base::Value const& reply)
{
    auto& rows = items();
    // A page number below 2 means a first page, which replaces the rows instead of appending.
    if (pageNumber() < 2)
        rows.clear();
    auto const& sections = reply["sections"];
    auto const& deals = reply["items"];
    if (!sections.isArray())
        return;
    // Sections and items are matched by position: section i takes items[i] when that is an array,
    // so 3 sections with 2 item lists leave the third brand with no deals.
    for (std::size_t index = 0; index < sections.array().size(); ++index) {
        auto const& section = sections.array()[index];
        // A section without deals still lists its brand; its card shows no deal pictures.
        base::Array sectionDeals;
        if (deals.isArray() && index < deals.array().size() && deals.array()[index].isArray())
            sectionDeals = deals.array()[index].array();
        auto row = std::make_shared<QNBrandItem>();
        row->brandID = kd::optionalText(kd::objectForKey(section, "id", true));
        row->brandVo = QNDealService::brandVoFromSection(section, sectionDeals);
        rows.emplace_back(std::move(row));
    }
}

void QNBrandModel::wrapperLoadMoreItem()
{
    VelmoDealListModel::wrapperLoadMoreItem();
    base::NotificationCenter::defaultCenter().post(didChangeNotification, nullptr,
        base::Dictionary { { "model", base::Value(std::static_pointer_cast<base::Object>(shared_from_this())) } });
    // Loading is switched off only after the observers have been notified.
    setLoading(false);
}

} // namespace app
