#pragma once

#include <functional>
#include <string>

namespace app {

// Registers every class of this library with the class registry (see base::ClassRegistry).
// A new class of the library is added to the list in the source.
void registerNavigationClasses();

// Hands the framework's screens and the router what they need of the app: every appearing
// screen's navigation controller goes to the router, and the router's usage events to `logEvent`.
void installNavigation(std::function<void(std::string const&)> logEvent);

} // namespace app
