/*
 * Copying and archiving of the remote configuration record. copy duplicates only the app-update
 * record, and encode and decode cover the update record and the tips but not the marketplace
 * switches.
 */
#include "app/startup/records/VelmoConfigBVO.h"

#include "app/startup/records/VelmoConfigTipBVO.h"
#include "app/startup/records/VelmoSoftVo.h"

namespace app {

std::shared_ptr<VelmoConfigBVO> VelmoConfigBVO::copy() const
{
    auto config = std::make_shared<VelmoConfigBVO>();
    // A null update record stays null in the copy.
    config->softVo = softVo ? softVo->copy() : nullptr;
    config->configTipBVO = configTipBVO;
    config->taoBaoSwitchBVO = taoBaoSwitchBVO;
    return config;
}

void VelmoConfigBVO::encode(base::KeyedArchiver& coder) const
{
    coder.encodeObject(softVo, "softVo");
    coder.encodeObject(configTipBVO, "configTipBVO");
}

void VelmoConfigBVO::decode(base::KeyedUnarchiver& coder)
{
    // taoBaoSwitchBVO is not touched here, so a newly decoded record has no switches.
    softVo = coder.decodeObject("softVo").objectAs<VelmoSoftVo>();
    configTipBVO = coder.decodeObject("configTipBVO").objectAs<VelmoConfigTipBVO>();
}

} // namespace app
