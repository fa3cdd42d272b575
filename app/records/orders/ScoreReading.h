#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <string>

// How the points records read reply values: JSON null counts as absent, and values are kept as
// the server sent them.
namespace app::score_reading {

// Text as it stands, a number in its printed form; no value for anything else.
std::optional<std::string> text(base::Value const& value);
// The value itself; nil for JSON null.
base::Value number(base::Value const& value);

} // namespace app::score_reading
