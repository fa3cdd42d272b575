#pragma once

#include <string>
#include <vector>

namespace app {

// The app's storyboards and their scenes, with the controller class each scene holds. A scene
// whose class is registered (a controller) is made as that class through the storyboard path;
// any other is a PlaceholderScreen titled with the scene's name until its screen is built.
struct AppScene {
    std::string storyboard;
    std::string scene;
    std::string controllerClass;
    bool initial = false;
};

class AppStoryboards {
public:
    static std::vector<AppScene> const& scenes();
    // Registers every storyboard and scene with the platform's storyboard registry; installApp()
    // calls it after the classes are registered.
    static void install();
};

} // namespace app
