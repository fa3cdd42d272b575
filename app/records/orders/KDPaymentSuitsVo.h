#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// A package a deal can be bought in. The id is archived under "mis_suit_id", the key the reply
// uses.
struct KDPaymentSuitsVo : base::Object {
    BASE_CLASS(KDPaymentSuitsVo)
public:
    std::optional<std::string> name;
    base::Value price;
    // A numeric id is kept in its printed form.
    std::optional<std::string> misSuitId;

    // One record per element of the list, in order; an empty list for anything else.
    static base::Array listFromReply(base::Value const& list);
};
BASE_PROPERTIES(KDPaymentSuitsVo, base::Object, name, price, misSuitId);
BASE_PROPERTY_RULES(KDPaymentSuitsVo, { .archiveKeys = { { "misSuitId", "mis_suit_id" } } });

} // namespace app
