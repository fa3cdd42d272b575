#pragma once

#include "platform/ui/Color.h"

// Colours written as 0xRRGGBB integers, the way the whole app names its colours (its red is
// 0xE63955).
namespace kd {

// Red from bits 16 to 23, green from bits 8 to 15, blue from bits 0 to 7; higher bits are ignored.
ui::Color colorWithHex(long hex, double alpha);
ui::Color colorWithHex(long hex);

} // namespace kd
