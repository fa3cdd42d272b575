#pragma once

#include "framework/KDUI/KDModel.h"

namespace app {

// The envelope deal area's page titles. No state; main thread only.
class QNMainModel : public kd::KDModel {
    BASE_CLASS(QNMainModel)
public:
    // "使用红包" (the envelope deals), then "品牌特卖" (the brand sales).
    static base::Array topBarItemsArray() { return { "使用红包", "品牌特卖" }; }
};

} // namespace app
