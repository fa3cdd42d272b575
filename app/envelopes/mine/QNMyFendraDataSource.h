#pragma once

#include "framework/KDUI/KDTableViewDataSource.h"

namespace app {

// The my-envelopes rows: a QNMyFendraItem shows in a QNMyFendraCell.
class QNMyFendraDataSource : public kd::KDTableViewDataSource {
    BASE_CLASS(QNMyFendraDataSource)
public:
    static std::shared_ptr<QNMyFendraDataSource> create(base::Array items) { return make<QNMyFendraDataSource>(std::move(items)); }

    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
};

} // namespace app
