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

// One grid row: one or two deals (VelmoDealVo records), sortId, the 0-based position of the
// row's first deal, and pageNumber, the page whose deals sortId counts from (the deal-list
// model counts from the start of the list: page 1). An opened deal is numbered from the row's
// own page, whatever page was asked for last; 0 leaves that to the model's current page. Made
// by the deal-list model; main thread only.
struct VelmoDealListGridItem : base::Object {
    BASE_CLASS(VelmoDealListGridItem)
public:
    static constexpr std::size_t capacity = 2;

    base::Array items;
    int sortId = 0;
    int pageNumber = 0;
};

} // namespace app
