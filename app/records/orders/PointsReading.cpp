/*
 * Reads points-shop reply values as text, integers, booleans and objects. The strict readings
 * first reject kinds that cannot be scalars and then fall back on the lenient readings.
 */
#include "app/records/orders/PointsReading.h"

namespace app::points_reading {

std::optional<std::string> text(base::Value const& value)
{
    if (value.isText())
        return value.text();
    if (value.isNumber())
        return value.toText();
    return std::nullopt;
}

int integer(base::Value const& value)
{
    if (value.isNumber() || value.isText())
        return value.toInt();
    return 0;
}

namespace {

void requireScalar(base::Value const& value)
{
    // A missing (nil) value passes this check, so strictInteger gives 0 for it, while JSON null
    // throws.
    if (value.isNull() || value.isArray() || value.isDictionary() || value.isObject() || value.isData())
        throw WrongKind("not a number");
}

} // namespace

int strictInteger(base::Value const& value)
{
    requireScalar(value);
    return integer(value);
}

bool strictBoolean(base::Value const& value)
{
    requireScalar(value);
    // Nil is tested before toBool, so a missing key reads as false.
    return value.isNil() ? false : value.toBool();
}

base::Value strictObject(base::Value const& value)
{
    // Both nil and JSON null give an empty Value. Any other non-dictionary, such as an array or
    // text, throws WrongKind.
    if (value.isNilOrNull())
        return {};
    if (!value.isDictionary())
        throw WrongKind("not an object");
    return value;
}

} // namespace app::points_reading
