#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

namespace app {

// One grid row of the envelope deal list: up to two deals (VelmoDealVo records, the second an
// empty record when the list ends on an odd deal) and the position of the first deal within
// its page. Made by the list model; main thread only.
struct QNHomeDealListItem : base::Object {
    BASE_CLASS(QNHomeDealListItem)
public:
    base::Array items;
    int sortId = 0;
};

} // namespace app
