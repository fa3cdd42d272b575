#pragma once

#include <optional>
#include <string>

namespace base {

// The app's home folder and its standard sub-folders: Documents/, Library/, Library/Caches/ and
// tmp/. The program sets the root once at start; each test sets a fresh temporary one. Until a
// root is set, the first use takes the default root. The folders are made on the first use of
// a root, so a test that never touches the sandbox leaves nothing behind. Safe to read from any
// thread.
class Sandbox {
public:
    // The root the program uses: `homeArgument` (its --home option) when given, else
    // MIRELLE_HOME, else $XDG_DATA_HOME/mirelle, else ~/.local/share/mirelle.
    static std::string defaultRoot(std::optional<std::string> const& homeArgument = std::nullopt);
    static void setRoot(std::string const& root);
    // Makes the root and its standard folders now; false when they can't be made.
    static bool prepare();

    static std::string root();
    static std::string documents();
    static std::string library();
    static std::string caches();
    static std::string tmp();
};

} // namespace base
