#pragma once

#include "framework/KDUI/KDSectionedDataSource.h"

namespace app {

// The address form's rows: each row's object is a prebuilt view, shown in a new flush-view cell
// on every call (the rows hold the form's inputs, so cells are never reused).
class VelmoPersonalAddressDataSource : public kd::KDSectionedDataSource {
    BASE_CLASS(VelmoPersonalAddressDataSource)
public:
    static constexpr char const* reuseIdentifier = "VelmoPeronsonalAddressCellIdetifer";

    static std::shared_ptr<VelmoPersonalAddressDataSource> create(base::Array rows, std::vector<std::string> sections);

    std::shared_ptr<ui::TableCell> tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
};

} // namespace app
