#pragma once

#include "app/home/deals/VelmoDealListDataSource.h"

namespace app {

// The rows of the envelope deal area: a QNSpecialAreaItem pair shows in a QNSpecialAreaListCell;
// every other row as the deal-list data source decides. NOTE: "Specail" is the class's registered
// name, the one routes and scenes make it by; keep it as it is.
class QNSpecailAreaDataSource : public VelmoDealListDataSource {
    BASE_CLASS(QNSpecailAreaDataSource)
public:
    static std::shared_ptr<QNSpecailAreaDataSource> create(base::Array items) { return make<QNSpecailAreaDataSource>(std::move(items)); }

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

} // namespace app
