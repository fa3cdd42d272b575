/*
 * Wraps one prepared SQLite statement taken from a Connection and steps it row by row. The shared
 * Connection pointer keeps the database handle alive while the statement is held; close() hands
 * the statement back to the connection under its SQL text and then drops the pointer. Stepping
 * past the last row or hitting an error closes at once; an error also sets failed() and, for a
 * damage code, marks the connection damaged. Column readers resolve a name to an index on each
 * call and need a current row.
 */
#include "platform/store/ResultSet.h"

#include "platform/base/Date.h"
#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "platform/store/Connection.h"

#include <sqlite3.h>
#include <utility>

namespace store {

ResultSet::ResultSet(std::shared_ptr<Connection> connection, sqlite3_stmt* statement, std::string sql)
    : m_connection(std::move(connection))
    , m_statement(statement)
    , m_sql(std::move(sql))
{
}

// The moved-from set is left with no statement, no row and no connection, so its destructor gives
// nothing back a second time.
ResultSet::ResultSet(ResultSet&& other) noexcept
    : m_connection(std::move(other.m_connection))
    , m_statement(std::exchange(other.m_statement, nullptr))
    , m_sql(std::move(other.m_sql))
    , m_hasRow(std::exchange(other.m_hasRow, false))
    , m_failed(other.m_failed)
{
}

ResultSet& ResultSet::operator=(ResultSet&& other) noexcept
{
    if (this == &other)
        return *this;
    // The statement held before the assignment is given back first; overwriting it would lose it.
    close();
    m_connection = std::move(other.m_connection);
    m_statement = std::exchange(other.m_statement, nullptr);
    m_sql = std::move(other.m_sql);
    m_hasRow = std::exchange(other.m_hasRow, false);
    m_failed = other.m_failed;
    return *this;
}

ResultSet::~ResultSet()
{
    close();
}

bool ResultSet::next()
{
    if (!m_statement)
        return false;
    int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
        m_hasRow = true;
        return true;
    }
    if (rc != SQLITE_DONE) {
        m_failed = true;
        // Damage is judged from the extended error code and recorded on the shared connection,
        // where it outlives this result set.
        if (Connection::isDamage(sqlite3_extended_errcode(sqlite3_db_handle(m_statement))))
            m_connection->damaged = true;
        auto* db = sqlite3_db_handle(m_statement);
        base::logLine("DB Error: " + std::to_string(rc) + " \"" + sqlite3_errmsg(db) + "\" reading rows");
        base::logLine("DB Query: " + m_sql);
    }
    // Past the last row the statement is released at once, so its read lock does not linger.
    close();
    return false;
}

void ResultSet::close()
{
    m_hasRow = false;
    // The statement is given back before the connection pointer is dropped, since giveBack is
    // reached through it; with no statement (already closed or default-made) only the pointer is
    // dropped.
    if (m_statement)
        m_connection->giveBack(m_sql, std::exchange(m_statement, nullptr));
    m_connection.reset();
}

int ResultSet::columnCount() const
{
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

int ResultSet::columnIndex(std::string_view name) const
{
    int count = columnCount();
    // sqlite3_strnicmp compares only name.size() bytes, so the column name must also end right
    // there: for "id", a column "identifier" fails because its third byte is not NUL.
    for (int i = 0; i < count; ++i) {
        char const* column = sqlite3_column_name(m_statement, i);
        if (column && sqlite3_strnicmp(column, name.data(), static_cast<int>(name.size())) == 0
            && column[name.size()] == '\0')
            return i;
    }
    return -1;
}

int ResultSet::readableColumn(std::string_view name) const
{
    // Checked before the name, so a read before next() or after the end is reported as such; every
    // reader then returns its empty value.
    if (!m_hasRow) {
        base::logLine("DB Error: column \"" + std::string(name) + "\" read with no current row");
        return -1;
    }
    int index = columnIndex(name);
    if (index < 0) {
        base::logLine("DB Error: no column named \"" + std::string(name) + "\"");
        base::logLine("DB Query: " + m_sql);
    }
    return index;
}

bool ResultSet::columnIsNull(std::string_view name) const
{
    int index = readableColumn(name);
    // A column that cannot be read counts as NULL.
    return index < 0 || sqlite3_column_type(m_statement, index) == SQLITE_NULL;
}

std::string ResultSet::columnText(std::string_view name) const
{
    int index = readableColumn(name);
    if (index < 0)
        return {};
    // The length is taken from sqlite3_column_bytes after the text conversion, so text holding NUL
    // bytes is kept whole.
    auto const* text = reinterpret_cast<char const*>(sqlite3_column_text(m_statement, index));
    if (!text)
        return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, index)));
}

std::int64_t ResultSet::columnInt64(std::string_view name) const
{
    int index = readableColumn(name);
    return index < 0 ? 0 : sqlite3_column_int64(m_statement, index);
}

double ResultSet::columnDouble(std::string_view name) const
{
    int index = readableColumn(name);
    return index < 0 ? 0.0 : sqlite3_column_double(m_statement, index);
}

base::Date ResultSet::columnDate(std::string_view name) const
{
    // Read as a double so fractional seconds survive; an unreadable or NULL column gives 0.0, the
    // 1970 date.
    return base::Date { columnDouble(name) };
}

base::Data ResultSet::columnBlob(std::string_view name) const
{
    int index = readableColumn(name);
    if (index < 0)
        return {};
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both give empty
    // data.
    auto const* bytes = static_cast<std::uint8_t const*>(sqlite3_column_blob(m_statement, index));
    if (!bytes)
        return {};
    return base::Data(bytes, bytes + sqlite3_column_bytes(m_statement, index));
}

base::Value ResultSet::columnValue(std::string_view name) const
{
    int index = readableColumn(name);
    if (index < 0)
        return {};
    // Goes by SQLite's storage type for this row, so one column may give different kinds on
    // different rows; text and blob repeat the name lookup through their own readers.
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return base::Value(sqlite3_column_int64(m_statement, index));
    case SQLITE_FLOAT:
        return base::Value(sqlite3_column_double(m_statement, index));
    case SQLITE_TEXT:
        return base::Value(columnText(name));
    case SQLITE_BLOB:
        return base::Value(columnBlob(name));
    default:
        return {};
    }
}

} // namespace store
