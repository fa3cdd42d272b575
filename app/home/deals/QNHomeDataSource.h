#pragma once

#include "app/deallists/VelmoDealListDataSource.h"

namespace app {

// A data source for the home screen's deal rows that names no cell class for any row (nothing
// uses it). A table that asks anyway gets plain empty cells rather than none.
class QNHomeDataSource : public VelmoDealListDataSource {
    BASE_CLASS(QNHomeDataSource)
public:
    static std::shared_ptr<QNHomeDataSource> create(base::Array items) { return make<QNHomeDataSource>(std::move(items)); }

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

} // namespace app
