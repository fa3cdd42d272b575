/*
 * Turns a 0xRRGGBB integer into a colour, dividing each byte by 255; the one-argument form is
 * opaque.
 */
#include "framework/KDUI/UIColorHex.h"

namespace kd {

ui::Color colorWithHex(long hex, double alpha)
{
    auto bits = static_cast<unsigned long>(hex);
    return ui::Color::rgba(((bits >> 16) & 0xff) / 255.0, ((bits >> 8) & 0xff) / 255.0, (bits & 0xff) / 255.0, alpha);
}

ui::Color colorWithHex(long hex)
{
    return colorWithHex(hex, 1.0);
}

} // namespace kd
