#pragma once

#include "framework/KDUI/KDSectionedDataSource.h"
#include "framework/KDUI/KDTableViewDataSource.h"

namespace app {

// The rows of a deal-list model: a VelmoDealListItem shows in a VelmoDealListCell, a
// VelmoDealListGridItem in a VelmoDealListGridCell and the load-more row in a VelmoLoadMoreCell;
// any other row gets the base's cell, so subclasses add their own rows.
class VelmoDealListDataSource : public kd::KDTableViewDataSource {
    BASE_CLASS(VelmoDealListDataSource)
public:
    static std::shared_ptr<VelmoDealListDataSource> create(base::Array items) { return make<VelmoDealListDataSource>(std::move(items)); }

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

// The same rows in titled sections.
class VelmoDealSectionDataSource : public kd::KDSectionedDataSource {
    BASE_CLASS(VelmoDealSectionDataSource)
public:
    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

// The deal-list cell class of a row object, or null when the row is of no deal-list kind.
kd::KDCellClass const* dealListCellClass(base::Value const& object);

} // namespace app
