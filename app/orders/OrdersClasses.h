#pragma once

namespace app {

// Registers every class of the orders library (addresses) with the class registry. A new class
// of the library is added to the list in the source.
void registerOrdersClasses();

} // namespace app
