#pragma once

#include "framework/KDUI/KDSectionedDataSource.h"

namespace app {

// The personal centre's two sections: a QNPersonalCenterItem shows in a QNPersonalCenterCell.
class QNPersonalCenterDataSource : public kd::KDSectionedDataSource {
    BASE_CLASS(QNPersonalCenterDataSource)
public:
    static std::shared_ptr<QNPersonalCenterDataSource> create(base::Array items, std::vector<std::string> sections);

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

} // namespace app
