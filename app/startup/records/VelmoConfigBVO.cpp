#include "app/startup/records/VelmoConfigBVO.h"

#include "app/startup/records/VelmoConfigTipBVO.h"
#include "app/startup/records/VelmoSoftVo.h"

namespace app {

std::shared_ptr<VelmoConfigBVO> VelmoConfigBVO::copy() const
{
    auto config = std::make_shared<VelmoConfigBVO>();
    base::copyProperties(*this, *config);
    config->softVo = softVo ? softVo->copy() : nullptr;
    return config;
}

} // namespace app
