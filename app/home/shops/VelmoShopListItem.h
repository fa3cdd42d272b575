#pragma once

#include "platform/base/Object.h"

#include <memory>

namespace app {

struct VelmoShopVo;

// One shop shown as one row of a shop list. Main thread only.
struct VelmoShopListItem : base::Object {
    BASE_CLASS(VelmoShopListItem)
public:
    std::shared_ptr<VelmoShopVo> shopVo;
};

} // namespace app
