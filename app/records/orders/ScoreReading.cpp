/*
 * Reads points-record values. text keeps text and prints numbers. number passes values through
 * unchanged, except that JSON null becomes nil.
 */
#include "app/records/orders/ScoreReading.h"

namespace app::score_reading {

std::optional<std::string> text(base::Value const& value)
{
    if (value.isText())
        return value.text();
    if (value.isNumber())
        return value.toText();
    return std::nullopt;
}

base::Value number(base::Value const& value)
{
    return value.isNull() ? base::Value() : value;
}

} // namespace app::score_reading
