#pragma once

namespace app {

// Gives the web pages' user command the address list and the location lookup of the orders
// feature, which sits above the web pages.
void installWebCommandServices();

} // namespace app
