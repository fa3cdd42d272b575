#pragma once

#include "app/home/deals/VelmoDealListDataSource.h"

namespace app {

// Picks the cells of the envelope deal area's list: rows holding a QNSpecialAreaItem get a
// QNSpecialAreaListCell, other rows (the load-more row) the cell VelmoDealListDataSource picks.
// The class is registered and looked up under this name, which is why it keeps its spelling.
class QNSpecailAreaDataSource : public VelmoDealListDataSource {
    BASE_CLASS(QNSpecailAreaDataSource)
public:
    static std::shared_ptr<QNSpecailAreaDataSource> create(base::Array items) { return make<QNSpecailAreaDataSource>(std::move(items)); }

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

} // namespace app
