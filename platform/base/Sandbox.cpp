#include "platform/base/Sandbox.h"

#include "platform/base/FileManager.h"

#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

namespace base {

namespace {

std::mutex& rootMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& currentRoot()
{
    static std::optional<std::string> root;
    return root;
}

std::string environment(char const* name)
{
    char const* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::string Sandbox::defaultRoot(std::optional<std::string> const& homeArgument)
{
    if (homeArgument && !homeArgument->empty())
        return *homeArgument;
    if (auto home = environment("MIRELLE_HOME"); !home.empty())
        return home;
    if (auto data = environment("XDG_DATA_HOME"); !data.empty())
        return FileManager::join(data, "mirelle");
    auto home = environment("HOME");
    return FileManager::join(home.empty() ? "." : home, ".local/share/mirelle");
}

bool Sandbox::setRoot(std::string const& root)
{
    {
        std::lock_guard lock(rootMutex());
        currentRoot() = root;
    }
    bool fresh = !FileManager::exists(root);
    bool ok = FileManager::createDirectory(root);
    // The home holds the user's data: only the user may look inside.
    if (ok && fresh)
        ::chmod(root.c_str(), 0700);
    for (char const* folder : { "Documents", "Library", "Library/Caches", "tmp" })
        ok = FileManager::createDirectory(FileManager::join(root, folder)) && ok;
    return ok;
}

std::string Sandbox::root()
{
    {
        std::lock_guard lock(rootMutex());
        if (currentRoot())
            return *currentRoot();
    }
    auto root = defaultRoot();
    setRoot(root);
    return root;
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
