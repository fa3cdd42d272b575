#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace kd {
class KDNavigationViewCTL;
}

namespace ui {
class View;
class Window;
}

namespace testing_support {

// Resets the framework's singletons (run around every test of the framework and the app).
void resetFramework();
// Registers the platform's and the framework's classes.
void registerFrameworkClasses();

// Points the host table at the hosts file `json` for the rest of the test: the text is written
// to hosts.json in `folder` and named in MIRELLE_HOSTS. False when the file can't be written.
bool useHosts(std::filesystem::path const& folder, std::string const& json);
// Takes the hosts file of useHosts away again: MIRELLE_HOSTS is unset and the table read anew.
void dropHosts();

// How many notifications named `name` the test has posted so far.
int postCount(char const* name);
// The text of the tip the window shows (title and details), "" when it shows none.
std::string shownTip(ui::View& window);
// The file name of the picture beside that tip ("tip_ok.png"), "" when it shows none.
std::string shownTipPicture(ui::View& window);

// Makes a key window whose navigation starts on a plain page, for the screens a test pushes.
void openNavigationWindow(std::shared_ptr<ui::Window>& window, std::shared_ptr<kd::KDNavigationViewCTL>& navigation);
// Takes the window's screens away and lets both go.
void closeNavigationWindow(std::shared_ptr<ui::Window>& window, std::shared_ptr<kd::KDNavigationViewCTL>& navigation);

} // namespace testing_support
