/*
 * Copies an address record by handing every listed property to the generic property copier, onto a
 * fresh record.
 */
#include "app/records/startup/KDGpsAddressVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

std::shared_ptr<KDGpsAddressVo> KDGpsAddressVo::copy() const
{
    auto copy = std::make_shared<KDGpsAddressVo>();
    base::copyProperties(*this, *copy);
    return copy;
}

} // namespace app
