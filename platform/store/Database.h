#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/store/ResultSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace store {

struct Connection;

// One SQLite connection. Values only ever reach SQL as bound parameters: each `?` of a
// statement takes one bind, a base::Value or anything a Value is made from (text, integers,
// doubles, bools, base::Data as a blob, base::Date as seconds since 1970, nil as NULL).
//
// Each statement text is prepared once and kept, reset, for the next call with the same text
// until the database closes; callers simply pass the same text again.
//
// A database that could not be opened stays usable as an object: its queries have no rows and
// its updates fail. Every failure is logged and returned (false or an empty result set); nothing
// throws. The connection belongs to the thread that uses it; it takes no lock of its own.
class Database : public base::Object {
    BASE_CLASS(Database)
public:
    struct Private { };
    Database(Private, std::string path);
    ~Database() override;

    // Opens (creating when missing, mode 0600) the file at path; an empty path opens a private
    // in-memory database. A failure logs "Could not open db.". A file SQLite can't use (garbage,
    // truncated, a bare header) is moved aside as "<name>.unreadable-<time>" with its journals and
    // a fresh database takes its place, logged once: a copy of the app's shipped file of the same
    // name when the bundle has one, else an empty file. So is a file shorter than its header
    // says (one with a write-ahead log beside it when a page it lacks is not in the log either),
    // and a file in which any later statement finds damage of any kind (SQLite's corrupt,
    // not-a-database or short-read errors): that statement fails, and the next one runs on the
    // fresh database. A folder, a named pipe, a device or a link at the path is set aside the same
    // way, unread and unfollowed (a link is moved, not what it leads to); one at a journal's path
    // beside a usable file is set aside alone.
    static std::shared_ptr<Database> open(std::string const& path);

    bool isOpen() const { return m_connection != nullptr; }
    std::string const& path() const { return m_path; }

    // Runs one statement (creates, inserts, updates, deletes) with its binds; false on any error,
    // a constraint violation (a duplicate primary key) included.
    template<typename... Binds>
    bool executeUpdate(std::string_view sql, Binds const&... binds)
    {
        return executeUpdateWithValues(sql, { base::Value(binds)... });
    }
    bool executeUpdateWithValues(std::string_view sql, std::vector<base::Value> const& binds);

    template<typename... Binds>
    ResultSet query(std::string_view sql, Binds const&... binds)
    {
        return queryWithValues(sql, { base::Value(binds)... });
    }
    ResultSet queryWithValues(std::string_view sql, std::vector<base::Value> const& binds);

    // Batch writes: everything between begin and commit lands at once, or not at all on rollback.
    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    // Of the last successful insert / update on this connection.
    std::int64_t lastInsertRowId() const;
    int changes() const;
    // The last error SQLite reported on this connection ("" when open failed or none).
    std::string lastErrorMessage() const;
    int lastErrorCode() const;

    // Closes the connection and drops the kept statements; result sets still open keep the
    // connection alive until they close.
    void close();

private:
    void openConnection();
    // After a statement found the file damaged: sets it aside and opens a fresh one (see open()).
    void setAsideIfDamaged();
    void noteDamage(int rc);
    // Whether SQLite copies bound text and blobs (statements that outlive the caller's values).
    enum class Binding { InPlace,
        Copied };
    // The statement for the text (kept or newly prepared) with its values bound; null (logged)
    // on failure.
    sqlite3_stmt* prepare(std::string_view sql, std::vector<base::Value> const& binds, Binding binding);
    void reportError(std::string_view what, std::string_view sql) const;

    std::string m_path;
    std::shared_ptr<Connection> m_connection;
};

} // namespace store
