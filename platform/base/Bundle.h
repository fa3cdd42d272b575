#pragma once

#include "platform/base/Forward.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace base {

class StringsTable;

// One entry of the app's URL types: its name and its schemes, in file order.
struct UrlType {
    std::string name;
    std::vector<std::string> schemes;
};

// A folder of resources that ship with the app. The main bundle is the resources folder (the
// program names it; tests point it at a fixture); sub-bundles are folders in it such as
// "source.bundle". The information record (Info.json) and "ApplicationConfig" are JSON
// dictionaries; strings tables are "<table>.strings" files, each read on first use. Safe to
// use from any thread.
class Bundle {
public:
    static std::shared_ptr<Bundle> main();
    // Makes `path` the main bundle (dropping everything read from the previous one).
    static void setMainPath(std::string const& path);
    // MIRELLE_RESOURCES, else the "resources" folder next to the program.
    static std::string defaultMainPath();
    static void resetForTesting();
    // Null when `path` is no folder.
    static std::shared_ptr<Bundle> withPath(std::string const& path);

    explicit Bundle(std::string path);
    ~Bundle();

    std::string const& path() const { return m_path; }
    // A bundle inside this one: "source.bundle" (or "source"); null when there is none.
    std::shared_ptr<Bundle> subBundle(std::string const& name) const;
    // The path of "<name>.<type>" (of `name` alone when `type` is empty) in the bundle or in
    // its sub-folder `folder`; no value when there is no such file or the name would leave it.
    std::optional<std::string> pathForResource(std::string const& name, std::string const& type = {},
        std::string const& folder = {}) const;
    // "<name>.json" parsed; nil when missing or not JSON.
    Value jsonResource(std::string const& name) const;

    // Info.json as a dictionary (nil when missing), and its parts.
    Value const& infoDictionary() const;
    Value shortVersion() const;
    Value buildVersion() const;
    Value displayName() const;
    Value executableName() const;
    std::vector<UrlType> urlTypes() const;
    // ApplicationConfig.json, whole (nil when missing).
    Value const& applicationConfig() const;

    // The text for `key` in the strings table `table` ("Localizable" when empty); else
    // `defaultValue` when it isn't empty; else the key itself.
    std::string localizedString(std::string const& key, std::string const& defaultValue = {},
        std::string const& table = {}) const;

private:
    std::string m_path;
    mutable std::mutex m_mutex;
    // Read on first use; held apart so that this header needs only Value's name.
    mutable std::unique_ptr<Value const> m_info;
    mutable std::unique_ptr<Value const> m_config;
    mutable std::unordered_map<std::string, std::shared_ptr<StringsTable const>> m_tables;
};

} // namespace base
