#pragma once

#include <filesystem>
#include <string>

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

} // namespace testing_support
