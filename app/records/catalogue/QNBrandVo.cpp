/*
 * Copies a brand card by its property rules, leaving isNewDeal and deadline empty.
 */
#include "app/records/catalogue/QNBrandVo.h"

namespace app {

std::shared_ptr<QNBrandVo> QNBrandVo::copy() const
{
    auto copy = std::make_shared<QNBrandVo>();
    base::copyProperties(*this, *copy);
    return copy;
}

} // namespace app
