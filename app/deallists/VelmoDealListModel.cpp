/*
 * Holds the deals a paged list has received so far and turns them into table rows. Each page reply
 * goes through wrapperItems. That method drops deals whose dealId is already in m_listedIds,
 * appends the rest to m_deals and the index, and updates hasNext. It then adds list rows for the
 * new deals, or rebuilds every grid pair from m_deals. wrapperLoadMoreItem always runs last, so
 * the load-more row ends the rows. pageReplyHandler and pageFailureHandler wrap a subclass's
 * request callbacks so they act only while the model lives.
 */
#include "app/deallists/VelmoDealListModel.h"

#include "app/catalogue/services/VelmoJsonReaders.h"

#include "app/deallists/VelmoDealListItem.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "platform/base/BindWeak.h"

#include <algorithm>

namespace app {

void VelmoDealListModel::init()
{
    VelmoUserModel::init();
    items().reserve(initialCapacity);
    // setDeals also empties the dealId index, which keeps m_deals and m_listedIds in step from the
    // start.
    setDeals({});
    m_deals.reserve(dealsCapacity);
    m_dealLogs = {};
    m_dealLogs.reserve(dealsCapacity);
}

bool VelmoDealListModel::dealAdded(VelmoDealVo const& deal) const
{
    return m_listedIds.contains(deal.dealId);
}

void VelmoDealListModel::setDeals(base::Array deals)
{
    m_deals = std::move(deals);
    m_listedIds.clear();
    for (auto const& listed : m_deals) {
        // Entries that are not VelmoDealVo records stay in m_deals but add no id to the index.
        if (auto record = listed.objectAs<VelmoDealVo>())
            m_listedIds.insert(record->dealId);
    }
}

void VelmoDealListModel::wrapperItems(base::Value const& reply)
{
    auto const& page = reply["items"];
    auto const& meta = reply["meta"];
    // NOTE: only deals listed before this page count as repeats, so a deal twice in one page
    // is kept twice.
    base::Array fresh;
    // Rows without a usable id are left out: they could not be opened, nor told apart.
    for (auto const& entry : jsonread::showableDeals(page.isArray() ? page.array() : base::Array {})) {
        // A reply whose "items" is not an array is treated as an empty page.
        auto deal = entry.objectAs<VelmoDealVo>();
        if (deal && !dealAdded(*deal))
            fresh.push_back(entry);
    }
    // Ids go into the index only after the whole page has been filtered, which is why repeats are
    // checked against earlier pages alone.
    for (auto const& entry : fresh) {
        m_listedIds.insert(entry.objectAs<VelmoDealVo>()->dealId);
        m_deals.push_back(entry);
    }

    if (meta.contains("has_next"))
        setHasNext(meta["has_next"].toBool());
    else
        setHasNext(page.isArray() && !page.array().empty());

    // In list mode only this page's new deals are appended, after the rows already there.
    if (!m_displayAsGrid) {
        wrapperDealItems(fresh);
        return;
    }
    // The pairs are built again from the start, so the last single deal of the previous page
    // is paired with the first new one; rows of any other kind stay where they are.
    auto& rows = items();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](base::Value const& row) { return row.objectAs<VelmoDealListGridItem>() != nullptr; }),
        rows.end());
    // For example, three deals gave the pairs [0,1] and [2]. Two more deals rebuild them as [0,1],
    // [2,3] and [4], with sortIds 0, 2 and 4.
    wrapperGridItems(m_deals);
}

void VelmoDealListModel::wrapperDealItems(base::Array const& deals)
{
    for (auto const& entry : deals) {
        auto row = std::make_shared<VelmoDealListItem>();
        row->dealVo = entry.objectAs<VelmoDealVo>();
        items().emplace_back(std::move(row));
    }
    wrapperLoadMoreItem();
}

void VelmoDealListModel::wrapperGridItems(base::Array const& deals)
{
    std::shared_ptr<VelmoDealListGridItem> pair;
    for (std::size_t index = 0; index < deals.size(); ++index) {
        // A new pair starts at every even index, so an odd number of deals leaves the last pair
        // holding one deal.
        if (index % 2 == 0) {
            pair = std::make_shared<VelmoDealListGridItem>();
            pair->items.reserve(VelmoDealListGridItem::capacity);
            pair->sortId = static_cast<int>(index);
            // The pairs number the deals from the first of the whole list.
            pair->pageNumber = 1;
            items().emplace_back(pair);
        }
        pair->items.push_back(deals[index]);
    }
    wrapperLoadMoreItem();
}

void VelmoDealListModel::wrapperItems()
{
    if (m_displayAsGrid)
        wrapperGridItems(m_deals);
    else
        wrapperDealItems(m_deals);
}

void VelmoDealListModel::wrapperLoadMoreItem()
{
    auto& rows = items();
    auto loadMore = std::find_if(rows.begin(), rows.end(), [](base::Value const& row) { return row.objectAs<VelmoLoadMoreItem>() != nullptr; });
    // Only the first load-more row found is removed, and a new one is added at the end only while
    // hasNext is set.
    if (loadMore != rows.end())
        rows.erase(loadMore);
    if (!hasNext())
        return;
    auto row = std::make_shared<VelmoLoadMoreItem>();
    row->loading = true;
    row->text = loadMoreText;
    rows.emplace_back(std::move(row));
}

VelmoDealListModel::Completion VelmoDealListModel::pageReplyHandler(Completion completion)
{
    std::weak_ptr<VelmoDealListModel> weak = std::static_pointer_cast<VelmoDealListModel>(shared_from_this());
    // bindWeak drops the reply once the model is gone.
    return base::bindWeak(weak, [completion = std::move(completion)](auto const& self, base::Value const& reply) {
        self->wrapperItems(reply);
        // This overrides the hasNext that wrapperItems set, so a reply without "has_next" ends the
        // list. Calling wrapperLoadMoreItem again makes the load-more row follow that final value.
        self->setHasNext(reply["meta"]["has_next"].toBool());
        self->wrapperLoadMoreItem();
        // The completion receives an empty Value, not the reply.
        if (completion)
            completion(base::Value {});
    });
}

VelmoDealListModel::Failure VelmoDealListModel::pageFailureHandler(Failure failure)
{
    std::weak_ptr<VelmoDealListModel> weak = std::static_pointer_cast<VelmoDealListModel>(shared_from_this());
    return [weak, failure = std::move(failure)](kd::KDErrorDescription const& error) {
        if (weak.lock() && failure)
            failure(error);
    };
}

} // namespace app
