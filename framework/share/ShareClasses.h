#pragma once

namespace kd {

// Registers every class of the share library with the class registry (see
// base::ClassRegistry). A new class of the library is added to the list in the source.
void registerShareClasses();

} // namespace kd
