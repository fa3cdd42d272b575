/*
 * Loads the user's addresses and keeps the model's rows. loadItems forwards to
 * loadAddressListItems, which builds the query from the session user and calls the service. The
 * success callback runs only while the model is still alive; it rebuilds the rows on the first
 * page and marks the address whose id matches addressVo. wrapperLoadMoreItem separately keeps a
 * load-more row at the end of the rows.
 */
#include "app/orders/addresses/VelmoAddressListModel.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/orders/addresses/VelmoAddressListItems.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/addresses/VelmoAddressManageService.h"
#include "app/records/account/KDUserVo.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"

namespace app {

void VelmoAddressListModel::init()
{
    VelmoUserModel::init();
    m_dealService = VelmoAddressManageService::create();
}

void VelmoAddressListModel::loadItems(base::Value const& params, Completion completion, Failure failure)
{
    loadAddressListItems(params, std::move(completion), std::move(failure));
}

void VelmoAddressListModel::loadAddressListItems(base::Value const&, Completion completion, Failure failure)
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    base::Dictionary query;
    query.set("user_id", user && user->userId ? *user->userId : std::string());
    query.set("access_token", user && user->token ? *user->token : std::string());
    // Held weakly: the model owns the service, which holds the request and this callback.
    std::weak_ptr<VelmoAddressListModel> weak = std::static_pointer_cast<VelmoAddressListModel>(shared_from_this());
    m_dealService->getAddressList(
        query,
        base::bindWeak(weak, [completion = std::move(completion)](auto const& self, base::Value const& result) {
            if (!result.contains("items"))
                return;
            // Pages below 2 start the rows afresh; later pages append to the rows already held.
            if (self->pageNumber() < 2)
                self->items().clear();
            auto const& marked = self->m_addressVo;
            for (auto const& entry : result["items"].array()) {
                // An entry is skipped unless it already is a VelmoAddressListVo object; raw
                // records add nothing.
                auto address = entry.objectAs<VelmoAddressListVo>();
                if (!address)
                    continue;
                // An empty marked id matches nothing, so addresses without ids are never ticked
                // together.
                if (marked && !marked->idStr.empty() && address->idStr == marked->idStr)
                    address->isSelected = true;
                auto item = std::make_shared<VelmoAddressListItems>();
                item->vo = address;
                self->items().push_back(item);
            }
            if (completion)
                completion(result);
        }),
        [failure = std::move(failure)](kd::KDErrorDescription const& error) {
            if (failure)
                failure(error);
        });
}

void VelmoAddressListModel::wrapperLoadMoreItem()
{
    auto& rows = items();
    // Only the first load-more row is removed; after one is appended at the end, each call leaves
    // at most one, and it is last.
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it->objectAs<VelmoLoadMoreItem>()) {
            rows.erase(it);
            break;
        }
    }
    // When there is no next page, the old load-more row is gone and none is added.
    if (!hasNext())
        return;
    auto more = std::make_shared<VelmoLoadMoreItem>();
    more->text = loadMoreText;
    rows.push_back(more);
}

} // namespace app
