#pragma once

#include "platform/base/Object.h"

#include <memory>

namespace app {

struct VelmoAddressListVo;

// One row of the address list: the address it shows.
struct VelmoAddressListItems : base::Object {
    BASE_CLASS(VelmoAddressListItems)
public:
    std::shared_ptr<VelmoAddressListVo> vo;
};

} // namespace app
