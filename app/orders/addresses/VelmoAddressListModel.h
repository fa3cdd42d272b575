#pragma once

#include "app/account/favourites/VelmoUserModel.h"

#include <memory>

namespace app {

class VelmoAddressManageService;
struct VelmoAddressListVo;

// The model of the address list: the signed-in user's addresses, one page, as
// VelmoAddressListItems in the server's order. The address handed to the list (`addressVo`)
// is marked where its id appears. Owned by the list screen; main thread only.
class VelmoAddressListModel : public VelmoUserModel {
    BASE_CLASS(VelmoAddressListModel)
public:
    static constexpr char const* loadMoreText = "努力加载中...";

    static std::shared_ptr<VelmoAddressListModel> create() { return make<VelmoAddressListModel>(); }

    void init() override;
    // Asks for the user's addresses with "user_id" and "access_token" ("" when absent); the
    // parameters are not read. On success the rows are replaced and the completion receives the
    // service's result; a result without "items" changes nothing and calls nothing. A failure
    // is handed on unchanged.
    void loadItems(base::Value const& params, Completion completion, Failure failure) override;
    void loadAddressListItems(base::Value const& params, Completion completion, Failure failure);
    // Replaces the first load-more row by a new one while there is a next page.
    void wrapperLoadMoreItem();

    std::shared_ptr<VelmoAddressListVo> const& addressVo() const { return m_addressVo; }
    void setAddressVo(std::shared_ptr<VelmoAddressListVo> address) { m_addressVo = std::move(address); }
    std::shared_ptr<VelmoAddressManageService> const& dealService() const { return m_dealService; }
    void setDealService(std::shared_ptr<VelmoAddressManageService> service) { m_dealService = std::move(service); }

private:
    std::shared_ptr<VelmoAddressListVo> m_addressVo;
    std::shared_ptr<VelmoAddressManageService> m_dealService;
};

} // namespace app
