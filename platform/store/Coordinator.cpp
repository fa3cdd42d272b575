/*
 * Maps the model onto SQLite tables and turns the contexts' resolved queries and writes into SQL.
 * addStore opens the file and, in one transaction, creates each missing entity table or refuses
 * one whose columns do not fit; the database is kept only when that succeeds. fetchRows builds a
 * SELECT with IS matches, an optional sort and a limit, then reads every attribute of each row.
 * write applies a batch of inserts, updates and deletes in one transaction, with each update and
 * delete guarded by the row version. Every use of m_database holds m_mutex.
 */
#include "platform/store/Coordinator.h"

#include "platform/base/Log.h"
#include "platform/store/Database.h"
#include "platform/store/Model.h"

#include <map>

namespace store {

namespace {

// Table and column names come from the model alone (checked to be plain identifiers); values
// always travel as binds.
std::string quoted(std::string_view name)
{
    // Doubles each embedded quote, as SQL identifier quoting needs: a"b becomes "a""b".
    std::string result = "\"";
    for (char c : name) {
        if (c == '"')
            result += '"';
        result += c;
    }
    result += '"';
    return result;
}

// Text, and any type not listed, maps to TEXT. mismatch compares against these same names, so they
// must stay equal to what createStatement writes.
char const* columnType(AttributeType type)
{
    switch (type) {
    case AttributeType::Date:
        return "REAL";
    case AttributeType::Binary:
        return "BLOB";
    default:
        return "TEXT";
    }
}

std::string upper(std::string text)
{
    for (auto& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// For VelmoConfig this gives CREATE TABLE "VelmoConfig" ("_pk" INTEGER PRIMARY KEY AUTOINCREMENT,
// "_version" INTEGER NOT NULL DEFAULT 1, "configKey" TEXT, "configValue" BLOB).
std::string createStatement(Entity const& entity)
{
    std::string sql = "CREATE TABLE " + quoted(entity.name)
        + " (\"_pk\" INTEGER PRIMARY KEY AUTOINCREMENT, \"_version\" INTEGER NOT NULL DEFAULT 1";
    for (auto const& attribute : entity.attributes)
        sql += ", " + quoted(attribute.name) + " " + columnType(attribute.type);
    return sql + ")";
}

// Why an existing table cannot hold the entity, or "" when it can.
std::string mismatch(Entity const& entity, std::map<std::string, std::string> const& columns)
{
    // Only the model's columns are checked, so a table with extra columns still fits. The type
    // must match exactly once upper-cased.
    auto has = [&](std::string const& name, std::string const& type) {
        auto found = columns.find(upper(name));
        return found != columns.end() && found->second == type;
    };
    if (!has("_pk", "INTEGER") || !has("_version", "INTEGER"))
        return "has no row id and version columns";
    for (auto const& attribute : entity.attributes) {
        if (!has(attribute.name, columnType(attribute.type)))
            return std::string("has no ") + columnType(attribute.type) + " column \"" + attribute.name + "\"";
    }
    return {};
}

base::Value readValue(ResultSet const& rows, Attribute const& attribute)
{
    // A NULL column reads as an empty value whatever the attribute's type.
    if (rows.columnIsNull(attribute.name))
        return {};
    switch (attribute.type) {
    case AttributeType::Date:
        return rows.columnDate(attribute.name);
    case AttributeType::Binary:
        return rows.columnBlob(attribute.name);
    default:
        return rows.columnText(attribute.name);
    }
}

} // namespace

Coordinator::Coordinator(Private, std::shared_ptr<Model const> model)
    : m_model(std::move(model))
{
}

Coordinator::~Coordinator() = default;

std::shared_ptr<Coordinator> Coordinator::create(Model model)
{
    return std::make_shared<Coordinator>(Private {}, std::make_shared<Model const>(std::move(model)));
}

bool Coordinator::hasStore() const
{
    std::lock_guard lock(m_mutex);
    return m_database != nullptr;
}

bool Coordinator::addStore(std::string const& path)
{
    std::lock_guard lock(m_mutex);
    if (m_database) {
        base::logLine("store: a store is already added");
        return false;
    }
    if (!m_model->isValid())
        return false;
    // open always returns an object; isOpen tells whether the connection was made.
    auto database = Database::open(path);
    // Tables are prepared before m_database is set, so a failed preparation leaves hasStore false.
    if (!database->isOpen() || !prepareTables(*database)) {
        base::logLine("store: the store could not be added; fetches will be empty and saves will fail");
        return false;
    }
    m_database = std::move(database);
    return true;
}

bool Coordinator::prepareTables(Database& database)
{
    // One transaction: either every missing table is created or none is.
    if (!database.beginTransaction())
        return false;
    for (auto const& entity : m_model->entities) {
        std::map<std::string, std::string> columns;
        // The entity name travels as a bind. A missing table yields no rows, which the empty check
        // below takes as a sign to create it.
        auto rows = database.query("SELECT name, type FROM pragma_table_info(?)", entity.name);
        while (rows.next())
            columns[upper(rows.columnText("name"))] = upper(rows.columnText("type"));
        if (columns.empty()) {
            if (database.executeUpdate(createStatement(entity)))
                continue;
            database.rollback();
            return false;
        }
        auto problem = mismatch(entity, columns);
        if (problem.empty())
            continue;
        base::logLine("store: the table " + entity.name + " " + problem + ", so the file does not fit the model");
        database.rollback();
        return false;
    }
    if (database.commit())
        return true;
    database.rollback();
    return false;
}

std::optional<std::vector<Coordinator::Row>> Coordinator::fetchRows(Query const& query)
{
    // The entity index must be valid; at throws std::out_of_range otherwise.
    auto const& entity = m_model->entities.at(static_cast<std::size_t>(query.entity));
    std::string sql = "SELECT \"_pk\", \"_version\"";
    for (auto const& attribute : entity.attributes)
        sql += ", " + quoted(attribute.name);
    sql += " FROM " + quoted(entity.name);
    std::vector<base::Value> binds;
    // Two matches give WHERE "dealId" IS ? AND "userId" IS ?, with the values bound in the same
    // order.
    for (std::size_t i = 0; i < query.matching.size(); ++i) {
        auto const& [index, value] = query.matching[i];
        // IS compares like = and also lets a nil value match an unset attribute.
        sql += i == 0 ? " WHERE " : " AND ";
        sql += quoted(entity.attributes.at(static_cast<std::size_t>(index)).name) + " IS ?";
        binds.push_back(value);
    }
    sql += " ORDER BY ";
    if (query.sortBy) {
        auto const& [index, order] = *query.sortBy;
        sql += quoted(entity.attributes.at(static_cast<std::size_t>(index)).name);
        sql += order == Order::Ascending ? " ASC, " : " DESC, ";
    }
    // _pk is always the last key, so rows with equal sort values keep a fixed order. Without
    // sortBy, rows come in _pk order.
    sql += "\"_pk\" ASC";
    // A limit of 0 adds no LIMIT clause.
    if (query.limit) {
        sql += " LIMIT ?";
        binds.emplace_back(static_cast<std::int64_t>(query.limit));
    }

    // The lock covers only database use; the SQL above reads only the immutable model.
    std::lock_guard lock(m_mutex);
    if (!m_database)
        return std::nullopt;
    auto rows = m_database->queryWithValues(sql, binds);
    std::vector<Row> result;
    while (rows.next()) {
        // values holds one entry per attribute, in model order.
        Row row { rows.columnInt64("_pk"), rows.columnInt64("_version"), {} };
        row.values.reserve(entity.attributes.size());
        for (auto const& attribute : entity.attributes)
            row.values.push_back(readValue(rows, attribute));
        result.push_back(std::move(row));
    }
    // A read that fails part-way drops the rows already read.
    if (rows.failed())
        return std::nullopt;
    return result;
}

bool Coordinator::applyWrite(Database& database, Write& write)
{
    // The entity index must be valid, as in fetchRows.
    auto const& entity = m_model->entities.at(static_cast<std::size_t>(write.entity));
    // A delete carries no values: only inserts and updates read them.
    switch (write.kind) {
    case Write::Kind::Insert: {
        // A new row starts at version 1. The values must hold one entry per attribute, in model
        // order, to fill the placeholders.
        std::string sql = "INSERT INTO " + quoted(entity.name) + " (\"_version\"";
        std::string placeholders = "1";
        for (auto const& attribute : entity.attributes) {
            sql += ", " + quoted(attribute.name);
            placeholders += ", ?";
        }
        if (!database.executeUpdateWithValues(sql + ") VALUES (" + placeholders + ")", *write.values))
            return false;
        // The caller holds the mutex, so no other statement can change the last insert id in
        // between.
        write.savedRowId = database.lastInsertRowId();
        return true;
    }
    case Write::Kind::Update: {
        std::string sql = "UPDATE " + quoted(entity.name) + " SET ";
        for (auto const& attribute : entity.attributes)
            sql += quoted(attribute.name) + " = ?, ";
        // The version check makes a stale write touch no row. A row read at version 3 that another
        // save moved to 4 matches nothing here.
        sql += "\"_version\" = \"_version\" + 1 WHERE \"_pk\" = ? AND \"_version\" = ?";
        auto binds = *write.values;
        binds.emplace_back(write.rowId);
        binds.emplace_back(write.version);
        if (!database.executeUpdateWithValues(sql, binds))
            return false;
        break;
    }
    case Write::Kind::Delete:
        if (!database.executeUpdate("DELETE FROM " + quoted(entity.name) + " WHERE \"_pk\" = ? AND \"_version\" = ?",
                write.rowId, write.version))
            return false;
        break;
    }
    // Inserts return earlier. For updates and deletes, zero changed rows means the row moved on or
    // is gone.
    if (database.changes() == 1)
        return true;
    base::logLine("store: " + entity.name + " row " + std::to_string(write.rowId)
        + " was changed or deleted by another context since it was read; nothing was saved");
    return false;
}

bool Coordinator::write(std::vector<Write>& writes)
{
    std::lock_guard lock(m_mutex);
    if (!m_database) {
        base::logLine("store: nothing can be saved, the store is not open");
        return false;
    }
    if (!m_database->beginTransaction())
        return false;
    // Writes run in order and stop at the first failure; the rollback then undoes the earlier
    // ones.
    for (auto& write : writes) {
        if (applyWrite(*m_database, write))
            continue;
        m_database->rollback();
        return false;
    }
    // A failed commit is rolled back so the connection is not left inside a transaction.
    if (m_database->commit())
        return true;
    m_database->rollback();
    return false;
}

} // namespace store
