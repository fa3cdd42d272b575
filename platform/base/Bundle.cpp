/*
 * Locates and reads the app's resource folders. The main bundle is one shared instance behind a
 * mutex, made on first use from defaultMainPath() and replaced whole by setMainPath(). Each Bundle
 * resolves file paths inside its folder through FileManager. Under its own mutex it caches the
 * information record, the application config and each strings table on first read.
 */
#include "platform/base/Bundle.h"

#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/StringsTable.h"
#include "platform/base/Value.h"

#include <cstdlib>
#include <filesystem>

namespace base {

namespace {

// Function-local statics, so the mutex and the slot exist before any first call, whatever the
// order of static initialization.
std::mutex& mainMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Bundle>& mainBundle()
{
    static std::shared_ptr<Bundle> bundle;
    return bundle;
}

} // namespace

std::shared_ptr<Bundle> Bundle::main()
{
    std::lock_guard lock(mainMutex());
    auto& bundle = mainBundle();
    // Made under the lock, so two threads asking at once get the same instance.
    if (!bundle)
        bundle = std::make_shared<Bundle>(defaultMainPath());
    return bundle;
}

void Bundle::setMainPath(std::string const& path)
{
    std::lock_guard lock(mainMutex());
    // Callers still holding the old shared_ptr keep a working bundle; only later main() calls see
    // the new path and its empty caches.
    mainBundle() = std::make_shared<Bundle>(path);
}

std::string Bundle::defaultMainPath()
{
    // A variable that is set but empty counts as unset.
    if (char const* resources = std::getenv("MIRELLE_RESOURCES"); resources && *resources)
        return resources;
    std::error_code error;
    // On failure the relative "resources" is returned, which resolves against the working
    // directory.
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "resources";
    // Example: a program at /opt/app/bin/app gives /opt/app/bin/resources.
    return (program.parent_path() / "resources").string();
}

void Bundle::resetForTesting()
{
    std::lock_guard lock(mainMutex());
    mainBundle().reset();
}

std::shared_ptr<Bundle> Bundle::withPath(std::string const& path)
{
    if (!FileManager::isDirectory(path))
        return nullptr;
    return std::make_shared<Bundle>(path);
}

Bundle::Bundle(std::string path)
    : m_path(std::move(path))
{
}

Bundle::~Bundle() = default;

std::shared_ptr<Bundle> Bundle::subBundle(std::string const& name) const
{
    // "source" and "source.bundle" both give "source.bundle"; a path resolveInside refuses gives
    // null, as does one that is no folder.
    std::string folder = name.ends_with(".bundle") ? name : name + ".bundle";
    auto path = FileManager::resolveInside(m_path, folder);
    return path ? withPath(*path) : nullptr;
}

std::optional<std::string> Bundle::pathForResource(std::string const& name, std::string const& type,
    std::string const& folder) const
{
    if (name.empty())
        return std::nullopt;
    // Example: name "Info", type "json", folder "img" gives "img/Info.json" resolved inside the
    // bundle path.
    std::string file = type.empty() ? name : name + "." + type;
    auto path = FileManager::resolveInside(m_path, folder.empty() ? file : folder + "/" + file);
    if (!path || !FileManager::exists(*path))
        return std::nullopt;
    return path;
}

Value Bundle::jsonResource(std::string const& name) const
{
    auto path = pathForResource(name, "json");
    auto bytes = path ? FileManager::readData(*path) : std::nullopt;
    auto json = bytes ? parseJson(*bytes) : std::nullopt;
    // Any failure along the chain, whether no file, unreadable bytes or bad JSON, gives nil.
    return json ? std::move(*json) : Value();
}

Value const& Bundle::infoDictionary() const
{
    std::lock_guard lock(m_mutex);
    // Read once under the lock. A non-dictionary, such as a top-level array, is cached as nil so
    // the file isn't read again. The returned reference stays valid because m_info is never
    // replaced.
    if (!m_info) {
        Value info = jsonResource("Info");
        m_info = std::make_unique<Value const>(info.isDictionary() ? std::move(info) : Value());
    }
    return *m_info;
}

// NOTE: the information record keeps the platform's key names: the app reads them as keys.
Value Bundle::shortVersion() const
{
    return infoDictionary().get("CFBundleShortVersionString");
}

Value Bundle::buildVersion() const
{
    return infoDictionary().get("CFBundleVersion");
}

Value Bundle::displayName() const
{
    return infoDictionary().get("CFBundleDisplayName");
}

Value Bundle::executableName() const
{
    return infoDictionary().get("CFBundleExecutable");
}

std::vector<UrlType> Bundle::urlTypes() const
{
    std::vector<UrlType> types;
    for (auto const& entry : infoDictionary()["CFBundleURLTypes"].array()) {
        UrlType type;
        type.name = entry["CFBundleURLName"].toText();
        for (auto const& scheme : entry["CFBundleURLSchemes"].array()) {
            // Non-text schemes are skipped, and an entry keeps its name even when none of its
            // schemes remain.
            if (scheme.isText())
                type.schemes.push_back(scheme.text());
        }
        types.push_back(std::move(type));
    }
    return types;
}

Value const& Bundle::applicationConfig() const
{
    std::lock_guard lock(m_mutex);
    if (!m_config) {
        Value config = jsonResource("ApplicationConfig");
        m_config = std::make_unique<Value const>(config.isDictionary() ? std::move(config) : Value());
    }
    return *m_config;
}

std::string Bundle::localizedString(std::string const& key, std::string const& defaultValue,
    std::string const& table) const
{
    std::string name = table.empty() ? "Localizable" : table;
    std::shared_ptr<StringsTable const> strings;
    {
        std::lock_guard lock(m_mutex);
        // operator[] makes the slot, and a missing or unreadable file is parsed as empty text, so
        // an absent table is cached too and not looked up again.
        auto& cached = m_tables[name];
        if (!cached) {
            auto path = pathForResource(name, "strings");
            auto text = path ? FileManager::readText(*path) : std::nullopt;
            cached = std::make_shared<StringsTable const>(StringsTable::parse(text ? *text : std::string()));
        }
        strings = cached;
    }
    // The lookup runs outside the lock on a table that is const once made.
    if (auto const* value = strings->find(key))
        return *value;
    // Example: with key "OK" absent, an empty defaultValue gives "OK" and defaultValue "Fine"
    // gives "Fine".
    return defaultValue.empty() ? key : defaultValue;
}

} // namespace base
