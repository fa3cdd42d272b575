/*
 * Holds one process-wide root path and a flag saying whether its folders were made, both guarded
 * by a single mutex. Each accessor locks, takes the default root if none was set, makes the
 * folders the first time the root is used, and returns the path. setRoot replaces the root and
 * clears the flag, so the next access makes the folders of the new root.
 */
#include "platform/base/Sandbox.h"

#include "platform/base/FileManager.h"

#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

namespace base {

namespace {

struct SandboxState {
    std::mutex mutex;
    std::optional<std::string> root;
    bool prepared = false;
};

SandboxState& sandboxState()
{
    static SandboxState shared;
    return shared;
}

// Makes the root (private to the user when new) and the standard folders.
bool makeFolders(std::string const& root)
{
    // Checked before creating, so the permissions are tightened only on a folder this call made
    // and never on one that already existed.
    bool fresh = !FileManager::exists(root);
    bool ok = FileManager::createDirectory(root);
    if (ok && fresh)
        ::chmod(root.c_str(), 0700);
    for (char const* folder : { "Documents", "Library", "Library/Caches", "tmp" })
        ok = FileManager::createDirectory(FileManager::join(root, folder)) && ok;
    return ok;
}

// The root, made ready on first use. Called with the state locked.
std::string const& preparedRoot(SandboxState& shared)
{
    if (!shared.root)
        shared.root = Sandbox::defaultRoot();
    // The flag stores the result, so a preparation that failed is tried again on the next use.
    if (!shared.prepared)
        shared.prepared = makeFolders(*shared.root);
    return *shared.root;
}

std::string environment(char const* name)
{
    char const* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::string Sandbox::defaultRoot(std::optional<std::string> const& homeArgument)
{
    // An empty argument counts as absent, and each environment step below likewise skips a
    // variable that is unset or empty.
    if (homeArgument && !homeArgument->empty())
        return *homeArgument;
    if (auto home = environment("MIRELLE_HOME"); !home.empty())
        return home;
    if (auto data = environment("XDG_DATA_HOME"); !data.empty())
        return FileManager::join(data, "mirelle");
    auto home = environment("HOME");
    // Without HOME, the path is placed under the working directory.
    return FileManager::join(home.empty() ? "." : home, ".local/share/mirelle");
}

void Sandbox::setRoot(std::string const& root)
{
    auto& shared = sandboxState();
    std::lock_guard lock(shared.mutex);
    shared.root = root;
    shared.prepared = false;
}

bool Sandbox::prepare()
{
    auto& shared = sandboxState();
    std::lock_guard lock(shared.mutex);
    preparedRoot(shared);
    return shared.prepared;
}

std::string Sandbox::root()
{
    auto& shared = sandboxState();
    std::lock_guard lock(shared.mutex);
    return preparedRoot(shared);
}

std::string Sandbox::documents()
{
    return FileManager::join(root(), "Documents");
}

std::string Sandbox::library()
{
    return FileManager::join(root(), "Library");
}

std::string Sandbox::caches()
{
    return FileManager::join(root(), "Library/Caches");
}

std::string Sandbox::tmp()
{
    return FileManager::join(root(), "tmp");
}

} // namespace base
