#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

namespace app {

// One row of the envelope deal area: two deal records (VelmoDealVo; the second may be an empty
// record that fills an odd row), sortId, the 0-based position of the row's first deal in its
// reply page, and pageNumber, that page, so an opened deal is numbered from the page it came
// from. Made by QNSpecialAreaModel; main thread only.
struct QNSpecialAreaItem : base::Object {
    BASE_CLASS(QNSpecialAreaItem)
public:
    static constexpr std::size_t capacity = 2;

    base::Array items;
    int sortId = 0;
    int pageNumber = 1;
};

} // namespace app
