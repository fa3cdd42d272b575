/*
 * Loads the user's envelopes and balance in one request and turns the reply into rows. loadItems
 * adds "showlist" to the device query and asks QNFendraService for the results. On success it
 * stores "totalprice" as integer text, rebuilds the rows from "redlist", and then calls the
 * completion with nil. The start and end time helpers share one reformatting routine with two
 * output patterns.
 */
#include "app/envelopes/mine/QNMyFendraMdoel.h"

#include "app/envelopes/mine/MyListsSupport.h"
#include "app/envelopes/mine/QNMyFendraItem.h"
#include "app/envelopes/services/QNFendraService.h"
#include "framework/Core/Additions/KDDictionaryAdditions.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"

namespace app {

std::string QNMyFendraMdoel::getFdidString()
{
    return mylists::fdidString();
}

std::string QNMyFendraMdoel::getStartTimeString(std::string const& time)
{
    return mylists::reformatTime(time, "yyyy-MM-dd");
}

std::string QNMyFendraMdoel::getEndTimeString(std::string const& time)
{
    return mylists::reformatTime(time, "yyyy.MM.dd");
}

void QNMyFendraMdoel::loadItems(base::Value const&, Completion completion, Failure failure)
{
    if (!m_fendraService)
        m_fendraService = QNFendraService::create();
    auto query = mylists::deviceQuery();
    query.set("showlist", "1");
    // Held weakly: the model owns the service, which holds the request and this callback.
    std::weak_ptr<QNMyFendraMdoel> weak = std::static_pointer_cast<QNMyFendraMdoel>(shared_from_this());
    m_fendraService->getMyPriceResult(
        query,
        base::bindWeak(weak, [completion = std::move(completion)](auto const& self, base::Value const& reply) {
            // The balance is set before the rows and before the completion, so the page's reload
            // reads a balance and a list from the same reply.
            self->m_acountbalance = std::to_string(kd::objectForKey(reply, "totalprice", true).toInt64());
            self->wrapperFendraListObjects(kd::objectForKey(reply, "redlist", true));
            if (completion)
                completion({});
        }),
        [failure = std::move(failure)](kd::KDErrorDescription const& error) {
            // On failure nothing in the model changes: the previous balance and rows stay.
            if (failure)
                failure(error);
        });
}

void QNMyFendraMdoel::wrapperFendraListObjects(base::Value const& records)
{
    // Old rows go first. A reply without a "redlist" array leaves no rows, yet the balance has
    // already been updated from it.
    items().clear();
    if (!records.isArray())
        return;
    for (auto const& record : records.array()) {
        auto item = std::make_shared<QNMyFendraItem>();
        item->startTimeString = getStartTimeString(kd::objectForKey(record, "createTime", true).toText());
        // An unreadable expiry day gives no expiry line rather than a bare "过期".
        auto const endDay = getEndTimeString(kd::objectForKey(record, "endTime", true).toText());
        item->overdueTimeString = endDay.empty() ? std::string() : endDay + "过期";

        auto const overFlag = kd::objectForKey(record, "overFlag", true);
        // A missing flag counts as 0, meaning not expired. Any value other than 0 or 1, such as 2,
        // leaves the default of 0, which is overdueTypeExpired.
        int const over = overFlag.isNil() ? 0 : overFlag.toInt();
        if (over == 1)
            item->fendraOverdueType = QNMyFendraItem::overdueTypeExpired;
        else if (over == 0)
            item->fendraOverdueType = QNMyFendraItem::overdueTypeNotExpired;

        auto const useFlag = kd::objectForKey(record, "useFlag", true);
        // A missing flag counts as 0, meaning not used; 1 is used and 2 is in use. Any other value
        // leaves 0, which matches no use type, so the cell shows no state.
        switch (useFlag.isNil() ? 0 : useFlag.toInt()) {
        case 0:
            item->fendraUseType = QNMyFendraItem::useTypeNotUsed;
            break;
        case 1:
            item->fendraUseType = QNMyFendraItem::useTypeUsed;
            break;
        case 2:
            item->fendraUseType = QNMyFendraItem::useTypeInUse;
            break;
        default:
            break;
        }

        item->scoreAdd = kd::objectForKey(record, "price", true).toText();
        // Only a price whose text is exactly "0" drops the row; "0.0" or an empty price still
        // shows.
        if (item->scoreAdd != "0")
            items().push_back(item);
    }
}

} // namespace app
