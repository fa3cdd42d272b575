#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// The open handle, shared by a Database and its live result sets so that closing the database
// never pulls the connection from under a statement still being read.
//
// It also keeps the prepared statements that are not in use, by their SQL text: the app runs
// the same few statements over and over (a row of the usage log, a day of the start log), and
// preparing one costs more than running it. A statement is taken out while a call or a result
// set uses it, so two live result sets never share one; it comes back reset, with its binds
// cleared. Closing the database drops them all.
struct Connection {
    sqlite3* db = nullptr;
    // A statement found the file damaged (see isDamage): the database sets it aside before its
    // next statement.
    bool damaged = false;

    Connection() = default;
    Connection(Connection const&) = delete;
    Connection& operator=(Connection const&) = delete;
    ~Connection();

    // An idle statement for the text, taken out of the cache; null when there is none.
    sqlite3_stmt* take(std::string_view sql);
    // Resets the statement and keeps it for the next call with the same text, or finalizes it
    // when the cache is closed, full or already holds one for that text.
    void giveBack(std::string_view sql, sqlite3_stmt* statement);
    // Finalizes every idle statement and keeps no more from now on.
    void closeCache();

    // Whether a result code says the file is damaged: SQLite found it corrupt or no database, or
    // it ended before the pages it should hold.
    static bool isDamage(int rc);

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
    };
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> m_idle;
    bool m_caching = true;
};

} // namespace store
