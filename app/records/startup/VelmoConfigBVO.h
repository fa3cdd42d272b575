#pragma once

#include "app/records/startup/VelmoCheckConfigTaoBaoSwitchBVO.h"
#include "app/records/startup/VelmoConfigTipBVO.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <memory>

namespace app {

// The last remote configuration: the app-update record, the tips and the marketplace switches.
// The app state keeps and archives it; pages and routers read its switches. The marketplace
// switches are not archived.
struct VelmoConfigBVO : base::Object {
    BASE_CLASS(VelmoConfigBVO)
public:
    std::shared_ptr<VelmoSoftVo> softVo;
    std::shared_ptr<VelmoConfigTipBVO> configTipBVO;
    std::shared_ptr<VelmoCheckConfigTaoBaoSwitchBVO> taoBaoSwitchBVO;

    // A copy with its own copy of the app-update record; the tips and the switches are shared.
    std::shared_ptr<VelmoConfigBVO> copy() const;
};

BASE_PROPERTIES(VelmoConfigBVO, base::Object, softVo, configTipBVO, taoBaoSwitchBVO);
BASE_PROPERTY_RULES(VelmoConfigBVO, { .notArchived = { "taoBaoSwitchBVO" } });

} // namespace app
