#pragma once

#include "app/home/deals/VelmoDealListDataSource.h"

namespace app {

// Cells for the envelope deal area's list: a QNSpecialAreaItem pair takes a QNSpecialAreaListCell,
// any other row the cell VelmoDealListDataSource gives it. Routes and scenes create this class by
// its name exactly as spelled here ("Specail").
class QNSpecailAreaDataSource : public VelmoDealListDataSource {
    BASE_CLASS(QNSpecailAreaDataSource)
public:
    static std::shared_ptr<QNSpecailAreaDataSource> create(base::Array items) { return make<QNSpecailAreaDataSource>(std::move(items)); }

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

} // namespace app
