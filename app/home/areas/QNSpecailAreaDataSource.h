#pragma once

#include "app/deallists/VelmoDealListDataSource.h"

namespace app {

// Cells of the envelope deal area's list: rows holding a QNSpecialAreaItem use a
// QNSpecialAreaListCell; the load-more row takes VelmoDealListDataSource's cell. The class
// registry finds this class by its name.
class QNSpecailAreaDataSource : public VelmoDealListDataSource {
    BASE_CLASS(QNSpecailAreaDataSource)
public:
    static std::shared_ptr<QNSpecailAreaDataSource> create(base::Array items) { return make<QNSpecailAreaDataSource>(std::move(items)); }

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

} // namespace app
