#pragma once

#include "platform/base/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace store {

struct Connection;

// The rows of one query, read one at a time with next(). Made by Database::query and owned by
// the caller; close() (or destruction) releases the statement. A result set keeps its
// connection alive, so it stays readable even after its database is closed. An empty result set
// (a failed query, a database that did not open) simply has no rows.
//
// Columns are read by name (ASCII case-insensitive, as SQLite names them). Reading a column
// that the query does not return is reported to the log and gives the empty value.
class ResultSet {
public:
    ResultSet() = default;
    ResultSet(ResultSet&& other) noexcept;
    ResultSet& operator=(ResultSet&& other) noexcept;
    ResultSet(ResultSet const&) = delete;
    ResultSet& operator=(ResultSet const&) = delete;
    ~ResultSet();

    // Moves to the next row; false at the end, on an error (logged) and once closed.
    bool next();
    bool hasRow() const { return m_hasRow; }
    // Whether the query could not run or reading its rows stopped on an error (both logged).
    bool failed() const { return m_failed; }
    void close();

    int columnCount() const;
    // The index of a column of this query, -1 when it has none of that name.
    int columnIndex(std::string_view name) const;

    bool columnIsNull(std::string_view name) const;
    // NULL reads as "", 0, 0.0, the 1970 date or empty data.
    std::string columnText(std::string_view name) const;
    std::int64_t columnInt64(std::string_view name) const;
    int columnInt(std::string_view name) const { return static_cast<int>(columnInt64(name)); }
    double columnDouble(std::string_view name) const;
    // A date column holds seconds since 1970 as a number.
    base::Date columnDate(std::string_view name) const;
    base::Data columnBlob(std::string_view name) const;
    // The column as stored: nil for NULL, then integer, double, text or data.
    base::Value columnValue(std::string_view name) const;

private:
    friend class Database;
    ResultSet(std::shared_ptr<Connection> connection, sqlite3_stmt* statement, std::string sql);

    int readableColumn(std::string_view name) const;

    std::shared_ptr<Connection> m_connection;
    sqlite3_stmt* m_statement = nullptr;
    std::string m_sql;
    bool m_hasRow = false;
    bool m_failed = false;
};

} // namespace store
