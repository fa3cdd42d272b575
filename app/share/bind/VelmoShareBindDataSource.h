#pragma once

#include "framework/KDUI/KDSectionedDataSource.h"

namespace app {

// The binding page's rows: a one-network item shows in a VelmoShareBindCell, the QQ item in a
// VelmoShareBindQQCell.
class VelmoShareBindDataSource : public kd::KDSectionedDataSource {
    BASE_CLASS(VelmoShareBindDataSource)
public:
    static std::shared_ptr<VelmoShareBindDataSource> create(base::Array items, std::vector<std::string> sections);

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

} // namespace app
