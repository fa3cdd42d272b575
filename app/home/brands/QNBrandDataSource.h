#pragma once

#include "app/deallists/VelmoDealListDataSource.h"

namespace app {

// The rows of the brand pages: a brand (QNBrandItem) shows in a QNBrandCell, the load-more row in
// a VelmoLoadMoreCell, a pair of a brand's deals (QNBrandDealListItem) in a QNBrandListCell, and
// any other row as the deal-list data source decides.
class QNBrandDataSource : public VelmoDealListDataSource {
    BASE_CLASS(QNBrandDataSource)
public:
    static std::shared_ptr<QNBrandDataSource> create(base::Array items) { return make<QNBrandDataSource>(std::move(items)); }

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

} // namespace app
