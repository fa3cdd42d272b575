#pragma once

#include "platform/base/Forward.h"
#include "platform/net/Http.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace net {

class Url;

// Stored replies of GET requests, keyed by the URL text. Every entry is kept in memory;
// permanent ones are also written under the storage folder and read back in a later process.
// Requests that name this cache store their 200 replies here and read them back according to
// their cache policy (see FormRequest). Main thread mostly; the lock makes it safe anywhere.
class DownloadCache {
public:
    struct Entry {
        int status = 200;
        Headers headers;
        base::Data body;
        double storedAt = 0;
        // Fresh until then (seconds since 1970, on base::Clock).
        double expires = 0;
        CacheStorage storage = CacheStorage::ProcessOnly;
    };

    static std::shared_ptr<DownloadCache> const& shared();

    // Folder for permanent entries (made when first needed). Without one nothing is saved.
    void setStoragePath(std::filesystem::path folder);

    std::optional<Entry> stored(std::string const& urlText) const;
    std::optional<base::Data> storedData(Url const& url) const;
    bool isFresh(Entry const& entry) const;

    void store(std::string const& urlText, Entry entry);
    // Moves the freshness of a stored entry (after the server said it has not changed).
    void setExpires(std::string const& urlText, double expires);
    void removeStored(Url const& url);
    void removeStored(std::string const& urlText);
    // Drops every entry of that storage kind (and the files of permanent ones).
    void clear(CacheStorage storage);
    void resetForTesting();

private:
    std::filesystem::path fileFor(std::string const& urlText, char const* extension) const;
    std::optional<Entry> loadLocked(std::string const& urlText) const;
    void saveLocked(std::string const& urlText, Entry const& entry) const;
    void removeFilesLocked(std::string const& urlText) const;

    mutable std::mutex m_mutex;
    mutable std::map<std::string, Entry> m_entries;
    std::filesystem::path m_folder;
};

} // namespace net
