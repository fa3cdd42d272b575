/*
 * Reads one key of a payment reply as text, keeping text and numbers and turning anything else,
 * JSON null included, into no value.
 */
#include "app/records/orders/PaymentReading.h"

#include "platform/base/Value.h"

namespace app::payment {

std::optional<std::string> textOf(base::Value const& reply, std::string_view key)
{
    auto const& value = reply[key];
    if (value.isText() || value.isNumber())
        return value.toText();
    return std::nullopt;
}

} // namespace app::payment
