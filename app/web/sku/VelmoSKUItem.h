#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app {

struct VelmoSKUPropertyVo;

// What one VelmoSKUCell shows: the values of one dimension in list order; the separator line
// under the cell shows only on the last one.
struct VelmoSKUItem : base::Object {
    BASE_CLASS(VelmoSKUItem)
public:
    std::int32_t dimensionIndex = 0;
    std::vector<std::shared_ptr<VelmoSKUPropertyVo>> propertyList;
    bool lastSKU = false;
};

// Hears the taps on a VelmoSKUCell's chips.
class VelmoSKUCellDelegate {
public:
    virtual ~VelmoSKUCellDelegate() = default;
    virtual void propertyDidSelected(std::int32_t dimension, std::string const& propertyId) = 0;
};

} // namespace app
