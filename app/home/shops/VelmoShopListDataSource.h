#pragma once

#include "app/deallists/VelmoDealListDataSource.h"

namespace app {

// The rows of a shop list: a VelmoShopListItem shows in a VelmoShopListCell, the load-more row
// in a VelmoLoadMoreCell, anything else as the deal lists show it.
class VelmoShopListDataSource : public VelmoDealListDataSource {
    BASE_CLASS(VelmoShopListDataSource)
public:
    static std::shared_ptr<VelmoShopListDataSource> create(base::Array items) { return make<VelmoShopListDataSource>(std::move(items)); }

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

} // namespace app
