#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {
class Value;
}

namespace app::payment {

// The value under `key` of a reply dictionary as text: none when it is absent or JSON null (or
// an array or dictionary, which no field of the payment replies holds); numbers in their printed
// form.
std::optional<std::string> textOf(base::Value const& reply, std::string_view key);

} // namespace app::payment
