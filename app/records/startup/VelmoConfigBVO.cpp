/*
 * Copies the configuration record, giving the copy its own app-update record.
 */
#include "app/records/startup/VelmoConfigBVO.h"

#include "app/records/startup/VelmoConfigTipBVO.h"
#include "app/records/startup/VelmoSoftVo.h"

namespace app {

std::shared_ptr<VelmoConfigBVO> VelmoConfigBVO::copy() const
{
    auto config = std::make_shared<VelmoConfigBVO>();
    base::copyProperties(*this, *config);
    // Replaces the shared app-update record with a separate copy, or null when there is none.
    config->softVo = softVo ? softVo->copy() : nullptr;
    return config;
}

} // namespace app
