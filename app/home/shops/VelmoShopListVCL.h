#pragma once

#include "app/navigation/QNTableVCL.h"

namespace app {

// A list screen of shops: a plain table over the whole page, whose rows are VelmoShopListItems
// shown by a VelmoShopListDataSource.
class VelmoShopListVCL : public QNTableVCL {
    BASE_CLASS(VelmoShopListVCL)
public:
    void viewDidLoad() override;
};

} // namespace app
