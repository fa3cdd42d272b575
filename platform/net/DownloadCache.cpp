/*
 * Keeps cached replies in a map keyed by URL text, guarded by one mutex, and mirrors permanent
 * entries on disk as two files named by the SHA-1 hex of the URL: a JSON ".meta" description and
 * the raw ".body". Lookups try the map first and fall back to reading the files, keeping what they
 * find in the map. Stores write or delete the files according to the entry's storage kind before
 * updating the map. Each public method that reads or changes this state takes the lock, and the
 * helpers ending in Locked expect the caller to hold it. Without a storage folder, entries live
 * only in memory.
 */
#include "platform/net/DownloadCache.h"

#include "platform/base/Clock.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"

#include <algorithm>

namespace net {

std::shared_ptr<DownloadCache> const& DownloadCache::shared()
{
    // A function-local static is built once, even with concurrent first calls, so every caller
    // shares this one instance.
    static auto const cache = std::make_shared<DownloadCache>();
    return cache;
}

void DownloadCache::setStoragePath(std::filesystem::path folder)
{
    std::lock_guard lock(m_mutex);
    m_folder = std::move(folder);
}

std::filesystem::path DownloadCache::fileFor(std::string const& urlText, char const* extension) const
{
    // The digest gives a fixed-length file name for any URL; two URLs with the same digest would
    // share files, which loadLocked checks for.
    return m_folder / (base::sha1Hex(urlText) + extension);
}

std::optional<DownloadCache::Entry> DownloadCache::stored(std::string const& urlText) const
{
    std::lock_guard lock(m_mutex);
    // A map hit returns a copy. On a miss the files are read and the result is kept in the map,
    // which is why the map is mutable. A miss on disk is not remembered, so it is read again next
    // time.
    auto found = m_entries.find(urlText);
    if (found != m_entries.end())
        return found->second;
    auto loaded = loadLocked(urlText);
    if (loaded)
        m_entries.emplace(urlText, *loaded);
    return loaded;
}

std::optional<base::Data> DownloadCache::storedData(Url const& url) const
{
    auto entry = stored(url.absoluteString());
    if (!entry)
        return std::nullopt;
    // The entry is a local copy, so its body can be moved out.
    return std::move(entry->body);
}

bool DownloadCache::isFresh(Entry const& entry) const
{
    // The comparison is strict: an entry whose expiry equals now is stale, and the default expiry
    // of 0 is always stale.
    return base::Clock::nowSeconds() < entry.expires;
}

void DownloadCache::store(std::string const& urlText, Entry entry)
{
    std::lock_guard lock(m_mutex);
    // A process-only store deletes any files left by an earlier permanent store of this URL, so a
    // later process cannot load that copy.
    if (entry.storage == CacheStorage::Permanent)
        saveLocked(urlText, entry);
    else
        removeFilesLocked(urlText);
    m_entries[urlText] = std::move(entry);
}

void DownloadCache::setExpires(std::string const& urlText, double expires)
{
    std::lock_guard lock(m_mutex);
    auto found = m_entries.find(urlText);
    // Only an entry already in the map is changed; one that exists only on disk and has not been
    // loaded yet stays as it is.
    if (found == m_entries.end())
        return;
    found->second.expires = expires;
    if (found->second.storage == CacheStorage::Permanent)
        saveLocked(urlText, found->second);
}

void DownloadCache::removeStored(Url const& url)
{
    removeStored(url.absoluteString());
}

void DownloadCache::removeStored(std::string const& urlText)
{
    std::lock_guard lock(m_mutex);
    m_entries.erase(urlText);
    removeFilesLocked(urlText);
}

void DownloadCache::clear(CacheStorage storage)
{
    std::lock_guard lock(m_mutex);
    // Only entries of the given storage kind leave the map.
    std::erase_if(m_entries, [storage](auto const& entry) { return entry.second.storage == storage; });
    if (storage != CacheStorage::Permanent || m_folder.empty())
        return;
    std::error_code error;
    // Removes every .meta and .body file in the folder, including entries never loaded. Errors are
    // ignored, and a missing folder yields no files.
    for (auto const& file : std::filesystem::directory_iterator(m_folder, error)) {
        auto extension = file.path().extension();
        if (extension == ".meta" || extension == ".body")
            std::filesystem::remove(file.path(), error);
    }
}

void DownloadCache::resetForTesting()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_folder.clear();
}

