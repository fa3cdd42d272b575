#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class Context;
struct Entity;
struct Model;

// One object of an entity, as a Context hands it out: its attributes by name, as base::Value
// (text, base::Date, base::Data, or nil when unset). Setting an attribute marks the object
// changed in its context, which writes it on the next save. Objects are owned by whoever holds
// them; the context keeps its inserted, changed and deleted objects alive until it saves, and
// knows the others only weakly. Values stay readable after the context is gone; only the
// context's thread may change them.
class ManagedObject : public base::Object {
    BASE_CLASS(ManagedObject)
public:
    struct Private { };
    ManagedObject(Private, std::shared_ptr<Model const> model, int entity, std::weak_ptr<Context> context);

    Entity const& entity() const;
    std::string const& entityName() const;

    // nil when the attribute is unset or the entity has no such attribute.
    base::Value const& value(std::string_view attribute) const;
    // Sets one attribute: text for text attributes, base::Date for dates, base::Data for binary,
    // nil (or JSON null) to unset. False, logged, for an unknown attribute, a value of another
    // kind, a deleted object, a context that is gone or a call off the context's thread.
    bool setValue(std::string_view attribute, base::Value value);
    // Every attribute with a value, in model order: what a record is filled from.
    base::Dictionary dictionary() const;

    std::shared_ptr<Context> context() const { return m_context.lock(); }
    // 0 until the object has been saved.
    std::int64_t rowId() const { return m_rowId; }
    // Inserted and not saved yet.
    bool isInserted() const { return m_state == State::Inserted; }
    // Deleted in its context, whether or not that has been saved.
    bool isDeleted() const { return m_state == State::Deleted; }
    bool hasChanges() const { return m_changed || m_state == State::Inserted; }

private:
    friend class Context;
    enum class State { Inserted,
        Stored,
        Deleted };

    // Whether an attribute of the entity can hold the value (nil always fits).
    static bool fits(Entity const& entity, int attribute, base::Value const& value);

    std::shared_ptr<Model const> m_model;
    int m_entity;
    std::weak_ptr<Context> m_context;
    std::vector<base::Value> m_values;
    State m_state = State::Inserted;
    bool m_changed = false;
    std::int64_t m_rowId = 0;
    std::int64_t m_version = 0;
};

} // namespace store
