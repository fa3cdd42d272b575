#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <stdexcept>
#include <string>

// How the points shop's records read reply values.
namespace app::points_reading {

// Text as it stands, a number in its printed form; no value for anything else (JSON null too).
std::optional<std::string> text(base::Value const& value);
// The integer value of a number, a boolean or a numeric text; 0 for anything else.
int integer(base::Value const& value);

// Raised by the strict readings below for a value of the wrong kind.
struct WrongKind : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// As integer(), but JSON null, a list or an object raises WrongKind; a missing value is 0.
int strictInteger(base::Value const& value);
bool strictBoolean(base::Value const& value);
// The value when it is an object, nil when missing or JSON null; anything else raises WrongKind.
base::Value strictObject(base::Value const& value);

} // namespace app::points_reading
