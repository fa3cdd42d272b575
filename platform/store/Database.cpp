#include "platform/store/Database.h"

#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/store/Connection.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

constexpr int busyTimeoutMilliseconds = 2000;
// Enough for every statement the app repeats; a program that runs more distinct texts keeps
// the first ones and prepares the rest at each call.
constexpr std::size_t cachedStatementLimit = 32;

// What may follow the one statement of a call: blanks and semicolons, nothing else.
bool isOnlyTerminators(char const* tail, char const* end)
{
    for (; tail < end; ++tail) {
        char c = *tail;
        if (c != ';' && c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return true;
}

char const* kindName(base::Value const& value)
{
    switch (value.type()) {
    case base::Value::Type::Text:
        return "text";
    case base::Value::Type::Data:
        return "data";
    case base::Value::Type::Array:
        return "an array, which SQLite cannot hold";
    case base::Value::Type::Dictionary:
        return "a dictionary, which SQLite cannot hold";
    case base::Value::Type::Object:
        return "an object, which SQLite cannot hold";
    default:
        return "a number";
    }
}

// Binds one value. `copy` asks SQLite to copy text and blobs, for statements that outlive the
// caller's values (queries); updates finish before returning and can bind in place.
int bindValue(sqlite3_stmt* statement, int index, base::Value const& value, bool copy)
{
    auto lifetime = copy ? SQLITE_TRANSIENT : SQLITE_STATIC;
    switch (value.type()) {
    case base::Value::Type::Nil:
    case base::Value::Type::Null:
        return sqlite3_bind_null(statement, index);
    case base::Value::Type::Bool:
    case base::Value::Type::Int:
        return sqlite3_bind_int64(statement, index, value.toInt64());
    case base::Value::Type::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case base::Value::Type::Date:
        return sqlite3_bind_double(statement, index, value.date().seconds);
    case base::Value::Type::Text: {
        auto const& text = value.text();
        return sqlite3_bind_text64(statement, index, text.data(), text.size(), lifetime, SQLITE_UTF8);
    }
    case base::Value::Type::Data: {
        auto const& data = value.data();
        // An empty blob stays a blob: a null pointer would store NULL instead.
        if (data.empty())
            return sqlite3_bind_zeroblob(statement, index, 0);
        return sqlite3_bind_blob64(statement, index, data.data(), data.size(), lifetime);
    }
    default:
        return SQLITE_MISMATCH;
    }
}

// SQLite creates missing files with the process umask; the app's databases hold user data, so a
// new file is made private first and SQLite then opens it (its journals follow the file's mode).
void createPrivateFileIfMissing(std::string const& path)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

bool Connection::isDamage(int rc)
{
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || rc == SQLITE_IOERR_SHORT_READ;
}

Connection::~Connection()
{
    closeCache();
    sqlite3_close_v2(db);
}

sqlite3_stmt* Connection::take(std::string_view sql)
{
    auto found = m_idle.find(sql);
    if (found == m_idle.end())
        return nullptr;
    auto* statement = found->second;
    m_idle.erase(found);
    return statement;
}

void Connection::giveBack(std::string_view sql, sqlite3_stmt* statement)
{
    if (!statement)
        return;
    if (!m_caching || m_idle.size() >= cachedStatementLimit || m_idle.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    // Reset ends the statement's read or write, so an idle statement holds no lock.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    m_idle.emplace(std::string(sql), statement);
}

void Connection::closeCache()
{
    m_caching = false;
    for (auto& [sql, statement] : m_idle)
        sqlite3_finalize(statement);
    m_idle.clear();
}

Database::Database(Private, std::string path)
    : m_path(std::move(path))
{
}

Database::~Database() = default;

std::shared_ptr<Database> Database::open(std::string const& path)
{
    auto database = std::make_shared<Database>(Private {}, path);
    database->openConnection();
    return database;
}

namespace {

std::uint32_t bigEndian(unsigned char const* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Whether the file is shorter than the pages its header says it holds: a copy or a write cut
// short. SQLite reads the first pages of such a file happily and fails only on the missing ones,
// so every save that touches them would fail.
bool headerRunsPastTheEnd(std::string const& path)
{
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error || size < 100)
        return false;
    unsigned char header[100] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bool read = std::fread(header, 1, sizeof(header), file) == sizeof(header);
    std::fclose(file);
    if (!read)
        return false;
    std::uint64_t pageSize = bigEndian(header + 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    std::uint64_t pages = bigEndian(header + 28, 4);
    // The page count is valid only while the change counter and its check agree.
    bool counted = pages > 0 && bigEndian(header + 24, 4) == bigEndian(header + 92, 4);
    return counted && pageSize >= 512 && pageSize * pages > size;
}

// Whether every page of the open database reads back whole, as SQLite's quick check finds.
// Only damage counts: a check that can't run (the file busy, memory short) finds nothing.
bool quickCheckFindsDamage(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr) != SQLITE_OK)
        return Connection::isDamage(sqlite3_extended_errcode(db));
    int rc = sqlite3_step(statement);
    auto const* found = rc == SQLITE_ROW ? sqlite3_column_text(statement, 0) : nullptr;
    bool damaged = found ? std::string_view(reinterpret_cast<char const*>(found)) != "ok"
                         : Connection::isDamage(sqlite3_extended_errcode(db));
    sqlite3_finalize(statement);
    return damaged;
}

// Whether the open database lacks pages its header counts. With a write-ahead log beside it the
// header may run ahead of the file until the log is played back (a checkpoint cut short), and
// the pages past the end may be in the log: then every page is read through the log to tell.
bool isCutShort(std::string const& path, sqlite3* db, bool logBeside)
{
    if (!headerRunsPastTheEnd(path))
        return false;
    return !logBeside || quickCheckFindsDamage(db);
}

// Opens the file and reads its schema: SQLite opens lazily, and reading the schema is what
// shows a folder or a file that is not a database, so it is checked here rather than on the
// first real statement; a file cut short is taken for a corrupt one.
int openAndReadSchema(std::string const& name, Connection& connection)
{
    std::error_code error;
    bool logBeside = name != ":memory:" && std::filesystem::file_size(name + "-wal", error) > 0 && !error;
    // A link put at the path after it was checked fails the open rather than being followed.
    int rc = sqlite3_open_v2(name.c_str(), &connection.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    // Until the file is known to be whole, closing it must not play a log found beside it into
    // it: a damaged file is set aside with its log as they were.
    if (logBeside)
        sqlite3_db_config(connection.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    rc = sqlite3_exec(connection.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // The extended code tells a short read from other I/O errors.
    if (rc != SQLITE_OK)
        rc = sqlite3_extended_errcode(connection.db);
    if (rc == SQLITE_OK && name != ":memory:" && isCutShort(name, connection.db, logBeside))
        rc = SQLITE_CORRUPT;
    if (rc == SQLITE_OK && logBeside)
        sqlite3_db_config(connection.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return rc;
}

// Garbage, a truncated file or a bare header: the file is there but holds no usable database.
bool isUnusableFile(int rc, std::string const& path)
{
    return Connection::isDamage(rc) && base::FileManager::exists(path) && !base::FileManager::isDirectory(path);
}

constexpr char const* journalSuffixes[] = { "-journal", "-wal", "-shm" };

// Sets the unusable file and its journals aside and puts a fresh file in its place: a copy of
// the database of that name the app ships, when it ships one, else an empty one.
void replaceUnusableFile(std::string const& path, std::string_view why = "is not a usable database")
{
    auto aside = base::FileManager::moveAside(path);
    // A journal left beside it would be played into the fresh file; whatever it is (a link too)
    // goes aside with it.
    for (char const* suffix : journalSuffixes)
        base::FileManager::moveAside(path + suffix);
    std::string name = std::filesystem::path(path).filename().string();
    auto shipped = base::Bundle::main()->pathForResource(name);
    if (shipped && base::FileManager::copy(*shipped, path))
        ::chmod(path.c_str(), 0600);
    createPrivateFileIfMissing(path);
    base::logLine("DB Error: " + path + " " + std::string(why) + "; it was moved aside to " + aside.value_or("(nowhere)")
        + " and a fresh one made");
}

// A folder, a named pipe, a device or a link where the file or one of its journals belongs:
// SQLite would fail on it for good, wait on it, or write through the link where nothing is kept.
// Such a file is set aside unread (a link itself, never what it leads to) with its journals and
// a fresh one made; such a journal beside a usable file goes aside alone.
void setAsideWhatIsNoFile(std::string const& path)
{
    if (auto kind = base::FileManager::notAFile(path)) {
        replaceUnusableFile(path, "is " + *kind + ", not a database file");
        return;
    }
    for (char const* suffix : journalSuffixes) {
        if (auto kind = base::FileManager::notAFile(path + suffix))
            base::FileManager::setAside(path + suffix, "is " + *kind + ", not a journal");
    }
}

} // namespace

void Database::openConnection()
{
    auto connection = std::make_shared<Connection>();
    if (!m_path.empty()) {
        setAsideWhatIsNoFile(m_path);
        createPrivateFileIfMissing(m_path);
    }
    auto name = m_path.empty() ? std::string(":memory:") : m_path;
    int rc = openAndReadSchema(name, *connection);
    if (rc != SQLITE_OK && !m_path.empty() && isUnusableFile(rc, m_path)) {
        // The damaged file would fail every save of every launch: start afresh instead.
        sqlite3_close_v2(connection->db);
        connection->db = nullptr;
        replaceUnusableFile(m_path);
        rc = openAndReadSchema(name, *connection);
    }
    if (rc != SQLITE_OK) {
        std::string reason = connection->db ? sqlite3_errmsg(connection->db) : sqlite3_errstr(rc);
        base::logLine("Could not open db.");
        base::logLine("DB Error: " + std::to_string(rc) + " \"" + reason + "\" opening " + m_path);
        return;
    }
    sqlite3_busy_timeout(connection->db, busyTimeoutMilliseconds);
    // A write-ahead log synchronised at checkpoints: a commit no longer waits for the disk, and
    // a crash of the app still loses nothing committed (only a power loss may lose the last
    // commits, never the file).
    if (!m_path.empty())
        sqlite3_exec(connection->db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    m_connection = std::move(connection);
}

void Database::noteDamage(int rc)
{
    if (m_connection && Connection::isDamage(rc)) {
        m_connection->damaged = true;
        // Set aside now rather than at the next statement: the next launch must not find it.
        setAsideIfDamaged();
    }
}

void Database::reportError(std::string_view what, std::string_view sql) const
{
    std::string line = "DB Error: ";
    if (m_connection && sqlite3_errcode(m_connection->db) != SQLITE_OK)
        line += std::to_string(sqlite3_errcode(m_connection->db)) + " \"" + sqlite3_errmsg(m_connection->db) + "\" ";
    line += what;
    base::logLine(line);
    base::logLine("DB Query: " + std::string(sql));
}

void Database::setAsideIfDamaged()
{
    if (!m_connection || !m_connection->damaged || m_path.empty())
        return;
    // Result sets still open keep the old connection (and its file, now aside) until they close.
    // Its close must not play the log into the damaged file, nor remove the log by its name,
    // which by then is the fresh file's.
    sqlite3_db_config(m_connection->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    m_connection->closeCache();
    m_connection.reset();
    replaceUnusableFile(m_path);
    openConnection();
}

sqlite3_stmt* Database::prepare(std::string_view sql, std::vector<base::Value> const& binds, Binding binding)
{
    setAsideIfDamaged();
    if (!m_connection) {
        base::logLine("DB Error: the database is not open");
        base::logLine("DB Query: " + std::string(sql));
        return nullptr;
    }
    sqlite3_stmt* statement = m_connection->take(sql);
    if (!statement) {
        char const* tail = nullptr;
        if (int rc = sqlite3_prepare_v2(m_connection->db, sql.data(), static_cast<int>(sql.size()), &statement, &tail); rc != SQLITE_OK) {
            reportError("preparing", sql);
            noteDamage(sqlite3_extended_errcode(m_connection->db));
            return nullptr;
        }
        if (!statement) {
            reportError("empty statement", sql);
            return nullptr;
        }
        // One call runs one statement: a second one after it would otherwise be silently ignored.
        if (!isOnlyTerminators(tail, sql.data() + sql.size())) {
            sqlite3_finalize(statement);
            base::logLine("DB Error: more than one statement in one call");
            base::logLine("DB Query: " + std::string(sql));
            return nullptr;
        }
    }
    int expected = sqlite3_bind_parameter_count(statement);
    if (expected != static_cast<int>(binds.size())) {
        m_connection->giveBack(sql, statement);
        base::logLine("DB Error: the statement takes " + std::to_string(expected) + " binds, "
            + std::to_string(binds.size()) + " were given");
        base::logLine("DB Query: " + std::string(sql));
        return nullptr;
    }
    for (std::size_t i = 0; i < binds.size(); ++i) {
        int index = static_cast<int>(i) + 1;
        if (bindValue(statement, index, binds[i], binding == Binding::Copied) == SQLITE_OK)
            continue;
        reportError("bind " + std::to_string(index) + " (" + kindName(binds[i]) + ") was refused", sql);
        m_connection->giveBack(sql, statement);
        return nullptr;
    }
    return statement;
}

bool Database::executeUpdateWithValues(std::string_view sql, std::vector<base::Value> const& binds)
{
    auto* statement = prepare(sql, binds, Binding::InPlace);
    if (!statement)
        return false;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) { }
    int failure = SQLITE_OK;
    if (rc != SQLITE_DONE) {
        reportError("executing", sql);
        failure = sqlite3_extended_errcode(m_connection->db);
    }
    m_connection->giveBack(sql, statement);
    noteDamage(failure);
    return rc == SQLITE_DONE;
}

ResultSet Database::queryWithValues(std::string_view sql, std::vector<base::Value> const& binds)
{
    auto* statement = prepare(sql, binds, Binding::Copied);
    if (!statement) {
        ResultSet nothing;
        nothing.m_failed = true;
        return nothing;
    }
    return ResultSet(m_connection, statement, std::string(sql));
}

bool Database::beginTransaction()
{
    // Immediate: a batch takes the write lock at its start instead of failing half-way.
    return executeUpdate("BEGIN IMMEDIATE TRANSACTION");
}

bool Database::commit()
{
    return executeUpdate("COMMIT TRANSACTION");
}

bool Database::rollback()
{
    return executeUpdate("ROLLBACK TRANSACTION");
}

bool Database::inTransaction() const
{
    return m_connection && !sqlite3_get_autocommit(m_connection->db);
}

std::int64_t Database::lastInsertRowId() const
{
    return m_connection ? sqlite3_last_insert_rowid(m_connection->db) : 0;
}

int Database::changes() const
{
    return m_connection ? sqlite3_changes(m_connection->db) : 0;
}

std::string Database::lastErrorMessage() const
{
    if (!m_connection || sqlite3_errcode(m_connection->db) == SQLITE_OK)
        return {};
    return sqlite3_errmsg(m_connection->db);
}

int Database::lastErrorCode() const
{
    return m_connection ? sqlite3_errcode(m_connection->db) : SQLITE_OK;
}

void Database::close()
{
    if (m_connection)
        m_connection->closeCache();
    m_connection.reset();
}

} // namespace store
