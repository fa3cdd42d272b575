#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>

namespace app {

struct VelmoDealVo;

// One deal shown as one list row. Made by the deal-list model; main thread only.
struct VelmoDealListItem : base::Object {
    BASE_CLASS(VelmoDealListItem)
public:
    std::shared_ptr<VelmoDealVo> dealVo;
};

// One grid row: one or two deals (VelmoDealVo records) and sortId, the 0-based position of the
// row's first deal in the model's deals. Made by the deal-list model; main thread only.
struct VelmoDealListGridItem : base::Object {
    BASE_CLASS(VelmoDealListGridItem)
public:
    static constexpr std::size_t capacity = 2;

    base::Array items;
    int sortId = 0;
};

} // namespace app
