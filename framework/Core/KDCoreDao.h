#pragma once

#include "platform/base/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace store {
class Database;
}

namespace kd {

// Holds an open SQLite connection for a caller's short series of statements; each subclass
// adds the statements of one table. A caller makes a holder on its thread, uses it there and
// drops it. Holders of one file on one thread share its connection (and its prepared
// statements): the thread keeps the connections of the few files it used last open, until the
// file at the path is another one (replaced, moved aside or deleted) or the thread ends. A file
// set aside while the app runs takes its journals ("-wal", "-shm") with it, as it must while any
// connection is open. Holders take no lock; a holder that begins a transaction ends it before
// it is dropped.
//
// Every statement binds its values; none is built from them. Failures are logged by the
// connection and returned (false, no rows); nothing throws.
class KDCoreDao : public base::Object {
    BASE_CLASS(KDCoreDao)
public:
    // A holder with no connection: its statements fail.
    KDCoreDao() = default;
    // Opens the database file at the path (made, private, when missing), or takes the thread's
    // open connection to it; no path opens a private in-memory database that leaves nothing on
    // disk and is not shared. A file that can't be opened logs "Could not open db." and leaves a
    // connection whose queries have no rows and whose updates fail.
    explicit KDCoreDao(std::optional<std::string> const& path);
    ~KDCoreDao() override;

    // Runs a create statement; false when it fails.
    bool createTable(std::string const& sql);

    // Null for a holder made with no connection.
    std::shared_ptr<store::Database> const& db() const { return m_db; }

    // Lets go of the connections this thread keeps; each closes once no holder uses it.
    static void closeKeptConnections();

protected:
    // Runs `prepare` (the statements that make or upgrade the holder's tables) unless it already
    // succeeded, under the same key, on this kept connection and no connection has changed the
    // file's tables since. Answers whether the tables are ready.
    bool prepareTablesOnce(std::string_view key, std::function<bool()> const& prepare);

private:
    std::shared_ptr<store::Database> m_db;
};

} // namespace kd
