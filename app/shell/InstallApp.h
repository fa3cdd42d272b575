#pragma once

#include "platform/base/Value.h"

namespace app {

// The app's one start-up wiring point, run before the first screen: registers the classes of
// every library (platform, framework, app) with the class registry, then the storyboards and
// nibs, then hands the framework the app's hooks (the state's queries, the page chrome views).
// The app delegate and the app tests' fixture call it; nothing is installed by a static
// initialiser. Calling it again re-installs the same things. Main thread only.
void installApp();

// Only the class registrations of every library (what installApp() starts with).
void registerAllClasses();

// The program's entry: installApp(), then the platform runs the app with QNAppDelegate as its
// delegate until it quits. Returns the exit status.
int runApp(int argc, char** argv);

// Launches the app with QNAppDelegate without serving the run loop (the console and the tests
// drive it); false when the delegate can't be made.
bool launchApp(base::Dictionary const& options = {});

} // namespace app
