#pragma once

#include "app/account/favourites/VelmoUserModel.h"

#include <cstdint>
#include <memory>
#include <unordered_set>

namespace app {

struct VelmoDealVo;

// The model behind every paged list of deals. It keeps the deal records received so far
// (`deals`, in arrival order, a deal listed once by its dealId) and turns them into the table's
// rows: one VelmoDealListItem per deal, or VelmoDealListGridItem pairs when displayAsGrid is on,
// followed by a loading VelmoLoadMoreItem while another page exists.
//
// Subclasses send their own request in loadItems and merge the reply with wrapperItems (or
// their own merge); the page moves pageNumber and loading. Owned by its page; main thread only.
class VelmoDealListModel : public VelmoUserModel {
    BASE_CLASS(VelmoDealListModel)
public:
    static constexpr char const* loadMoreText = "努力加载中...";
    // Sizing hints only: the lists grow without limit.
    static constexpr std::size_t dealsCapacity = 100;

    static std::shared_ptr<VelmoDealListModel> create() { return make<VelmoDealListModel>(); }
    void init() override;

    // Merges one page {"items": deals, "meta": {"has_next"}}: the deals not listed yet are
    // appended to `deals` and to the rows, hasNext follows "has_next" (without it: whether the
    // page had any deal), and the load-more row ends the list while there is a next page. In
    // grid mode every pair is built again from the whole of `deals`.
    virtual void wrapperItems(base::Value const& reply);
    // Whether `deals` already holds a deal with this dealId (an index of the listed ids answers,
    // so merging a page costs in proportion to the page, not to the whole list).
    bool dealAdded(VelmoDealVo const& deal) const;
    // Appends one list row per deal, then puts the load-more row back in place.
    void wrapperDealItems(base::Array const& deals);
    // Appends the deals as pairs (sortId = the index of the pair's first deal in `deals`), then
    // puts the load-more row back in place.
    void wrapperGridItems(base::Array const& deals);
    // Appends the rows of the whole of `deals` in the current look; rows already there stay,
    // so a caller that switches the look empties items first.
    void wrapperItems();
    void reloadItems() { wrapperItems(); }
    // Removes the first load-more row, and adds a fresh loading one at the end while hasNext.
    virtual void wrapperLoadMoreItem();

    bool displayAsGrid() const { return m_displayAsGrid; }
    void setDisplayAsGrid(bool grid) { m_displayAsGrid = grid; }
    base::Array const& deals() const { return m_deals; }
    // Replaces the listed deals (an empty array starts the list afresh).
    void setDeals(base::Array deals);
    base::Array& dealLogs() { return m_dealLogs; }
    void setDealLogs(base::Array logs) { m_dealLogs = std::move(logs); }

protected:
    // A subclass's page request answers through these: while the model lives, a reply is merged
    // by wrapperItems, hasNext follows its meta "has_next" (false without it), the load-more row
    // is put in place and `completion` is told; an error goes to `failure`.
    Completion pageReplyHandler(Completion completion);
    Failure pageFailureHandler(Failure failure);

private:
    bool m_displayAsGrid = false;
    base::Array m_deals;
    // The dealIds of `deals`, kept with it.
    std::unordered_set<std::int32_t> m_listedIds;
    // Kept for the subclasses' usage logs; nothing fills it yet.
    base::Array m_dealLogs;
};

} // namespace app
