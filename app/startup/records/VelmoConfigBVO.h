#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"

#include <memory>

namespace app {

struct VelmoSoftVo;
struct VelmoConfigTipBVO;
struct VelmoCheckConfigTaoBaoSwitchBVO;

// The last remote configuration: the app-update record, the tips and the marketplace switches.
// The app state keeps and archives it; pages and routers read its switches. The marketplace
// switches are not archived.
struct VelmoConfigBVO : base::Object
    , base::Coding {
    BASE_CLASS(VelmoConfigBVO)
public:
    std::shared_ptr<VelmoSoftVo> softVo;
    std::shared_ptr<VelmoConfigTipBVO> configTipBVO;
    std::shared_ptr<VelmoCheckConfigTaoBaoSwitchBVO> taoBaoSwitchBVO;

    // A copy with its own copy of the app-update record; the tips and the switches are shared.
    std::shared_ptr<VelmoConfigBVO> copy() const;

    void encode(base::KeyedArchiver& coder) const override;
    void decode(base::KeyedUnarchiver& coder) override;
};

} // namespace app