std::optional<DownloadCache::Entry> DownloadCache::loadLocked(std::string const& urlText) const
{
    if (m_folder.empty())
        return std::nullopt;
    // No reply of any kind may be larger than this: a bigger file is no copy and is not read.
    auto const largest = std::max({ replyLimit(ReplyKind::Data), replyLimit(ReplyKind::Picture), replyLimit(ReplyKind::Page) });
    // The body is read only when the description was read.
    auto metaBytes = base::FileManager::readData(fileFor(urlText, ".meta").string(), largest);
    auto body = metaBytes ? base::FileManager::readData(fileFor(urlText, ".body").string(), largest) : std::nullopt;
    if (!metaBytes || !body)
        return std::nullopt;
    auto meta = base::parseJson(*metaBytes);
    // The file name is a digest: make sure the entry is for this very URL.
    if (!meta || meta->get("url").text() != urlText)
        return std::nullopt;
    // Copies are not flushed to disk: a body a crash cut short is no copy. (Descriptions written
    // before they recorded the length describe flushed bodies.)
    if (auto length = meta->get("bodyLength"); !length.isNilOrNull() && length.toDouble() != static_cast<double>(body->size()))
        return std::nullopt;
    Entry entry;
    entry.status = meta->get("status").toInt();
    entry.storedAt = meta->get("storedAt").toDouble();
    entry.expires = meta->get("expires").toDouble();
    // Everything read from disk is permanent, because only permanent entries are saved.
    entry.storage = CacheStorage::Permanent;
    auto headers = meta->get("headers");
    for (auto const& pair : headers.array()) {
        // Header pairs that do not have exactly two items are skipped.
        if (pair.count() == 2)
            entry.headers.emplace_back(pair.at(0).toText(), pair.at(1).toText());
    }
    entry.body = std::move(*body);
    return entry;
}

void DownloadCache::saveLocked(std::string const& urlText, Entry const& entry) const
{
    if (m_folder.empty())
        return;
    base::Array headers;
    for (auto const& [name, value] : entry.headers)
        headers.push_back(base::Array { name, value });
    base::Dictionary meta {
        { "url", urlText },
        { "status", entry.status },
        { "storedAt", entry.storedAt },
        { "expires", entry.expires },
        { "headers", std::move(headers) },
        { "bodyLength", entry.body.size() },
    };
    auto text = base::writeJson(base::Value(std::move(meta)));
    // If the description cannot be written as JSON, nothing is written.
    if (!text)
        return;
    // Body first: a reader finds the entry only once its description is in place. A body the
    // file already holds (the same reply again, a revalidation) is not written again.
    base::FileManager::createDirectory(m_folder.string());
    auto bodyPath = fileFor(urlText, ".body").string();
    // Both are copies the server can give again, so neither is flushed to disk.
    if (base::FileManager::readData(bodyPath, entry.body.size()) != entry.body)
        base::FileManager::writeAtomically(bodyPath, entry.body, base::FileProtection::UserData, base::Durability::Replaceable);
    base::FileManager::writeAtomically(fileFor(urlText, ".meta").string(), *text, base::FileProtection::UserData,
        base::Durability::Replaceable);
}

void DownloadCache::removeFilesLocked(std::string const& urlText) const
{
    if (m_folder.empty())
        return;
    std::error_code error;
    // The error_code overloads make a missing file harmless.
    std::filesystem::remove(fileFor(urlText, ".meta"), error);
    std::filesystem::remove(fileFor(urlText, ".body"), error);
}

} // namespace net
