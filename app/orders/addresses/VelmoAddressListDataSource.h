#pragma once

#include "framework/KDUI/KDTableViewDataSource.h"

namespace app {

// The address list's rows: an address item shows in a VelmoAddressListCell, a load-more row in
// the load-more cell.
class VelmoAddressListDataSource : public kd::KDTableViewDataSource {
    BASE_CLASS(VelmoAddressListDataSource)
public:
    static std::shared_ptr<VelmoAddressListDataSource> create(base::Array items) { return make<VelmoAddressListDataSource>(std::move(items)); }

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

} // namespace app
