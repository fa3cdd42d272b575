/*
 * Keeps each named group's records as a dictionary cached in memory, backed by one JSON file per
 * name in a folder. The first lookup of a name reads and parses its file, and a file that isn't a
 * JSON dictionary is set aside. Every change updates the cached dictionary and then rewrites that
 * whole file atomically. One mutex guards the folder and the cache, and loaded() relies on its
 * callers holding it.
 */
#include "tools/standin/ServerStore.h"

#include "platform/base/FileManager.h"
#include "platform/base/Json.h"

namespace standin {

namespace {

// A group's records stay far below this; a larger file is not one the servers wrote.
constexpr std::uint64_t largestStoreFile = 64ull << 20;

} // namespace

void ServerStore::setFolder(std::filesystem::path folder)
{
    std::lock_guard lock(m_mutex);
    m_folder = std::move(folder);
    // Dropping the cache makes the next lookup of each name read from the new folder.
    m_files.clear();
}

std::filesystem::path ServerStore::pathOf(std::string const& name) const
{
    return m_folder / (name + ".json");
}

base::Dictionary& ServerStore::loaded(std::string const& name)
{
    auto found = m_files.find(name);
    if (found != m_files.end())
        return found->second;
    base::Dictionary records;
    if (!m_folder.empty()) {
        auto const path = pathOf(name).string();
        if (auto bytes = base::FileManager::readKeptFile(path, largestStoreFile)) {
            auto parsed = base::parseJson(*bytes);
            if (parsed && parsed->isDictionary())
                records = parsed->dictionary();
            else
                base::FileManager::setAside(path, "holds no records of the servers");
        }
    }
    // Even an empty result is cached, so a missing or set-aside file is not read again until
    // setFolder.
    return m_files.emplace(name, std::move(records)).first->second;
}

base::Value ServerStore::record(std::string const& name, std::string const& key)
{
    std::lock_guard lock(m_mutex);
    auto const* found = loaded(name).find(key);
    return found ? *found : base::Value();
}

base::Dictionary ServerStore::records(std::string const& name)
{
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so later changes don't reach the caller.
    return loaded(name);
}

bool ServerStore::keep(std::string const& name, std::string const& key, base::Value record)
{
    base::Dictionary change;
    change.set(key, std::move(record));
    return keep(name, std::move(change));
}

bool ServerStore::keep(std::string const& name, base::Dictionary changes)
{
    std::lock_guard lock(m_mutex);
    auto& records = loaded(name);
    for (auto& [key, record] : changes) {
        if (record.isNil())
            records.remove(key);
        else
            records.set(key, std::move(record));
    }
    // Without a folder, changes live only in the cache and still count as kept.
    if (m_folder.empty())
        return true;
    if (!base::FileManager::createDirectory(m_folder.string()))
        return false;
    auto text = base::writeJson(base::Value(records));
    // If the write fails, the cache already holds the change, so it lasts for this run.
    return text && base::FileManager::writeAtomically(pathOf(name).string(), *text, base::FileProtection::UserData);
}

} // namespace standin
