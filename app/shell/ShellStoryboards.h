#pragma once

#include <string>
#include <vector>

namespace app {

// Registers the app's storyboards and their scenes with the storyboard registry. A scene whose
// screen the app doesn't have yet opens a placeholder page titled with the scene's name.
void registerShellStoryboards();

// Every route and direct load the app names, as "Storyboard@Scene" ("Storyboard" alone for an
// initial scene), for checks that each resolves.
std::vector<std::string> const& shellSceneNames();

} // namespace app
