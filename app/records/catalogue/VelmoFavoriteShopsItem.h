#pragma once

#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/KDUI/KDTableItem.h"
#include "platform/base/PropertyTable.h"

#include <memory>

namespace app {

// A row of a favourite-shop list, holding the deal it came from. Archived under "dealVo".
class VelmoFavoriteShopsItem : public kd::KDTableItem {
    BASE_CLASS(VelmoFavoriteShopsItem)
public:
    std::shared_ptr<VelmoDealVo> dealVo;

    void encode(base::KeyedArchiver& coder) const override;
    void decode(base::KeyedUnarchiver& coder) override;
};
BASE_PROPERTIES(VelmoFavoriteShopsItem, kd::KDTableItem, dealVo);

} // namespace app
