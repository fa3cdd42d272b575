#pragma once

#include "framework/KDUI/KDTableItem.h"

#include <memory>

namespace app {

struct VelmoDealVo;

// A row of the favourite deals kept only on the phone: one deal, archived under "dealVo".
class VelmoFavoriteGoodsItem : public kd::KDTableItem {
    BASE_CLASS(VelmoFavoriteGoodsItem)
public:
    std::shared_ptr<VelmoDealVo> const& dealVo() const { return m_dealVo; }
    void setDealVo(std::shared_ptr<VelmoDealVo> deal) { m_dealVo = std::move(deal); }

    void encode(base::KeyedArchiver& archiver) const override;
    void decode(base::KeyedUnarchiver& unarchiver) override;

private:
    std::shared_ptr<VelmoDealVo> m_dealVo;
};

} // namespace app
