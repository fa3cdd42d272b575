#include "framework/Core/KDCoreDao.h"

#include "platform/base/Log.h"
#include "platform/store/Database.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace kd {

namespace {

// Which file a path names: a file replaced, moved aside or deleted since it was opened is
// another file, even under the same path.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(FileIdentity const&) const = default;
};

std::optional<FileIdentity> identityOf(std::string const& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileIdentity { status.st_dev, status.st_ino };
}

struct KeptConnection {
    std::string path;
    FileIdentity file;
    std::shared_ptr<store::Database> database;
    // The holders' table preparations done on it, with the schema version they left.
    std::map<std::string, std::int64_t, std::less<>> prepared;
};

// The few databases a thread has opened lately, most recent last: the app's holders are made
// for a statement or two, and opening a file (reading its schema, setting up its write-ahead
// log) costs far more than running them.
constexpr std::size_t keptLimit = 4;

std::vector<KeptConnection>& keptConnections()
{
    thread_local std::vector<KeptConnection> kept;
    return kept;
}

std::shared_ptr<store::Database> openShared(std::string const& path)
{
    auto& kept = keptConnections();
    auto found = std::find_if(kept.begin(), kept.end(), [&](KeptConnection const& entry) { return entry.path == path; });
    if (found != kept.end()) {
        auto file = identityOf(path);
        if (file && *file == found->file && found->database->isOpen()) {
            std::rotate(found, found + 1, kept.end());
            return kept.back().database;
        }
        // Dropped before the path is opened again, so the two connections never overlap.
        kept.erase(found);
    }
    auto database = store::Database::open(path);
    if (!database->isOpen())
        return database;
    if (auto file = identityOf(path)) {
        if (kept.size() >= keptLimit)
            kept.erase(kept.begin());
        kept.push_back({ path, *file, database });
    }
    return database;
}

KeptConnection* keptEntryOf(store::Database const* database)
{
    auto& kept = keptConnections();
    auto found = std::find_if(kept.begin(), kept.end(), [&](KeptConnection const& entry) { return entry.database.get() == database; });
    return found == kept.end() ? nullptr : &*found;
}

// Changes whenever any connection changes the file's tables.
std::optional<std::int64_t> schemaVersion(store::Database& database)
{
    auto rows = database.query("PRAGMA schema_version");
    if (!rows.next())
        return std::nullopt;
    return rows.columnInt64("schema_version");
}

} // namespace

KDCoreDao::KDCoreDao(std::optional<std::string> const& path)
    : m_db(path ? openShared(*path) : store::Database::open(std::string()))
{
}

KDCoreDao::~KDCoreDao() = default;

bool KDCoreDao::createTable(std::string const& sql)
{
    if (!m_db) {
        base::logLine("KDCoreDao: no database to create a table in");
        return false;
    }
    return m_db->executeUpdate(sql);
}

bool KDCoreDao::prepareTablesOnce(std::string_view key, std::function<bool()> const& prepare)
{
    auto* entry = m_db ? keptEntryOf(m_db.get()) : nullptr;
    if (!entry)
        return prepare();
    auto version = schemaVersion(*m_db);
    auto found = entry->prepared.find(key);
    if (version && found != entry->prepared.end() && found->second == *version)
        return true;
    if (!prepare())
        return false;
    // The preparation may have changed the tables itself.
    if (auto after = schemaVersion(*m_db))
        entry->prepared.insert_or_assign(std::string(key), *after);
    return true;
}

void KDCoreDao::closeKeptConnections()
{
    keptConnections().clear();
}

} // namespace kd
