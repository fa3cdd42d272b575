#pragma once

namespace app {

// Registers every class of this library with the class registry (see base::ClassRegistry).
// A new class of the library is added to the list in the source.
void registerDealListsClasses();

} // namespace app
