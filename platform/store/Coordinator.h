#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/store/FetchRequest.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace store {

class Database;
struct Entity;
struct Model;

// Joins a model to its store file. One coordinator is shared by every Context of a store; it
// owns the SQLite connection and serialises the contexts' reads and saves, which may come from
// different threads.
//
// Each entity is one table named like it, with a column per attribute (text, REAL seconds since
// 1970, blob) plus a row id and a row version. Missing tables are created when the store is
// added; a file whose tables do not fit the model is refused, never altered. Without a store
// every fetch is empty and every save fails.
class Coordinator : public base::Object {
    BASE_CLASS(Coordinator)
public:
    struct Private { };
    Coordinator(Private, std::shared_ptr<Model const> model);
    ~Coordinator() override;

    static std::shared_ptr<Coordinator> create(Model model);

    std::shared_ptr<Model const> const& model() const { return m_model; }

    // Opens the store file (created when missing) and prepares its tables; false, logged, when
    // the file cannot be opened, does not fit the model or a store was already added.
    bool addStore(std::string const& path);
    bool hasStore() const;

    // The contexts' side. A fetch resolved against the model: attribute and entity indexes.
    struct Query {
        int entity = -1;
        std::vector<std::pair<int, base::Value>> matching;
        std::optional<std::pair<int, Order>> sortBy;
        std::size_t limit = 0;
    };
    struct Row {
        std::int64_t rowId = 0;
        std::int64_t version = 0;
        std::vector<base::Value> values;
    };
    // Rows in store order (or sorted); nullopt when there is no store or reading failed.
    std::optional<std::vector<Row>> fetchRows(Query const& query);

    // One saved change. Inserts get their row id, updates and deletes name the row and the
    // version they were read at; a row changed since then makes the whole save fail.
    struct Write {
        enum class Kind { Insert,
            Update,
            Delete };
        Kind kind = Kind::Insert;
        int entity = -1;
        std::int64_t rowId = 0;
        std::int64_t version = 0;
        std::vector<base::Value> const* values = nullptr;
        std::int64_t savedRowId = 0; // set for inserts on success
    };
    // All writes in one transaction: every one lands or none does.
    bool write(std::vector<Write>& writes);

private:
    bool prepareTables(Database& database);
    bool applyWrite(Database& database, Write& write);

    std::shared_ptr<Model const> m_model;
    mutable std::mutex m_mutex;
    std::shared_ptr<Database> m_database;
};

} // namespace store
