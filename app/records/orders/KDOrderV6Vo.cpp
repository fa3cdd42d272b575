/*
 * Builds an order from a reply dictionary by handing each key and value to the property table, so
 * only keys that name a field have any effect.
 */
#include "app/records/orders/KDOrderV6Vo.h"

namespace app {

std::shared_ptr<KDOrderV6Vo> KDOrderV6Vo::fromDictionary(base::Value const& dictionary)
{
    auto order = std::make_shared<KDOrderV6Vo>();
    // Anything that is not a dictionary gives an empty order rather than null.
    if (!dictionary.isDictionary())
        return order;
    for (auto const& [key, value] : dictionary.dictionary())
        base::setValueForKey(*order, key, value);
    return order;
}

} // namespace app
