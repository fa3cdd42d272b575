#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

struct QNBrandVo;

// One brand row of the brand list: the brand's id as the section gave it (none when missing
// or null) and the card's texts and pictures. Main thread only.
struct QNBrandItem : base::Object {
    BASE_CLASS(QNBrandItem)
public:
    std::optional<std::string> brandID;
    std::shared_ptr<QNBrandVo> brandVo;
};

// One row of a brand's deal list: two deal records (VelmoDealVo; the second may be an empty
// record that fills an odd row), sortId, the 0-based position of the row's first deal in its
// reply page, and pageNumber, that page, so an opened deal is numbered from the page it came
// from. Main thread only.
struct QNBrandDealListItem : base::Object {
    BASE_CLASS(QNBrandDealListItem)
public:
    base::Array items;
    int sortId = 0;
    int pageNumber = 1;
};

} // namespace app
