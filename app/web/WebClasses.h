#pragma once

namespace app {

// Registers every class of this library with the class registry (see base::ClassRegistry).
// A new class of the library is added to the list in the source.
void registerWebClasses();

// Lets the H5 bridge hear the pages of the app's own origins (scheme, host and port of the roles
// of the host table that serve the app's pages and APIs), and no others.
void installWebBridgeHosts();

} // namespace app
