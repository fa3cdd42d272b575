#pragma once

namespace app {

// The app's one start-up wiring point, run before the first screen: registers the classes of
// every library (platform, framework, app) with the class registry, then the storyboards and
// nibs, then hands the framework the app's hooks (the state's queries, the page chrome views).
// The app delegate and the app tests' fixture call it; nothing is installed by a static
// initialiser. Calling it again re-installs the same things. Main thread only.
void installApp();

// Only the class registrations of every library (what installApp() starts with).
void registerAllClasses();

} // namespace app
